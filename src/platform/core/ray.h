#pragma once
// A ray: an origin and a direction (camera rays come out unit length; ray casts accept any).
#include "platform/core/math.h"

namespace tv {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace tv
