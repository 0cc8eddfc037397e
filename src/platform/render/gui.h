#pragma once
// The immediate-mode GUI pass: components draw textures from OnGUI. Rectangles are in GUI
// coordinates: pixels with the origin at the TOP-left of the screen, y growing downwards. Each call
// becomes a ScreenQuad on the Gui layer, drawn over the UI with the lowest depth in front.
#include "platform/core/math.h"
#include "platform/render/screen_draw.h"
#include "platform/render/texture.h"

namespace tv {

class GUI {
 public:
  /// Tint of what is drawn next (sRGB-encoded); opaque white at the start of every GUI pass.
  static inline Color color{1, 1, 1, 1};
  /// Depth of what is drawn next: lower draws in front. 0 at the start of every GUI pass.
  static inline int depth = 0;

  /// Draws `texture` stretched over `rect`; outside a GUI pass, or with no texture, nothing.
  static void DrawTexture(Rect rect, const TexturePtr& texture);
  /// The same with part of the texture (0..1, origin bottom-left of the picture).
  static void DrawTextureWithTexCoords(Rect rect, const TexturePtr& texture, Rect texCoords);

  /// True between the renderer's BeginGui and EndGui.
  static bool InPass() { return target_ != nullptr; }

  // Renderer-facing: open the pass on a sink for a screen `screenHeight` pixels high, and close it.
  static void BeginPass(ScreenDraw* target, int screenHeight);
  static void EndPass();

 private:
  static inline ScreenDraw* target_ = nullptr;
  static inline int screenHeight_ = 0;
};

}  // namespace tv
