/*
 * Checks the static helpers and settings of Modules: screen scaling, fast number parsing, layer
 * masks, rectangle overlap, child lookup and border drawing. Most helpers are called directly with
 * small tables of inputs, edge cases included. The helpers that depend on the screen or on layers
 * run with a local engine put in place by ProcessGlobalsScope. The border is drawn from a
 * component's OnGUI during a real frame, and the quads are then read back from a null renderer.
 */
#include "flow/modules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/engine.h"
#include "platform/render/gui.h"
#include "platform/render/renderer.h"
#include "support/process_globals_scope.h"

namespace tv {
namespace {

TEST(Modules, StartsWithItsInitialSettings) {
  EXPECT_EQ(Modules::GetLanguage(), 1);
  EXPECT_EQ(Modules::KTCScenes, Vec2(800, 480));
  EXPECT_FLOAT_EQ(Modules::volumeA, 1);
  EXPECT_FLOAT_EQ(Modules::volumeB, 1);
  EXPECT_FALSE(Modules::isFirst);
  EXPECT_EQ(Modules::nameNextScene, "Trademark");
  EXPECT_FLOAT_EQ(Modules::GetAudioVolume(), 0.5f);
  EXPECT_FLOAT_EQ(Modules::GetRadiusClick(), 5);
  EXPECT_FLOAT_EQ(Modules::GetRatioWidthHeigh(), 800.0f / 480.0f);
}

TEST(Modules, PercentageLayoutScalesEachAxisByTheScreenNow) {
  Engine engine;
  // The calls below take no engine, so the scope makes this one current. It is declared after the
  // engine and therefore ends before the engine is destroyed.
  testing::ProcessGlobalsScope globals(&engine, nullptr);
  const Rect r{10, 20, 100, 50};
  struct Case {
    int w, h;
    Rect expected;
  } cases[] = {{800, 480, r}, {1600, 480, {20, 20, 200, 50}}, {1920, 1080, {24, 45, 240, 112.5f}}};
  // Each axis has its own factor, w / 800 and h / 480. For 1920 x 1080 these are 2.4 and 2.25, so
  // x goes from 10 to 24 and the height from 50 to 112.5.
  for (const Case& c : cases) {
    engine.screen().width = c.w;
    engine.screen().height = c.h;
    const Rect got = Modules::SetPercentageRect(r);
    EXPECT_NEAR(got.x, c.expected.x, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(got.y, c.expected.y, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(got.width, c.expected.width, 1e-4f) << c.w << "x" << c.h;
    EXPECT_NEAR(got.height, c.expected.height, 1e-4f) << c.w << "x" << c.h;
  }
  // Still the 1920 x 1080 screen of the last case, so this line depends on the order of the table.
  EXPECT_EQ(Modules::GetPercentageScenes(), Vec2(2.4f, 2.25f));
}

TEST(Modules, IntParseFastAddsEachCodeMinus48) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"25", 25}, {"-5", -25}, {"", 0}, {"007", 7}, {"a", 49}, {"4294967296", 0}};
  // Characters are not checked for being digits: 'a' has code 97, and 97 - 48 = 49. 4294967296 is
  // 2 to the power 32, which wraps to 0 in 32 bits.
  for (const Case& c : cases) EXPECT_EQ(Modules::IntParseFast(c.text), c.value) << '"' << c.text << '"';
}

TEST(Modules, FloatParseFastUsesAFullStopAndRejectsMalformedText) {
  float v = 0;
  EXPECT_TRUE(Modules::FloatParseFast("2.5", v));
  EXPECT_FLOAT_EQ(v, 2.5f);
  EXPECT_TRUE(Modules::FloatParseFast("-0.25", v));
  EXPECT_FLOAT_EQ(v, -0.25f);
  // The whole text has to be a number, so trailing characters, a leading space and a decimal comma
  // are all refused.
  for (const char* bad : {"2,5", "", "abc", "1.5x", " 1"}) EXPECT_FALSE(Modules::FloatParseFast(bad, v)) << bad;
}

TEST(Modules, MinMaxAnswersTheSecondOnTiesAndNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FLOAT_EQ(Modules::GetMinMaxTwoNum(true, 1, 2), 1);
  EXPECT_FLOAT_EQ(Modules::GetMinMaxTwoNum(false, 1, 2), 2);
  EXPECT_FLOAT_EQ(Modules::GetMinMaxTwoNum(true, 2, 2), 2);
  // A tie answers the second argument: tell them apart by the sign of zero.
  EXPECT_TRUE(std::signbit(Modules::GetMinMaxTwoNum(true, 0.0f, -0.0f)));
  EXPECT_TRUE(std::signbit(Modules::GetMinMaxTwoNum(false, 0.0f, -0.0f)));
  // Comparisons with NaN are false, so the second argument is the answer here as on a tie: 3 in
  // this call, NaN in the next.
  EXPECT_FLOAT_EQ(Modules::GetMinMaxTwoNum(true, nan, 3), 3);
  EXPECT_TRUE(std::isnan(Modules::GetMinMaxTwoNum(false, 3, nan)));
}

TEST(Modules, StepsAndSeconds) {
  EXPECT_EQ(Modules::SecondsToTimePerFrame(1), 50);
  EXPECT_EQ(Modules::SecondsToTimePerFrame(3), 150);
  EXPECT_EQ(Modules::TimePerFrameToSeconds(50), 1);
  // A part of a second counts as a whole one: 51 steps at 50 a second are 1.02 s, answered as 2.
  EXPECT_EQ(Modules::TimePerFrameToSeconds(51), 2);
  EXPECT_EQ(Modules::TimePerFrameToSeconds(0), 0);
}

TEST(Modules, LayerMasksAndOverlappingRects) {
  Engine engine;
  testing::ProcessGlobalsScope globals(&engine, nullptr);
  GameObject* o = engine.CreateObject("o");
  o->SetLayer(9);
  // Layer 9 is bit 9, 1 << 9 = 512, while 256 is the bit of layer 8.
  EXPECT_TRUE(Modules::IsInLayerMask(o, LayerMask{512}));
  EXPECT_FALSE(Modules::IsInLayerMask(o, LayerMask{256}));
  o->SetLayer(31);
  EXPECT_FALSE(Modules::IsInLayerMask(o, LayerMask{-1}));  // the sign bit: not greater than zero
  EXPECT_TRUE(Modules::CheckLayerMask("UI", LayerMask{32}));
  EXPECT_FALSE(Modules::CheckLayerMask("NoSuchLayer", LayerMask{-1}));
  EXPECT_TRUE(Modules::CheckListRect({}));
  EXPECT_TRUE(Modules::CheckListRect({{0, 0, 10, 10}, {10, 0, 5, 5}}));  // touching edges
  // The first and third rectangles overlap although the second, between them, touches neither, so
  // comparing neighbours alone would miss it.
  EXPECT_FALSE(Modules::CheckListRect({{0, 0, 10, 10}, {20, 20, 1, 1}, {5, 5, 10, 10}}));
}

TEST(Modules, ChildLookupSearchesDepthFirstButNeverTheObjectItself) {
  Engine engine;
  GameObject* root = engine.CreateObject("Box");
  GameObject* a = engine.CreateObject("A", &root->transform());
  GameObject* deep = engine.CreateObject("Box", &a->transform());
  engine.CreateObject("Box", &root->transform());
  // Three objects are called Box: the root, the one under A and a direct child of the root made
  // after A.
  EXPECT_EQ(Modules::GetChildGameObject(root, "Box"), deep);  // A's subtree comes first
  EXPECT_EQ(Modules::GetChildGameObject(root, "None"), nullptr);
}

struct Drawer : Component {
  TV_COMPONENT(Drawer)
  void OnGUI() override { Modules::DrawScreenRectBorder(Rect{10, 20, 100, 40}, 60, Color(1, 0, 0, 1)); }
};

TEST(Modules, BorderOfFourStripsAndWhiteTextureMadeOnce) {
  Engine engine;
  NullRenderer* r = InstallNullRenderer(engine);
  engine.CreateObject("d")->AddComponent<Drawer>();
  engine.Awaken();
  engine.RunFrame(1.0f / 60);
  const auto& quads = r->lastFrameQuads();
  ASSERT_EQ(quads.size(), 4u);
  for (const ScreenQuad& q : quads) {
    EXPECT_EQ(q.texture, Modules::WhiteTexture());
    EXPECT_EQ(q.color, Color(1, 0, 0, 1));
  }
  EXPECT_EQ(GUI::color, Color(1, 1, 1, 1));  // the tint goes back to white
  // A thickness above half the rectangle paints all of it (GUI y runs down from the top).
  const float h = static_cast<float>(engine.screen().height);
  // Samples lie half a unit inside the edges and 5 apart. The thickness of 60 exceeds half of both
  // sides, 50 and 20, so no gap may remain in the middle.
  for (float x = 10.5f; x < 110; x += 5)
    for (float y = 20.5f; y < 60; y += 5) {
      bool covered = false;
      for (const ScreenQuad& q : quads) covered = covered || q.rect.Contains(Vec2(x, h - y));
      EXPECT_TRUE(covered) << x << "," << y;
    }
}

}  // namespace
}  // namespace tv
