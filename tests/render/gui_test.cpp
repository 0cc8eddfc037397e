// The GUI pass through the null renderer: rectangles given from the top-left come out as screen
// quads from the bottom-left, lower depth is drawn later (in front), UI stays below GUI.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/gui.h"
#include "platform/render/renderer.h"

namespace tv {
namespace {

/// Draws one rectangle at a depth with a tint, and optionally leaves GUI state changed.
class Painter : public Component {
  TV_COMPONENT(Painter)
 public:
  Painter() = default;
  Painter(int d, Color c, float x) : depth(d), color(c), x(x) {}
  int depth = 0;
  Color color{1, 1, 1, 1};
  float x = 0;
  TexturePtr tex = Texture2D::Solid(Color(1, 1, 1, 1));
  void OnGUI() override {
    GUI::depth = depth;
    GUI::color = color;
    GUI::DrawTexture(Rect{x, 20, 100, 50}, tex);
  }
};

class UiEmitter : public Component {
  TV_COMPONENT(UiEmitter)
 public:
  void Update() override {
    ScreenQuad q;
    q.rect = Rect{0, 0, 10, 10};
    q.depth = 100;  // far behind in depth, yet the GUI layer still covers it
    engine().Get<ScreenDraw>()->DrawQuad(q);
  }
};

TEST(GuiPass, QuadsComeOutInDepthOrderOverTheUi) {
  Engine engine;
  NullRenderer* r = InstallNullRenderer(engine);
  // Added in this order; depth decides: 1 first, then the two at 0 in their order, then -1.
  engine.CreateObject("a")->AddComponent<Painter>(0, Color(1, 0, 0, 1), 1);
  engine.CreateObject("b")->AddComponent<Painter>(-1, Color(0, 1, 0, 1), 2);
  engine.CreateObject("c")->AddComponent<Painter>(1, Color(0, 0, 1, 1), 3);
  engine.CreateObject("d")->AddComponent<Painter>(0, Color(1, 1, 0, 1), 4);
  engine.CreateObject("ui")->AddComponent<UiEmitter>();
  engine.RunFrame(1.0f / 60);

  const auto& q = r->lastFrameQuads();
  ASSERT_EQ(q.size(), 5u);
  EXPECT_EQ(q[0].layer, ScreenLayer::UI);
  std::vector<float> order;
  for (size_t i = 1; i < q.size(); ++i) {
    EXPECT_EQ(q[i].layer, ScreenLayer::Gui);
    order.push_back(q[i].rect.x);
  }
  EXPECT_EQ(order, (std::vector<float>{3, 1, 4, 2}));
  // Each quad keeps the tint and depth set when it was drawn.
  EXPECT_EQ(q[1].color, Color(0, 0, 1, 1));
  EXPECT_EQ(q[1].depth, 1);
  EXPECT_EQ(q[4].color, Color(0, 1, 0, 1));
}

TEST(GuiPass, TopLeftRectanglesBecomeBottomLeftQuads) {
  struct Case {
    int screenH;
    float expectY;
  };
  for (const Case c : {Case{480, 480 - 20 - 50}, Case{1080, 1080 - 20 - 50}}) {
    Engine engine;
    NullRenderer* r = InstallNullRenderer(engine);
    engine.screen().height = c.screenH;
    engine.CreateObject("p")->AddComponent<Painter>(0, Color(1), 10);
    engine.RunFrame(1.0f / 60);
    ASSERT_EQ(r->lastFrameQuads().size(), 1u);
    EXPECT_EQ(r->lastFrameQuads()[0].rect, (Rect{10, c.expectY, 100, 50}));
  }
}

TEST(GuiPass, EveryPassStartsWhiteAtDepthZeroAndDrawingOutsideItDoesNothing) {
  Engine engine;
  NullRenderer* r = InstallNullRenderer(engine);
  engine.CreateObject("p")->AddComponent<Painter>(5, Color(0.2f, 0.3f, 0.4f, 0.5f), 0);
  engine.RunFrame(1.0f / 60);
  // The painter left its tint and depth behind; the next pass starts afresh.
  EXPECT_FALSE(GUI::InPass());
  GUI::DrawTexture(Rect{0, 0, 5, 5}, Texture2D::Solid(Color(1)));  // outside the pass
  EXPECT_TRUE(r->screenQuads().quads().empty());
  Renderer& base = *r;
  base.BeginGui(engine);
  EXPECT_EQ(GUI::color, Color(1, 1, 1, 1));
  EXPECT_EQ(GUI::depth, 0);
  GUI::DrawTexture(Rect{0, 0, 5, 5}, nullptr);  // no texture: nothing drawn
  EXPECT_TRUE(r->screenQuads().quads().empty());
  base.EndGui(engine);
}

}  // namespace
}  // namespace tv
