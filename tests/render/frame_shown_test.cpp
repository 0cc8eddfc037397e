// A frame in which nothing on the screen changed is not drawn or presented, and the picture kept
// is still the one a whole redraw gives; any change (a surface, a screen quad) draws the frame.
// Run with the kept scene (FXAA) and without it (multisampling: the scene is drawn whole, and
// only when a frame needs it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/demo_scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gui.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"

namespace tv {
namespace {

class Panel : public Component {
  TV_COMPONENT(Panel)
 public:
  Rect rect{300, 200, 120, 60};
  TexturePtr texture;
  void OnGUI() override { GUI::DrawTexture(rect, texture); }
};

class FrameShownTest : public ::testing::TestWithParam<AntiAliasing> {
 protected:
  static void SetUpTestSuite() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
  void SetUp() override {
    unsetenv("TARVONA_ANTIALIASING");
    RenderOptions o;
    o.headless = true;
    o.antiAliasing = GetParam();
    renderer = InstallGLRenderer(engine, o);
    ASSERT_NE(renderer, nullptr) << "no offscreen GL context";
    ASSERT_EQ(renderer->antiAliasing(), GetParam());
    scene = BuildRenderDemoScene(engine);
    panel = engine.CreateObject("Panel")->AddComponent<Panel>();
    panel->texture = Texture2D::Solid(Color(0.2f, 0.6f, 0.3f, 0.8f), "panel");
    engine.Awaken();
  }
  /// Runs a frame: whether it was presented, and the picture up after it.
  bool Frame(std::vector<uint8_t>* picture = nullptr) {
    engine.RunFrame(1.0f / 60);
    const bool shown = engine.screen().presented;
    if (picture) {
      int w = 0, h = 0;
      EXPECT_TRUE(renderer->ReadFrame(*picture, w, h));
    }
    return shown;
  }
  std::vector<uint8_t> Whole() {
    renderer->RedrawWhole();
    std::vector<uint8_t> px;
    Frame(&px);
    return px;
  }
  static long Differing(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    if (a.size() != b.size()) return static_cast<long>(std::max(a.size(), b.size()));
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(a[i] - b[i]) > 2;
    return n;
  }

  Engine engine;
  GLRenderer* renderer = nullptr;
  RenderDemoScene scene;
  Panel* panel = nullptr;
};

TEST_P(FrameShownTest, OnlyAFrameThatChangesSomethingIsDrawnAndItsPictureStays) {
  EXPECT_TRUE(Frame()) << "the first frame";
  Frame();  // with FXAA the second filters the whole first picture
  std::vector<uint8_t> still;
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Frame(&still)) << "nothing changed, frame " << i;
  EXPECT_EQ(renderer->drawCalls(), 0) << "nothing drawn";
  EXPECT_EQ(Differing(still, Whole()), 0) << "the picture kept is the scene's";
  EXPECT_FALSE(Frame());

  struct Change {
    const char* what;
    std::function<void()> make;
  } changes[] = {
      {"a caster moves", [&] { scene.sphere->transform().SetPosition(scene.sphere->transform().position() + Vec3(0.3f, 0, 0)); }},
      {"a colour changes", [&] { scene.sphere->GetComponent<MeshRenderer>()->material()->color = Color(0.2f, 0.5f, 0.9f, 1); }},
      // The scene stays; with no kept scene it must still be drawn under the moved quad.
      {"a screen quad moves", [&] { panel->rect.x += 150; }},
      {"a screen quad's texture changes",
       [&] {
         panel->texture->SetPixel(0, 0, Color(0.9f, 0.1f, 0.1f, 1));
         panel->texture->Apply();
       }},
      {"the window is uncovered", [&] { engine.screen().exposed = true; }},
  };
  for (const Change& c : changes) {
    std::vector<uint8_t> before, after;
    Frame(&before);
    c.make();
    EXPECT_TRUE(Frame(&after)) << c.what;
    EXPECT_FALSE(engine.screen().exposed) << c.what << ": shown again";
    EXPECT_EQ(Differing(after, Whole()), 0) << c.what;
    EXPECT_FALSE(Frame()) << c.what << ": the frame after is still";
  }
}

// A fade at full strength hides the whole frame: the scene under it changes unseen (and is drawn
// then), and what shows once the fade lifts, or lets it through, is the scene with the fade over
// it (at 0.997 the scene shows through by less than one step of colour).
TEST_P(FrameShownTest, UnderAFullCoverTheSceneShowsRightlyOnceItLifts) {
  Frame();
  Frame();
  auto* cover = engine.CreateObject("Cover")->AddComponent<Panel>();
  cover->rect = Rect{0, 0, static_cast<float>(engine.screen().width), static_cast<float>(engine.screen().height)};
  cover->texture = Texture2D::Solid(Color(0.1f, 0.05f, 0.3f, 1), "cover");
  engine.Awaken();
  std::vector<uint8_t> covered;
  EXPECT_TRUE(Frame(&covered));
  scene.sphere->transform().SetPosition(scene.sphere->transform().position() + Vec3(0.4f, 0, 0));
  EXPECT_TRUE(Frame(&covered)) << "the scene under the cover changed";
  const uint8_t* first = covered.data();
  long others = 0;
  for (size_t i = 0; i < covered.size(); i += 4)
    others += std::abs(covered[i] - first[0]) > 1 || std::abs(covered[i + 1] - first[1]) > 1 ||
              std::abs(covered[i + 2] - first[2]) > 1;
  EXPECT_EQ(others, 0) << "the cover alone shows";
  EXPECT_GT(first[2], first[0]) << "in the cover's colour";
  EXPECT_EQ(Differing(covered, Whole()), 0) << "covered, a whole redraw looks the same";

  const std::vector<uint8_t> coverColour(covered.begin(), covered.begin() + 3);
  for (float alpha : {0.997f, 0.6f, 0.0f}) {
    cover->texture->SetPixel(0, 0, Color(0.1f, 0.05f, 0.3f, alpha));
    cover->texture->Apply();
    std::vector<uint8_t> shown;
    EXPECT_TRUE(Frame(&shown)) << "the cover at " << alpha;
    // What should show: the scene drawn whole with no cover, the cover's colour blended over it.
    cover->SetEnabled(false);
    std::vector<uint8_t> expected = Whole();
    cover->SetEnabled(true);
    for (size_t i = 0; i < expected.size(); ++i)
      if (i % 4 != 3)
        expected[i] = static_cast<uint8_t>(std::lround(expected[i] * (1 - alpha) + coverColour[i % 4] * alpha));
    EXPECT_EQ(Differing(shown, expected), 0) << "the scene through the cover at " << alpha;
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, FrameShownTest, ::testing::Values(AntiAliasing::Fxaa, AntiAliasing::Msaa),
                         [](const auto& info) { return info.param == AntiAliasing::Fxaa ? "KeptScene" : "WholeScene"; });

}  // namespace
}  // namespace tv
