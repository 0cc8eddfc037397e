#pragma once
// Screen-space quads drawn over the 3D scene: the UI canvas and the GUI pass both emit them.
// Quads are collected during the frame and drawn after the 3D render, sorted by layer (UI below
// GUI), then by depth (a lower depth draws in front), then in the order they were added.
#include "platform/core/math.h"
#include "platform/render/texture.h"

namespace tv {

/// Screen layers in drawing order: the canvases, the immediate GUI, then the overlay canvases of
/// modal system panels that must cover everything a scene draws.
enum class ScreenLayer { UI = 0, Gui = 1, Overlay = 2 };

struct ScreenQuad {
  Rect rect;                 ///< pixels, origin bottom-left
  TexturePtr texture;        ///< nullptr draws plain colour
  Rect uv{0, 0, 1, 1};       ///< part of the texture, 0..1, origin bottom-left
  Color color{1, 1, 1, 1};   ///< tint (sRGB-encoded like texture pixels)
  float depth = 0;           ///< lower draws in front
  ScreenLayer layer = ScreenLayer::UI;
};

/// Offered by the renderer (the GL one and the null one) through engine.Get<ScreenDraw>().
class ScreenDraw {
 public:
  virtual ~ScreenDraw() = default;
  virtual void DrawQuad(const ScreenQuad& quad) = 0;
  /// The same for a quad the caller no longer needs (a sink that keeps quads takes it over).
  virtual void DrawQuad(ScreenQuad&& quad) { DrawQuad(static_cast<const ScreenQuad&>(quad)); }
};

}  // namespace tv
