/*
 * Computes how many pixels one reference unit covers and the canvas size in those units, and keeps
 * the engine's list of canvases up to date.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"

namespace tv {

void Canvas::Enroll(bool joining) {
  auto& list = engine().Registered<Canvas>();
  joining ? list.Add(this) : list.Remove(this);
}

float Canvas::ScaleFactor(int screenWidth, int screenHeight) const {
  if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) return constantScaleFactor > 0 ? constantScaleFactor : 1.0f;
  // A zero or absurd size (a minimised window) must never give a zero or infinite scale.
  const float w = static_cast<float>(std::max(1, screenWidth));
  const float h = static_cast<float>(std::max(1, screenHeight));
  const float rw = referenceResolution.x > 0 ? referenceResolution.x : 800.0f;
  const float rh = referenceResolution.y > 0 ? referenceResolution.y : 480.0f;
  const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  // Blending logarithms lets opposite changes cancel: with 800x480 and a match of 0.5, a 1600x240
  // screen gives 0.5 - 0.5 = 0, a scale of 1.
  const float logScale = std::log2(w / rw) * (1 - m) + std::log2(h / rh) * m;
  return std::exp2(logScale);
}

Rect Canvas::CanvasRect(int screenWidth, int screenHeight) const {
  const float s = ScaleFactor(screenWidth, screenHeight);
  // Uses the same one-pixel minimum as ScaleFactor, so the rectangle never has zero size.
  return Rect{0, 0, std::max(1, screenWidth) / s, std::max(1, screenHeight) / s};
}

}  // namespace tv
