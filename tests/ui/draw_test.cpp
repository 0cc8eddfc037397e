/*
 * Checks the screen quads that canvases produce for images, buttons and labels: their order,
 * depth, rectangles, colours and textures. A test builds a small hierarchy under the fixture's
 * canvas, runs a frame and reads the quads collected in draw.quads, where what is drawn first
 * comes first. Changes to a component show up only after another frame, so tests run one before
 * they look again. Positions are measured from the lower left with y pointing up.
 */
#include <algorithm>

#include "platform/render/renderer.h"
#include "ui_fixture.h"

namespace tv::testing {
namespace {

TEST_F(UiTest, QuadsFollowCanvasOrderThenHierarchyOrder) {
  // This canvas is made later but sorts below the first one.
  GameObject* lowObj = engine.CreateObject("LowCanvas");
  lowObj->AddComponent<Canvas>()->sortingOrder = -1;
  canvas->sortingOrder = 3;
  Image* panel = ImageBox("panel", canvasObj, {0, 0}, {10, 10}, {200, 100});
  panel->color = Color(0, 0, 1, 0.5f);
  Image* child = ImageBox("child", panel->gameObject(), {0, 0}, {5, 5}, {20, 20});
  Image* sibling = ImageBox("sibling", canvasObj, {0, 0}, {300, 10}, {50, 50});
  ImageBox("low", lowObj, {0, 0}, {0, 0}, {800, 480});
  ImageBox("hidden", canvasObj, {0, 0}, {0, 0}, {10, 10})->gameObject()->SetActive(false);
  ImageBox("disabled", canvasObj, {0, 0}, {0, 0}, {10, 10})->SetEnabled(false);
  sibling->sprite = Texture2D::Solid(Color(1, 0, 0, 1));
  Frame();

  ASSERT_EQ(draw.quads.size(), 4u);
  // The low canvas comes first although its image was made after the others. The child's position
  // adds to its parent's: 10 + 5 = 15 on both axes.
  const std::vector<Rect> rects = {{0, 0, 800, 480}, {10, 10, 200, 100}, {15, 15, 20, 20}, {300, 10, 50, 50}};
  for (size_t i = 0; i < rects.size(); ++i) ExpectRectNear(draw.quads[i].rect, rects[i]);
  EXPECT_EQ(draw.quads[1].color, panel->color);
  // An image without a sprite is a plain coloured rectangle.
  EXPECT_EQ(draw.quads[1].texture, nullptr);
  EXPECT_EQ(draw.quads[3].texture, sibling->sprite);
  for (const ScreenQuad& q : draw.quads) EXPECT_EQ(q.layer, ScreenLayer::UI);
  // A lower depth draws in front: the higher-sorting canvas must have the lower depth.
  EXPECT_GT(draw.quads[0].depth, draw.quads[1].depth);
  // Elements of one canvas share a depth, so only their place in the list puts the child over its
  // panel.
  EXPECT_EQ(draw.quads[1].depth, draw.quads[2].depth);

  // Animations fade an element through its colour's alpha and hide it by disabling the image.
  child->color.a = 0.25f;
  panel->SetEnabled(false);
  Frame();
  // Disabling the panel's image, unlike deactivating its object, leaves the child visible, and the
  // child moves up to index 1.
  ASSERT_EQ(draw.quads.size(), 3u);
  EXPECT_FLOAT_EQ(draw.quads[1].color.a, 0.25f);
}

TEST_F(UiTest, NullRendererReceivesTheCanvasInItsFrame) {
  NullRenderer* renderer = InstallNullRenderer(engine);  // replaces the test's collector
  ImageBox("panel", canvasObj, {0, 0}, {10, 10}, {200, 100});
  ImageBox("child", canvasObj, {0, 0}, {20, 20}, {20, 20});
  engine.RunFrame(kFrame);
  // An empty list shows that the frame went to the new renderer and not to the fixture's collector
  // as well.
  EXPECT_TRUE(draw.quads.empty());
  ASSERT_EQ(renderer->lastFrameQuads().size(), 2u);
  ExpectRectNear(renderer->lastFrameQuads()[0].rect, Rect{10, 10, 200, 100});
  ExpectRectNear(renderer->lastFrameQuads()[1].rect, Rect{20, 20, 20, 20});
}

TEST_F(UiTest, SlicedPanelKeepsItsCornersAndShrinksThemInSmallRectangles) {
  Image* panel = ImageBox("panel", canvasObj, {0, 0}, {100, 100}, {200, 120});
  MakeRoundedPanel(*panel, 16);
  Frame();
  // Three columns by three rows. The corners keep their 16 units and the middle takes the rest:
  // 200 - 32 = 168 wide and 120 - 32 = 88 high.
  ASSERT_EQ(draw.quads.size(), 9u);
  ExpectRectNear(draw.quads.front().rect, Rect{100, 100, 16, 16});  // bottom-left corner
  ExpectRectNear(draw.quads[4].rect, Rect{116, 116, 168, 88});     // the centre
  ExpectRectNear(draw.quads.back().rect, Rect{284, 204, 16, 16});   // top-right corner
  // A corner covers 32 texture pixels but only 16 units on screen.
  EXPECT_NEAR(draw.quads.front().uv.width, 32.0f / panel->sprite->width(), 1e-6f);
  // Too narrow for two 16-unit corners: the corners meet in the middle, the centre column vanishes.
  panel->gameObject()->GetComponent<UIRect>()->sizeDelta = {20, 120};
  Frame();
  // Two corners need 32 units and only 20 are there, so each gets 10. The height still has room
  // for 16, which leaves two columns of three pieces.
  ASSERT_EQ(draw.quads.size(), 6u);
  ExpectRectNear(draw.quads.front().rect, Rect{100, 100, 10, 16});
}

TEST(RoundedRectTexture, OpaqueInsideClearOutsideSoftOnTheEdge) {
  // With a size of 68 and a radius of 32, only pixels 32 to 35 of a side are straight, so 34 lies
  // on the flat part.
  const TexturePtr t = MakeRoundedRectTexture(68, 32);
  EXPECT_FLOAT_EQ(t->GetPixel(34, 34).a, 1.0f);
  EXPECT_FLOAT_EQ(t->GetPixel(34, 0).a, 1.0f);  // straight edge
  EXPECT_FLOAT_EQ(t->GetPixel(0, 0).a, 0.0f);   // outside the rounded corner
  // The middle of this pixel is 22.5 away from the centre on both axes, about 31.8 in all. That is
  // within half a pixel of the radius, so the pixel is partly covered.
  const float edge = t->GetPixel(9, 9).a;       // on the corner arc (centre 32, 32; radius 32)
  EXPECT_GT(edge, 0.0f);
  EXPECT_LT(edge, 1.0f);
}

TEST_F(UiTest, PressedButtonTintsItsImageWhileHeldOver) {
  Button* b = MakeButton("Reset", canvasObj, {100, 100}, {100, 50});
  b->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
  // The button covers x 100 to 200 and y 100 to 150, so this point is on it and the next one is
  // not.
  Pointer({150, 120}, true, false);
  EXPECT_EQ(draw.quads.at(0).color, Color(0.5f, 0.5f, 0.5f, 1));
  Pointer({300, 300}, false, false);  // dragged off while held
  EXPECT_EQ(draw.quads.at(0).color, Color(1, 1, 1, 1));
  b->interactable = false;
  Frame();
  EXPECT_EQ(draw.quads.at(0).color, b->colors.disabledColor);
}

// Text labels need a font; the game's default is DejaVu Sans.
class TextLabel : public UiTest {
 protected:
  void SetUp() override {
    if (!Font::Default()) GTEST_SKIP() << "no font on this machine";
    label = Box("label", canvasObj, {0, 0}, {100, 100}, {300, 60})->AddComponent<Text>();
    label->fontSize = 20;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
  }
  Rect Ink() const {  // union of the quads drawn
    // The limits start inside out, so the first quad replaces all four. With no quads the width
    // and height come out negative.
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const ScreenQuad& q : draw.quads) {
      x0 = std::min(x0, q.rect.x);
      y0 = std::min(y0, q.rect.y);
      x1 = std::max(x1, q.rect.xMax());
      y1 = std::max(y1, q.rect.yMax());
    }
    return Rect{x0, y0, x1 - x0, y1 - y0};
  }
  Text* label = nullptr;
};

TEST_F(TextLabel, OutlineDrawsFourDiagonalCopiesUnderTheText) {
  label->text = "EVEN";
  label->color = Color(1, 0.8627451f, 0.41960785f, 1);
  Outline* outline = label->gameObject()->AddComponent<Outline>();
  outline->effectColor = Color(0.5137255f, 0.18039216f, 0, 1);
  outline->effectDistance = {2, -2};
  engine.screen().width = 1600;
  engine.screen().height = 960;  // scale 2: the outline sits 4 pixels out
  Frame();
  ASSERT_EQ(draw.quads.size(), 20u);  // 4 glyphs x (4 copies + the text)
  // The outline copies fill quads 0 to 15, so 16 is the first letter of the text itself.
  const Rect main = draw.quads[16].rect;
  // The distance of (2, -2) units becomes 4 pixels at scale 2, and the copies use the four sign
  // combinations in this order.
  const Vec2 offsets[4] = {{4, -4}, {4, 4}, {-4, -4}, {-4, 4}};
  for (int copy = 0; copy < 4; ++copy) {
    // Steps over four letters at a time to reach the first letter of each copy, so the difference
    // from main is the copy's offset alone.
    const ScreenQuad& q = draw.quads[static_cast<size_t>(copy) * 4];
    EXPECT_EQ(q.color, outline->effectColor);
    EXPECT_NEAR(q.rect.x - main.x, offsets[copy].x, 1e-3f);
    EXPECT_NEAR(q.rect.y - main.y, offsets[copy].y, 1e-3f);
  }
  for (size_t i = 16; i < 20; ++i) EXPECT_EQ(draw.quads[i].color, label->color);
  // Fading the label fades its outline with it.
  label->color.a = 0.5f;
  Frame();
  // The outline's own alpha is 1, so it takes on the label's 0.5.
  EXPECT_FLOAT_EQ(draw.quads[0].color.a, 0.5f);
  EXPECT_FLOAT_EQ(draw.quads[19].color.a, 0.5f);
}

struct AlignCase {
  TextAnchor anchor;
  int column, row;  // 0 left/top, 1 centre, 2 right/bottom
};

TEST_F(TextLabel, AlignmentPlacesTheTextInsideTheRectangle) {
  label->text = "Chẵn Lẻ";
  // The same rectangle the fixture gives the label; the two must be changed together.
  const Rect box{100, 100, 300, 60};
  for (AlignCase c : {AlignCase{TextAnchor::UpperLeft, 0, 0}, AlignCase{TextAnchor::MiddleCenter, 1, 1},
                      AlignCase{TextAnchor::LowerRight, 2, 2}}) {
    label->alignment = c.anchor;
    Frame();
    ASSERT_EQ(draw.quads.size(), 6u);  // the space draws nothing
    const Rect ink = Ink();
    // Ink may reach slightly past the pen positions, so two pixels of slack are allowed.
    EXPECT_GE(ink.x, box.x - 2);
    EXPECT_LE(ink.xMax(), box.xMax() + 2);
    const float gapLeft = ink.x - box.x, gapRight = box.xMax() - ink.xMax();
    if (c.column == 0) {
      EXPECT_LT(gapLeft, 4);
    }
    if (c.column == 1) {
      EXPECT_NEAR(gapLeft, gapRight, 4);
    }
    if (c.column == 2) {
      EXPECT_LT(gapRight, 4);
    }
    // A line keeps room above and below its letters, so the ink does not touch the edge. The
    // vertical checks therefore compare the two gaps with each other and not with a fixed limit.
    const float gapTop = box.yMax() - ink.yMax(), gapBottom = ink.y - box.y;
    if (c.row == 0) {
      EXPECT_LT(gapTop, gapBottom);
    }
    if (c.row == 2) {
      EXPECT_GT(gapTop, gapBottom);
    }
  }
}

TEST_F(TextLabel, VniLabelShowsDecodedLettersAndBestFitShrinksLongText) {
  label->text = "Chaün";
  label->encoding = TextEncoding::Vni;
  EXPECT_EQ(label->DisplayText(), "Chẵn");
  Frame();
  EXPECT_EQ(draw.quads.size(), 4u);

  label->encoding = TextEncoding::Unicode;
  label->text = "The amount remaining in your wallet $0. Click OK to be offered $25. Thank you!";
  // Without wrapping, the long text can meet the width only by getting smaller, which makes the
  // fitted size depend on its length.
  label->horizontalOverflow = HorizontalWrapMode::Overflow;
  label->resizeTextForBestFit = true;
  label->resizeTextMinSize = 4;
  label->resizeTextMaxSize = 40;
  const int fitted = label->FittedFontSize(UIFrame{Rect{100, 100, 300, 60}, {1, 1}});
  // Must go below the label's own size of 20, but not under the minimum set above.
  EXPECT_LT(fitted, 20);
  EXPECT_GE(fitted, 4);
  Frame();
  EXPECT_LE(Ink().width, 302);
  label->text = "OK";  // a short text grows back to the largest size
  // Even the largest size fits here, so the upper limit decides and not the rectangle.
  EXPECT_EQ(label->FittedFontSize(UIFrame{Rect{100, 100, 300, 60}, {1, 1}}), 40);
}

}  // namespace
}  // namespace tv::testing
