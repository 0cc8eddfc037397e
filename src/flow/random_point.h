#pragma once
// RandomPoint: before its first frame the object moves to a random local position inside the box
// between pointA and pointB (each axis drawn on its own, both ends included).
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class RandomPoint : public Component {
  TV_COMPONENT(RandomPoint)
 public:
  Vec3 pointA{0, 0, 0};
  Vec3 pointB{0, 0, 0};
  void Start() override;
};

/// ResizeAllUI: before its first frame narrows or widens the object's x scale by how far the
/// screen's shape is from 800 x 480 (ratio = (height / 480) / (width / 800); x -= (ratio - 1) x).
class ResizeAllUI : public Component {
  TV_COMPONENT(ResizeAllUI)
 public:
  void Start() override;
  /// The x scale that `x` becomes on a screen of this size.
  static float ResizedX(float x, int screenWidth, int screenHeight);
};

/// ResetAspect: when created, fixes the camera on the same object to the 5:3 design aspect,
/// whatever the screen's shape.
class ResetAspect : public Component {
  TV_COMPONENT(ResetAspect)
 public:
  static constexpr float kAspect = 1.6666666f;
  void Awake() override;
};

}  // namespace tv
