// The 3D scene drawn smaller than the frame and scaled up into it: the screen quads stay at the
// frame's own size, sharp; the scene looks as it does drawn whole size, only softer; and drawing
// again only what changed still gives the picture a whole redraw gives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/demo_scene.h"
#include "platform/render/gl_renderer.h"
#include "platform/render/gui.h"
#include "platform/render/mesh_renderer.h"

namespace tv {
namespace {

class SolidPanel : public Component {
  TV_COMPONENT(SolidPanel)
 public:
  Rect rect{300, 200, 120, 60};  // GUI space: top-left origin
  TexturePtr texture = Texture2D::Solid(Color(0.1f, 0.9f, 0.2f, 1), "panel");
  void OnGUI() override { GUI::DrawTexture(rect, texture); }
};

struct Drawn {
  Engine engine;
  GLRenderer* renderer = nullptr;
  RenderDemoScene scene;
  SolidPanel* panel = nullptr;
  explicit Drawn(float scale) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    unsetenv("TARVONA_RENDER_SCALE");
    RenderOptions o;
    o.headless = true;
    o.antiAliasing = AntiAliasing::Fxaa;
    o.renderScale = scale;
    renderer = InstallGLRenderer(engine, o);
    if (!renderer) return;
    scene = BuildRenderDemoScene(engine);
    panel = engine.CreateObject("Panel")->AddComponent<SolidPanel>();
    engine.Awaken();
  }
  std::vector<uint8_t> Frame(bool whole = false) {
    if (whole) renderer->RedrawWhole();
    engine.RunFrame(1.0f / 60);
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(renderer->ReadFrame(px, w, h));
    return px;
  }
};

const uint8_t* At(const std::vector<uint8_t>& px, int x, int y) { return &px[(static_cast<size_t>(y) * 800 + x) * 4]; }

TEST(RenderScale, TheSceneIsDrawnSmallerAndTheScreenQuadsStaySharp) {
  Drawn half(0.5f), full(1.0f);
  ASSERT_TRUE(half.renderer && full.renderer) << "no offscreen GL context";
  std::vector<uint8_t> a, b;
  for (int i = 0; i < 3; ++i) a = half.Frame(), b = full.Frame();
  EXPECT_EQ(half.renderer->sceneWidth(), 400);
  EXPECT_EQ(half.renderer->sceneHeight(), 240);
  EXPECT_EQ(full.renderer->sceneWidth(), 800);
  // The panel covers x 300..420 and, row 0 at the bottom, y 220..280: its edge pixels are its own
  // colour right up to the edge at either scale, and the scene's right beside it.
  for (const auto& px : {a, b}) {
    for (const auto& [x, y] : {std::pair{300, 250}, std::pair{419, 250}, std::pair{360, 220}, std::pair{360, 279}}) {
      const uint8_t* p = At(px, x, y);
      EXPECT_TRUE(p[0] < 90 && p[1] > 220 && p[2] < 120) << "panel pixel " << x << "," << y;
    }
  }
  // The scene: the same picture, a little softer. Most pixels are close, on average very close.
  long close = 0, sum = 0;
  for (size_t i = 0; i < a.size(); i += 4) {
    const int d = std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
    close += d < 40;
    sum += d;
  }
  const long pixels = 800L * 480L;
  EXPECT_GT(close, pixels * 9 / 10);
  EXPECT_LT(static_cast<double>(sum) / pixels, 12.0);
}

TEST(RenderScale, DrawingOnlyWhatChangedGivesTheWholeRedrawsPicture) {
  Drawn d(0.55f);
  ASSERT_TRUE(d.renderer) << "no offscreen GL context";
  for (int i = 0; i < 3; ++i) d.Frame();
  ASSERT_EQ(d.renderer->sceneWidth(), 440);
  auto differing = [](const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    long n = 0;
    for (size_t i = 0; i < a.size(); ++i) n += std::abs(a[i] - b[i]) > 2;
    return n;
  };
  for (int step = 0; step < 4; ++step) {
    d.scene.sphere->transform().SetPosition(d.scene.sphere->transform().position() + Vec3(0.3f, 0, 0.1f));
    d.panel->rect.x += 37;
    const std::vector<uint8_t> part = d.Frame();
    EXPECT_LT(d.renderer->pixelsRedrawn(), 440L * 264L) << "only around the change, step " << step;
    EXPECT_EQ(differing(part, d.Frame(true)), 0) << "step " << step;
  }
}

}  // namespace
}  // namespace tv
