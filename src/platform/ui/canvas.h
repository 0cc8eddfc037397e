#pragma once
// The root of a screen UI: a screen-space overlay covering the whole screen. Its children (and
// their children) with UI components are laid out in reference units and drawn over the 3D scene.
// The canvas scales with the screen size from a reference resolution, blending between matching
// the width and matching the height (logarithmically, so 0.5 treats both equally):
//   scale = 2 ^ lerp(log2(screenW / refW), log2(screenH / refH), matchWidthOrHeight)
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize };

class Canvas : public Component {
  TV_COMPONENT(Canvas)
 public:
  /// Canvases draw in ascending order (a higher order draws on top); equal orders in creation order.
  int sortingOrder = 0;
  /// Draws over the immediate GUI too (modal system panels such as the consent form).
  bool overGui = false;
  CanvasScaleMode uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
  /// Reference units of the layout: the game is laid out for an 800x480 screen.
  Vec2 referenceResolution{800, 480};
  /// 0 matches the width, 1 the height, 0.5 both alike.
  float matchWidthOrHeight = 0.5f;
  /// Scale used in ConstantPixelSize mode (pixels per reference unit).
  float constantScaleFactor = 1.0f;

  /// Pixels per reference unit for a screen of this size in pixels.
  float ScaleFactor(int screenWidth, int screenHeight) const;
  /// The canvas's own rectangle in reference units (origin bottom-left, the whole screen).
  Rect CanvasRect(int screenWidth, int screenHeight) const;

  /// Every canvas is listed with the engine (engine.Registered<Canvas>()) while it lives, so the
  /// UI finds them without searching the scene.
  void Enroll(bool joining) override;
};

}  // namespace tv
