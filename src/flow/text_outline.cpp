#include "flow/text_outline.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh.h"

namespace tv {

namespace {
constexpr int kCopies = TextOutline::kCopies;

/// The copies share the text's sorting layer, one order below it: drawn just before the text, so
/// the letters always lie over their rim, and still over whatever the text is drawn over.
void CopySorting(const MeshRenderer& from, MeshRenderer& to) {
  to.sortingLayerName = from.sortingLayerName;
  to.sortingOrder = from.sortingOrder - 1;
  to.drawnOverEverything = from.drawnOverEverything;
}
}  // namespace

void TextOutline::Start() {
  textMesh = gameObject()->GetComponent<TextMesh>();
  meshRenderer = gameObject()->GetComponent<MeshRenderer>();
  if (!textMesh || !meshRenderer) {
    Log::Warning("TextOutline on \"" + gameObject()->name() + "\" has no 3D text to outline");
    return;
  }
  for (int i = 0; i < kCopies; ++i) {
    GameObject* copy = engine().CreateObject("outline", &transform());
    copy->SetLayer(gameObject()->layer());
    copy->transform().SetLocalPosition(Vec3(0));
    copy->transform().SetLocalEulerAngles(Vec3(0));
    copy->transform().SetLocalScale(Vec3(1));
    auto* renderer = copy->AddComponent<MeshRenderer>();
    if (MaterialPtr m = meshRenderer->sharedMaterial()) renderer->sharedMaterials = {std::make_shared<Material>(*m)};
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    CopySorting(*meshRenderer, *renderer);
    copy->AddComponent<TextMesh>();
  }
  engine().Awaken();
  LateUpdate();
}

void TextOutline::Enroll(bool joining) {
  auto& list = engine().Registered<TextOutline>();
  joining ? list.Add(this) : list.Remove(this);
}

float TextOutline::Width(int w, int h) const {
  const bool large = w > doubleResolution || h > doubleResolution;
  return resolutionDependant && large ? 2 * pixelSize : pixelSize;
}

Vec3 TextOutline::GetOffset(int i) const {
  static constexpr float kX[kCopies] = {0, 1, 1, 1, 0, -1, -1, -1};
  static constexpr float kY[kCopies] = {1, 1, 0, -1, -1, -1, 0, 1};
  const int k = ((i % kCopies) + kCopies) % kCopies;
  return Vec3(kX[k], kY[k], pixelDown);
}

void TextOutline::LateUpdate() {
  Camera* cam = Camera::main();
  if (!textMesh || !meshRenderer || !cam) return;
  const Vec3 p = cam->WorldToScreenPoint(transform().position());
  outlineColor.a = textMesh->color.a * textMesh->color.a;
  const float width = Width(engine().screen().width, engine().screen().height);
  const Mat4 toWorld = cam->cameraToWorldMatrix();  // once for the eight copies
  // Where a copy lies follows from the text's place on the screen, the camera and the text's own
  // frame: when none of them moved and the copy is where it was put, it stays (most texts, most
  // frames), and the screen-to-world mapping and the inverse of the frame are not worked out.
  const Mat4 frame = transform().localToWorld();
  const bool still = laidOut_ && p == laidAt_ && width == laidWidth_ && toWorld == laidToWorld_ && frame == laidFrame_;
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* child = transform().GetChild(i);
    auto* t = child->gameObject()->GetComponent<TextMesh>();
    if (!t) continue;
    t->color = outlineColor;
    t->text = textMesh->text;
    t->alignment = textMesh->alignment;
    t->anchor = textMesh->anchor;
    t->characterSize = textMesh->characterSize;
    t->font = textMesh->font;
    t->fontSize = textMesh->fontSize;
    t->fontStyle = textMesh->fontStyle;
    t->richText = textMesh->richText;
    t->tabSize = textMesh->tabSize;
    t->lineSpacing = textMesh->lineSpacing;
    t->offsetZ = textMesh->offsetZ;
    t->encoding = textMesh->encoding;
    const bool kept = i < kCopies && still && child->localPosition() == laidLocal_[static_cast<size_t>(i)];
    if (!kept) child->SetPosition(cam->ScreenToWorldPoint(p + GetOffset(i) * width, toWorld));
    if (i < kCopies) laidLocal_[static_cast<size_t>(i)] = child->localPosition();
    if (auto* r = child->gameObject()->GetComponent<MeshRenderer>()) CopySorting(*meshRenderer, *r);
  }
  laidOut_ = true;
  laidAt_ = p;
  laidWidth_ = width;
  laidToWorld_ = toWorld;
  laidFrame_ = frame;
}

void TextOutlineUpdater::AfterUpdate(Engine& engine) {
  engine.Registered<TextOutline>().ForEachActive([](TextOutline& o) { o.LateUpdate(); });
}

}  // namespace tv
