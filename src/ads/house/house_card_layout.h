#pragma once
// Where the parts of a house ad's full-screen card go on a screen of a given shape.
//
// The card keeps a margin from every screen edge and never grows past its designed size
// (620 x 380 reference units). On a screen wide enough for that it is laid out side by side:
//   +------------------------------------------+
//   | [AD] non-personalised              ( X ) |
//   |            |  TITLE                      |
//   |   emblem   |  body, wrapped              |
//   |            |  [ CALL TO ACTION ]         |
//   |   countdown line and bar (rewarded)      |
//   +------------------------------------------+
// On a narrow (upright) screen the parts are stacked instead: badge and close button on top, the
// emblem, the title, the body, then the call to action or the countdown.
// The close button is a touch target of at least kMinTouch reference units and kMinTouch pixels.
#include "platform/core/math.h"

namespace tv {

struct HouseCardLayout {
  /// A part of the card: its centre relative to the card's centre, and its size (reference units).
  struct Box {
    Vec2 centre;
    Vec2 size;
    Rect InCard() const { return Rect{centre.x - size.x / 2, centre.y - size.y / 2, size.x, size.y}; }
  };
  static constexpr Vec2 kDesignSize{620, 380};
  /// Reference units kept clear between the card and the screen's edges.
  static constexpr float kMargin = 16;
  /// Smallest side of a touch target, in reference units and in screen pixels.
  static constexpr float kMinTouch = 44;

  bool stacked = false;  ///< the narrow-screen layout
  Vec2 cardSize;
  Box badge, privacy, close, emblem, title, body, action, status, progress;
};

/// The card's layout on a canvas of `canvasSize` reference units drawn at `pixelsPerUnit`.
HouseCardLayout LayOutHouseCard(Vec2 canvasSize, float pixelsPerUnit, bool rewarded);

}  // namespace tv
