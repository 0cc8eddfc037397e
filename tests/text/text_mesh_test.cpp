/*
 * Checks the TextMesh component inside a running engine: it lays out its text, writes the result
 * into a mesh and hands that mesh and the font's atlas to the filter and renderer of its object.
 * Fields are changed directly, and Refresh then compares them with what was last built, rebuilds
 * if needed and says whether it did. TextMeshUpdater does the same for the active texts of an
 * engine.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "platform/text/text_mesh.h"

namespace tv {
namespace {

class TextMeshTest : public ::testing::Test {
 protected:
  void SetUp() override { font_ = Font::Load(Font::kDefaultPath, Font::kDefaultBoldPath); }
  // Sets the fields before Awaken, which does the first build, so the returned text is already up
  // to date. The engine owns the object, so the pointer must not be deleted.
  TextMesh* Make(const std::string& text) {
    GameObject* go = engine_.CreateObject("label");
    auto* t = go->AddComponent<TextMesh>();
    t->font = font_;
    t->text = text;
    t->fontSize = 40;
    engine_.Awaken();
    return t;
  }
  Engine engine_;
  FontPtr font_;
};

TEST_F(TextMeshTest, BuildsItsMeshIntoTheObjectsFilterAndRenderer) {
  TextMesh* t = Make("Chẵn");
  // The test adds neither a filter nor a renderer; the text has to provide them.
  GameObject* go = t->gameObject();
  auto* filter = go->GetComponent<MeshFilter>();
  auto* renderer = go->GetComponent<MeshRenderer>();
  ASSERT_TRUE(filter && renderer);
  EXPECT_EQ(filter->mesh, t->mesh());
  EXPECT_EQ(t->mesh()->vertices().size(), 16u);
  ASSERT_TRUE(renderer->sharedMaterial());
  EXPECT_TRUE(renderer->sharedMaterial()->transparent());
  EXPECT_EQ(renderer->sharedMaterial()->mainTexture, font_->page(0));
  EXPECT_FALSE(renderer->castShadows);
}

TEST_F(TextMeshTest, SizeFollowsCharacterSizeAndAnchor) {
  TextMesh* t = Make("Lẻ\nKỷ lục");
  t->characterSize = 1;
  t->anchor = TextAnchor::MiddleCenter;
  t->Refresh();
  // Builds the component's own settings again with a scale of 1, which gives the block in pixels
  // to compare with the block in world units.
  const Rect px = TextLayout::Build([&] {
    TextSettings s = t->Settings();
    s.characterSize = 1;
    return s;
  }()).bounds;
  // A copy, because the next Refresh replaces the layout it comes from.
  const Rect b = t->layout().bounds;
  EXPECT_NEAR(b.width, px.width * TextMesh::kUnitsPerPixel, 1e-4);
  EXPECT_NEAR(b.x + b.width / 2, 0, 1e-4);
  EXPECT_NEAR(b.y + b.height / 2, 0, 1e-4);
  t->characterSize = 0.5f;
  t->offsetZ = -0.3f;
  EXPECT_TRUE(t->Refresh());
  EXPECT_NEAR(t->layout().bounds.width, b.width / 2, 1e-4);
  for (const Vec3& v : t->mesh()->vertices()) EXPECT_FLOAT_EQ(v.z, -0.3f);
}

TEST_F(TextMeshTest, RebuildsOnlyWhenAFieldChanges) {
  TextMesh* t = Make("Lẻ");
  EXPECT_FALSE(t->Refresh());
  const uint32_t v = t->mesh()->version();
  struct Change {
    const char* what;
    std::function<void(TextMesh&)> apply;
  };
  // The changes pile up on one component, so each must set a value the field does not have yet.
  // The second Refresh returning false shows that the new value was remembered.
  const Change changes[] = {
      {"text", [](TextMesh& m) { m.text = "Chẵn"; }},
      {"color", [](TextMesh& m) { m.color = {1, 0, 0, 0.5f}; }},
      {"fontStyle", [](TextMesh& m) { m.fontStyle = FontStyle::Bold; }},
      {"alignment", [](TextMesh& m) { m.alignment = TextAlignment::Right; }},
      {"tabSize", [](TextMesh& m) { m.tabSize = 2; }},
      {"lineSpacing", [](TextMesh& m) { m.lineSpacing = 1.5f; }},
      {"offsetZ", [](TextMesh& m) { m.offsetZ = 1; }},
      {"richText", [](TextMesh& m) { m.richText = false; }},
      {"encoding", [](TextMesh& m) { m.encoding = TextEncoding::Vni; }},
  };
  for (const auto& c : changes) {
    c.apply(*t);
    EXPECT_TRUE(t->Refresh()) << c.what;
    EXPECT_FALSE(t->Refresh()) << c.what;
  }
  EXPECT_GT(t->mesh()->version(), v);
  // The colour was set by the second change and must survive the rebuilds that follow.
  EXPECT_EQ(t->mesh()->colors().front(), Color(1, 0, 0, 0.5f));
}

TEST_F(TextMeshTest, VniTextShowsDecoded) {
  TextMesh* t = Make("Chaün");
  t->encoding = TextEncoding::Vni;
  t->Refresh();
  std::u32string shown;
  for (const auto& q : t->layout().quads) shown += q.codepoint;
  EXPECT_EQ(shown, U"Chẵn");
}

TEST_F(TextMeshTest, SceneMaterialKeepsItsKindAndGetsTheAtlas) {
  GameObject* go = engine_.CreateObject("label");
  auto mat = std::make_shared<Material>(ShaderKind::Lit, Color(0, 1, 0, 1));
  // The renderer and its material exist before the text is added, so the text must adopt them and
  // set only the texture.
  go->AddComponent<MeshRenderer>(mat);
  auto* t = go->AddComponent<TextMesh>();
  t->font = font_;
  t->text = "HỦY";
  engine_.Awaken();
  t->Refresh();
  EXPECT_EQ(go->GetComponent<MeshRenderer>()->sharedMaterial(), mat);
  EXPECT_EQ(mat->shader, ShaderKind::Lit);
  EXPECT_EQ(mat->mainTexture, font_->page(0));
}

TEST_F(TextMeshTest, CopiesBuildMeshesOfTheirOwn) {
  TextMesh* t = Make("Lẻ");
  GameObject* copy = engine_.Instantiate(t->gameObject());
  engine_.Awaken();
  auto* ct = copy->GetComponent<TextMesh>();
  ASSERT_TRUE(ct);
  ct->Refresh();
  // With a shared mesh, a change to the copy's text would also redraw the original. The vertex
  // counts below show it does not: two letters keep 8, four letters get 16.
  EXPECT_NE(ct->mesh(), t->mesh());
  EXPECT_EQ(copy->GetComponent<MeshFilter>()->mesh, ct->mesh());
  ct->text = "Chẵn";
  ct->Refresh();
  EXPECT_EQ(t->mesh()->vertices().size(), 8u);
  EXPECT_EQ(ct->mesh()->vertices().size(), 16u);
}

TEST_F(TextMeshTest, UpdaterShowsChangesMadeDuringTheFrame) {
  TextMesh* t = Make("Lẻ");
  engine_.AddSubsystem(std::make_unique<TextMeshUpdater>());
  engine_.RunFrame(1 / 60.0f);
  t->text = "ĐƯỢC";  // as another component would, after the text's own Update
  // Picks up a change made too late for the text's own Update in that frame.
  TextMeshUpdater::RefreshAll(engine_);
  EXPECT_EQ(t->mesh()->vertices().size(), 16u);
  t->gameObject()->SetActive(false);
  t->text = "HỦY";
  TextMeshUpdater::RefreshAll(engine_);
  // The new text has three letters and would give 12 vertices, so 16 means no rebuild took place.
  EXPECT_EQ(t->mesh()->vertices().size(), 16u);  // inactive texts wait
}

}  // namespace
}  // namespace tv
