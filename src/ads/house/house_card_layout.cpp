#include "ads/house/house_card_layout.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

/// The card's inner padding, and the gap between stacked parts (reference units).
constexpr float kPad = 16;
constexpr float kGap = 8;
constexpr Vec2 kBadge{52, 24};
constexpr Vec2 kActionDesign{220, 54};
constexpr float kStatusHeight = 44;  // room for the countdown line wrapped on two lines
constexpr float kProgressHeight = 10;
/// Narrower than this (reference units, margins taken off) the card is stacked.
constexpr float kStackBelow = 600;
constexpr Vec2 kStackedDesign{460, 620};

HouseCardLayout::Box FromTop(float left, float right, float top, float height) {
  return {Vec2((left + right) / 2, top - height / 2), Vec2(right - left, height)};
}

}  // namespace

HouseCardLayout LayOutHouseCard(Vec2 canvasSize, float pixelsPerUnit, bool rewarded) {
  HouseCardLayout l;
  const float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  const Vec2 room(std::max(1.0f, canvasSize.x - 2 * HouseCardLayout::kMargin),
                  std::max(1.0f, canvasSize.y - 2 * HouseCardLayout::kMargin));
  l.stacked = room.x < kStackBelow;
  const Vec2 design = l.stacked ? kStackedDesign : HouseCardLayout::kDesignSize;
  l.cardSize = Vec2(std::min(design.x, room.x), std::min(design.y, room.y));
  const float left = -l.cardSize.x / 2 + kPad, right = l.cardSize.x / 2 - kPad;
  const float top = l.cardSize.y / 2 - kPad, bottom = -l.cardSize.y / 2 + kPad;

  // Top row: the badge, the privacy line, the close button (a whole touch target in pixels too).
  const float close = std::max(HouseCardLayout::kMinTouch + 4, std::ceil(HouseCardLayout::kMinTouch / ppu) + 4);
  l.close = {Vec2(right - close / 2, top - close / 2), Vec2(close, close)};
  const float rowY = top - close / 2;
  l.badge = {Vec2(left + kBadge.x / 2, rowY), kBadge};
  const float privacyLeft = left + kBadge.x + kGap, privacyRight = right - close - kGap;
  l.privacy = {Vec2((privacyLeft + privacyRight) / 2, rowY), Vec2(std::max(1.0f, privacyRight - privacyLeft), close)};

  // Bottom: the call to action of an interstitial, or the countdown line and bar of a rewarded card.
  const Vec2 action(std::min(kActionDesign.x, right - left), kActionDesign.y);
  l.progress = {Vec2(0, bottom + kProgressHeight / 2), Vec2(right - left, kProgressHeight)};
  l.status = {Vec2(0, bottom + kProgressHeight + kGap / 2 + kStatusHeight / 2), Vec2(right - left, kStatusHeight)};
  const float bottomTop = rewarded ? bottom + kProgressHeight + kGap / 2 + kStatusHeight : bottom + action.y;

  float cursor = top - close - kGap / 2;  // everything else starts under the top row
  if (l.stacked) {
    const float emblem = std::clamp(l.cardSize.y * 0.27f, 60.0f, 170.0f);
    l.emblem = {Vec2(0, cursor - emblem / 2), Vec2(emblem, emblem)};
    cursor -= emblem + kGap;
    const float titleH = std::clamp(l.cardSize.y * 0.15f, 44.0f, 92.0f);
    l.title = FromTop(left, right, cursor, titleH);
    cursor -= titleH + kGap / 2;
    l.body = FromTop(left, right, cursor, std::max(20.0f, cursor - bottomTop - kGap));
    l.action = {Vec2(0, bottom + action.y / 2), action};
  } else {
    // The emblem on the left, title, body and call to action in a column on the right.
    const float emblem = std::clamp(std::min(l.cardSize.y - 150, l.cardSize.x * 0.37f), 60.0f, 230.0f);
    const float emblemX = -l.cardSize.x / 2 + l.cardSize.x * 0.242f;
    const float columnLeft = emblemX + emblem / 2 + kPad, columnRight = right - 6;
    const float columnBottom = rewarded ? bottomTop + kGap : bottom + kGap;
    l.emblem = {Vec2(emblemX, (cursor + columnBottom) / 2 + 8), Vec2(emblem, emblem)};
    const float titleH = std::clamp(l.cardSize.y * 0.23f, 44.0f, 88.0f);
    l.title = FromTop(columnLeft, columnRight, cursor, titleH);
    cursor -= titleH + kGap / 2;
    const float actionRoom = rewarded ? 0 : action.y + kGap;
    l.body = FromTop(columnLeft, columnRight, cursor, std::max(20.0f, cursor - columnBottom - actionRoom));
    const float actionW = std::min(action.x, columnRight - columnLeft);
    l.action = {Vec2((columnLeft + columnRight) / 2, columnBottom + action.y / 2), Vec2(actionW, action.y)};
  }
  return l;
}

}  // namespace tv
