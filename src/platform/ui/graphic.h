#pragma once
// What a visible UI element has in common (Image and Text): a colour with alpha, whether it takes
// part in the event system's ray cast, and the tint a Button lays over it. The UI system lays the
// element out and asks it for its screen quads.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/render/screen_draw.h"

namespace tv {

/// Where an element lies on the screen this frame.
struct UIFrame {
  Rect rect;                     ///< pixels, origin bottom-left
  Vec2 pixelsPerUnit{1, 1};      ///< pixels per reference unit on each axis (canvas scale x local scales)
};

class Graphic : public Component {
 public:
  /// Colour and alpha (0..1); animations write `color.a` directly to fade an element.
  Color color{1, 1, 1, 1};
  /// Counted by the event system's ray cast (blocks presses on the table and on elements below).
  bool raycastTarget = true;
  /// Tint multiplied into `color` when drawing; a Button sets it on its target graphic.
  Color crossFadeColor{1, 1, 1, 1};

  /// The colour actually drawn.
  Color DrawColor() const { return color * crossFadeColor; }
  /// Appends this element's quads for `frame` (depth and layer are set by the UI system).
  virtual void Populate(const UIFrame& frame, std::vector<ScreenQuad>& out) = 0;
};

}  // namespace tv
