#pragma once
// How the bowl leaves the plate as a hand lifts a real one: the further it is drawn from the
// plate's centre, the more it swings up about the point of its rim furthest along the way it
// goes, and away from the player's eye, so that by the time it is open for the result
// (kBowlOpenRadius) the plate lies in full view:
//
//        camera                       side view, bowl drawn to the right
//          \                               ____
//           \        rim ->  /'''\        /    \      tilted kBowlLiftTilt about
//            \      _______ /     \  ->  |      |__   the far rim, raised
//                   plate                  plate
//
// The pose is a function of the bowl's offset from the centre only (no state), applied to the
// bowl's shape and touch surface; the bowl's own position, which the open rule reads, is left
// as the finger puts it.
#include <algorithm>
#include <cmath>

#include "platform/core/math.h"
#include "table/table_tuning.h"

namespace tv {

struct BowlLiftPose {
  Vec3 position{0, 0, 0};  ///< local offset of the shape from the bowl's origin
  Quat rotation{1, 0, 0, 0};
};

/// The shape's pose for a bowl held `offset` (x, z) from the plate's centre. `rimRadius` and
/// `rimHeight` place the rim in the bowl's own frame.
inline BowlLiftPose BowlLiftFor(Vec2 offset, float rimRadius, float rimHeight) {
  BowlLiftPose pose;
  const float d = std::sqrt(offset.x * offset.x + offset.y * offset.y);
  if (d <= 1e-4f) return pose;
  const float s = std::clamp(d / kBowlOpenRadius, 0.0f, 1.0f);
  const float t = s * s * (3 - 2 * s);  // eases in and out
  // The way the bowl swings: along its path, always a little away from the player (+z).
  Vec3 away(offset.x / d, 0, std::max(offset.y / d, 0.0f) + kBowlLiftAwayBias);
  away = glm::normalize(away);
  const Vec3 hinge = away * rimRadius + Vec3(0, rimHeight, 0);
  const Vec3 axis = glm::normalize(glm::cross(Vec3(0, 1, 0), away));
  pose.rotation = glm::angleAxis(glm::radians(kBowlLiftTilt * t), axis);
  pose.position = hinge - pose.rotation * hinge + Vec3(0, kBowlLiftRaise * t, 0);
  return pose;
}

}  // namespace tv
