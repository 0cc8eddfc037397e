#pragma once
// Where the bowl set aside may lie: clear of the stake labels lying on the mat, so the upturned
// bowl never hides what is staked on a side. On the table the bowl is a disc of its rim's radius;
// each label is the rectangle its letters cover on the felt (x and z, world units). The labels lie
// along the player's edge of the mat, with no room for the bowl in front of them or past their
// ends, so a bowl that would cover one slides away from it onto the mat behind.
#include <algorithm>
#include <cmath>
#include <span>

#include "platform/core/math.h"

namespace tv {

/// A rectangle on the table plane.
struct FlatRect {
  float minX = 0, maxX = 0, minZ = 0, maxZ = 0;
};

/// The bowl's rim keeps at least this far from a label's letters (their dark rim included).
inline constexpr float kBowlClearOfLabel = 0.3f;

/// The spot nearest `p` where a bowl of rim radius `radius` covers none of `labels` (x and z
/// change, y is kept): straight away from the letters it would cover when it lies beside or behind
/// them and that spot is clear of every label, else back across the mat behind all of them.
inline Vec3 BowlSpotClearOf(Vec3 p, float radius, std::span<const FlatRect> labels) {
  const float r = radius + kBowlClearOfLabel;
  auto distance = [](Vec3 q, const FlatRect& l) {
    const float dx = q.x - std::clamp(q.x, l.minX, l.maxX), dz = q.z - std::clamp(q.z, l.minZ, l.maxZ);
    return std::sqrt(dx * dx + dz * dz);
  };
  auto clear = [&](Vec3 q) {
    for (const FlatRect& l : labels)
      if (distance(q, l) < r - 1e-4f) return false;
    return true;
  };
  if (clear(p)) return p;
  // Behind every label at this x: always clear, as it only moves away from the player's edge.
  Vec3 best = p;
  for (const FlatRect& l : labels) {
    const float ex = std::max({l.minX - p.x, 0.0f, p.x - l.maxX});
    if (ex < r) best.z = std::max(best.z, l.maxZ + std::sqrt(r * r - ex * ex));
  }
  float bestMove = best.z - p.z;
  for (const FlatRect& l : labels) {
    const float cx = std::clamp(p.x, l.minX, l.maxX), cz = std::clamp(p.z, l.minZ, l.maxZ);
    const float dx = p.x - cx, dz = p.z - cz, d = std::sqrt(dx * dx + dz * dz);
    if (d <= 1e-4f || d >= r || dz < 0) continue;  // over the letters, clear of them, or in front
    const Vec3 away(cx + dx / d * r, p.y, cz + dz / d * r);
    const float move = r - d;
    if (move < bestMove && clear(away)) best = away, bestMove = move;
  }
  return best;
}

}  // namespace tv
