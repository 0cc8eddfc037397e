#pragma once
// Layout of a screen UI element inside its parent's rectangle, in the canvas's reference units
// (800x480 reference screen, see Canvas). Works like a RectTransform:
//   the anchors pick two points of the parent rectangle (0..1 per axis); the element's rectangle is
//   the box between them grown by sizeDelta; its pivot sits at the anchors' pivot-weighted point
//   plus anchoredPosition. With anchorMin == anchorMax the element has a fixed size (sizeDelta).
// The transform's local scale (x, y) scales the element and its children about the pivot, so a box
// can be animated growing open. The transform's position and rotation are not used by the UI.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class UIRect : public Component {
  TV_COMPONENT(UIRect)
 public:
  Vec2 anchorMin{0.5f, 0.5f};       ///< 0..1 of the parent rectangle
  Vec2 anchorMax{0.5f, 0.5f};       ///< 0..1 of the parent rectangle
  Vec2 pivot{0.5f, 0.5f};           ///< 0..1 of the element's own rectangle
  Vec2 anchoredPosition{0, 0};      ///< reference units, pivot offset from the anchor point
  Vec2 sizeDelta{100, 100};         ///< reference units, size beyond the anchors' box

  /// A fixed-size element centred on `anchor` of its parent (0..1), offset by `position`.
  static void Place(UIRect& r, Vec2 anchor, Vec2 position, Vec2 size) {
    r.anchorMin = r.anchorMax = anchor;
    r.anchoredPosition = position;
    r.sizeDelta = size;
  }
  /// Fills the parent, inset by `inset` reference units on every side.
  static void Stretch(UIRect& r, float inset = 0) {
    r.anchorMin = {0, 0};
    r.anchorMax = {1, 1};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {-2 * inset, -2 * inset};
  }

  /// This element's rectangle in the parent's local units, given the parent's rectangle.
  Rect LocalRect(const Rect& parent) const {
    const Vec2 pmin(parent.x, parent.y), psize(parent.width, parent.height);
    const Vec2 a0 = pmin + anchorMin * psize;
    const Vec2 a1 = pmin + anchorMax * psize;
    const Vec2 size = (a1 - a0) + sizeDelta;
    const Vec2 pivotPoint = a0 + (a1 - a0) * pivot + anchoredPosition;
    const Vec2 corner = pivotPoint - size * pivot;
    return Rect{corner.x, corner.y, size.x, size.y};
  }
  /// The pivot point of LocalRect(parent), in the parent's local units.
  Vec2 PivotPoint(const Rect& parent) const {
    const Rect r = LocalRect(parent);
    return Vec2(r.x + r.width * pivot.x, r.y + r.height * pivot.y);
  }
};

}  // namespace tv
