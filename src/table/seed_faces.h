#pragma once
// Reading and laying the seeds' faces from their orientation (Euler angles as the engine reads
// them back: X within 0..90 or 270..360, every angle in [0, 360)).
#include "platform/core/math.h"

namespace tv {

/// The seed lies turned over: its local up axis points below the horizontal. A seed exactly on
/// its edge (Z or X at 90 or 270) is not turned over.
inline bool IsTurnedOver(Vec3 euler) {
  return euler.z > 90 && euler.z < 270 && (euler.x < 90 || euler.x > 270);
}

/// The orientation that lays a seed flat on the face it shows: X and Z snap to 0 or 180.
inline Vec3 LayFlat(Vec3 euler) {
  const float x = (euler.x >= 91 && euler.x <= 270) ? 180.0f : 0.0f;
  const float z = (euler.z >= 91 && euler.z <= 270) ? 180.0f : 0.0f;
  return Vec3(x, euler.y, z);
}

}  // namespace tv
