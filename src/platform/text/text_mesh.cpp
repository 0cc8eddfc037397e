#include "platform/text/text_mesh.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh_data.h"

namespace tv {

TextMesh::TextMesh(const TextMesh& o)
    : Component(o), text(o.text), font(o.font), anchor(o.anchor), alignment(o.alignment),
      characterSize(o.characterSize), fontSize(o.fontSize), fontStyle(o.fontStyle), richText(o.richText),
      tabSize(o.tabSize), lineSpacing(o.lineSpacing), offsetZ(o.offsetZ), color(o.color), encoding(o.encoding) {}

void TextMesh::Awake() {
  Attach();
  Refresh();
}

void TextMesh::Enroll(bool joining) {
  auto& list = engine().Registered<TextMesh>();
  joining ? list.Add(this) : list.Remove(this);
}

bool TextMesh::MatchesBuilt() const {
  const TextSettings& b = built_;
  return b.text == text && b.font == font && b.fontSize == fontSize &&
         b.characterSize == characterSize * kUnitsPerPixel && b.anchor == anchor && b.alignment == alignment &&
         b.fontStyle == fontStyle && b.richText == richText && b.tabSize == tabSize &&
         b.lineSpacing == lineSpacing && b.boxWidth == 0 && b.color == color && b.encoding == encoding;
}

void TextMesh::Attach() {
  if (!mesh_) mesh_ = std::make_shared<Mesh>("TextMesh");
  GameObject* go = gameObject();
  if (!go) return;
  auto* filter = go->GetComponent<MeshFilter>();
  if (!filter) filter = go->AddComponent<MeshFilter>();
  if (filter->mesh != mesh_) filter->mesh = mesh_;
  filter_ = filter->ref<MeshFilter>();
  filterSeen_ = filter;
  if (!go->GetComponent<MeshRenderer>()) {
    auto* renderer = go->AddComponent<MeshRenderer>();
    renderer->castShadows = false;
    renderer->receiveShadows = false;
  }
}

TextSettings TextMesh::Settings() const {
  TextSettings s;
  s.text = text;
  s.font = font;
  s.fontSize = fontSize;
  s.characterSize = characterSize * kUnitsPerPixel;
  s.anchor = anchor;
  s.alignment = alignment;
  s.fontStyle = fontStyle;
  s.richText = richText;
  s.tabSize = tabSize;
  s.lineSpacing = lineSpacing;
  s.color = color;
  s.encoding = encoding;
  return s;
}

bool TextMesh::Refresh() {
  // A MeshFilter whose mesh was swapped (or an object copied with ours) gets our mesh back.
  // The filter found last time is asked first: looking it up costs a search of the object.
  GameObject* go = gameObject();
  // Asked every frame: whether the filter still lives is a plain read (taking a strong reference
  // to it was two atomic counts a text a frame).
  MeshFilter* filter = filter_ ? filterSeen_ : nullptr;
  if (!filter || filter->destroyed() || filter->gameObject() != go) filter = go ? go->GetComponent<MeshFilter>() : nullptr;
  if (!mesh_ || (go && (!filter || filter->mesh != mesh_))) Attach();

  // Compared field by field: nothing is copied on the frames where nothing changed.
  if (hasBuilt_ && MatchesBuilt() && offsetZ == builtOffsetZ_ && !layout_.Stale()) return false;
  TextSettings s = Settings();
  layout_ = TextLayout::Build(s);
  built_ = std::move(s);
  builtOffsetZ_ = offsetZ;
  hasBuilt_ = true;

  TextMeshData d = BuildTextMeshData(layout_, offsetZ);
  mesh_->Clear();
  mesh_->SetVertices(std::move(d.vertices));
  mesh_->SetNormals(std::move(d.normals));
  mesh_->SetUVs(std::move(d.uv));
  mesh_->SetColors(std::move(d.colors));
  mesh_->SetSubMeshCount(std::max<int>(1, static_cast<int>(d.indices.size())));
  for (size_t p = 0; p < d.indices.size(); ++p) mesh_->SetTriangles(std::move(d.indices[p]), static_cast<int>(p));
  if (go)
    if (auto* renderer = go->GetComponent<MeshRenderer>()) UpdateMaterials(*renderer, d.textures);
  return true;
}

// Material p shows atlas page p. A renderer with no material gets an unlit, alpha-blended,
// double-sided one; further pages get copies of the first material.
void TextMesh::UpdateMaterials(MeshRenderer& renderer, const std::vector<TexturePtr>& pages) {
  auto& mats = renderer.sharedMaterials;
  if (mats.empty() || !mats[0]) {
    auto m = std::make_shared<Material>(ShaderKind::UnlitTransparent);
    m->name = "Font Material";
    m->doubleSided = true;
    if (mats.empty()) mats.push_back(m);
    else mats[0] = m;
  }
  for (size_t p = 0; p < pages.size(); ++p) {
    if (!pages[p]) continue;
    if (p >= mats.size()) mats.resize(p + 1);
    if (!mats[p]) mats[p] = std::make_shared<Material>(*mats[0]);
    if (mats[p]->mainTexture != pages[p]) mats[p]->mainTexture = pages[p];
  }
}

void TextMeshUpdater::RefreshAll(Engine& engine) {
  // Awake refreshed each text already, so the not yet started ones are no loss here.
  engine.Registered<TextMesh>().ForEachActive([](TextMesh& t) { t.Refresh(); });
}

}  // namespace tv
