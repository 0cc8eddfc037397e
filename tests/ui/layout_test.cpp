#include <cmath>

#include "ui_fixture.h"

namespace tv::testing {
namespace {

struct ScaleCase {
  const char* name;
  int w, h;
  float scale;
  Rect corner;    // 100x50 box 10, 20 units from the bottom-left corner
  Rect centred;   // 100x50 box centred, pivot centred
  Rect stretched; // fills the canvas, 10 units in on every side
};

class CanvasScaling : public UiTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScaling, ScalesFromTheReferenceScreenMatchingWidthAndHeightAlike) {
  const ScaleCase& c = GetParam();
  engine.screen().width = c.w;
  engine.screen().height = c.h;
  EXPECT_NEAR(canvas->ScaleFactor(c.w, c.h), c.scale, 1e-4f);
  GameObject* corner = Box("corner", canvasObj, {0, 0}, {10, 20}, {100, 50});
  GameObject* centred = Box("centred", canvasObj, {0.5f, 0.5f}, {0, 0}, {100, 50});
  GameObject* stretched = engine.CreateObject("stretched", &canvasObj->transform());
  UIRect::Stretch(*stretched->AddComponent<UIRect>(), 10);
  ExpectRectNear(ScreenRectOf(corner), c.corner);
  ExpectRectNear(ScreenRectOf(centred), c.centred);
  ExpectRectNear(ScreenRectOf(stretched), c.stretched);
}

const float kR2 = std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScaling,
    ::testing::Values(
        ScaleCase{"Reference", 800, 480, 1, {10, 20, 100, 50}, {350, 215, 100, 50}, {10, 10, 780, 460}},
        ScaleCase{"Double", 1600, 960, 2, {20, 40, 200, 100}, {700, 430, 200, 100}, {20, 20, 1560, 920}},
        // Twice the width, the same height: the two blend to the square root of two.
        ScaleCase{"DoubleWidth", 1600, 480, kR2, {10 * kR2, 20 * kR2, 100 * kR2, 50 * kR2},
                  {800 - 50 * kR2, 240 - 25 * kR2, 100 * kR2, 50 * kR2},
                  {10 * kR2, 10 * kR2, 1600 - 20 * kR2, 480 - 20 * kR2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CanvasScale, MatchSettingAndDegenerateScreens) {
  Canvas c;
  c.matchWidthOrHeight = 0;  // width only
  EXPECT_NEAR(c.ScaleFactor(1600, 480), 2, 1e-5f);
  c.matchWidthOrHeight = 1;  // height only
  EXPECT_NEAR(c.ScaleFactor(1600, 480), 1, 1e-5f);
  // A minimised window (0 x 0) or a broken reference size still gives a usable, finite scale.
  c.matchWidthOrHeight = 0.5f;
  c.referenceResolution = {0, -5};
  for (Vec2 s : {Vec2(0, 0), Vec2(-10, 480), Vec2(800, 480)}) {
    const float f = c.ScaleFactor(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_TRUE(std::isfinite(f) && f > 0) << s.x << "x" << s.y;
  }
}

TEST_F(UiTest, ChildrenLayOutInTheirParentAndLocalScaleShrinksAboutThePivot) {
  engine.screen().width = 1600;
  engine.screen().height = 960;  // scale 2
  GameObject* panel = Box("panel", canvasObj, {0.5f, 0.5f}, {0, 0}, {400, 200});  // units 200..600 x 140..340
  GameObject* close = Box("close", panel, {1, 1}, {-5, -5}, {40, 20});            // top-right corner, inset 5
  ExpectRectNear(ScreenRectOf(close), Rect{2 * 555, 2 * 315, 80, 40});
  // A box opening at half size: it and its children shrink towards the panel's centre (800, 480).
  panel->transform().SetLocalScale(Vec3(0.5f, 0.5f, 1));
  ExpectRectNear(ScreenRectOf(panel), Rect{600, 380, 400, 200});
  ExpectRectNear(ScreenRectOf(close), Rect{800 + (1110 - 800) * 0.5f, 480 + (630 - 480) * 0.5f, 40, 20});
  // Without a canvas above there is no screen rectangle.
  GameObject* loose = engine.CreateObject("loose");
  Rect r;
  EXPECT_FALSE(ui->ScreenRect(loose, r));
}

}  // namespace
}  // namespace tv::testing
