/*
 * Sizes a body's shape for continuous collision: the thinnest half extent sets the motion
 * threshold, the widest the swept sphere's radius.
 */
#include "platform/physics/physics_body_internal.h"

#include <algorithm>

namespace tv {

float MinHalfExtent(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  return std::max(0.0f, std::min({half.x(), half.y(), half.z()}));
}

float MaxHalfExtent(const btCollisionShape& shape) {
  btVector3 lo, hi;
  shape.getAabb(btTransform::getIdentity(), lo, hi);
  const btVector3 half = (hi - lo) * 0.5f;
  // A cylinder of radius 0.5 and height 0.25 gives 0.5 here, 0.125 from MinHalfExtent.
  return std::max(0.0f, std::max({half.x(), half.y(), half.z()}));
}

}  // namespace tv
