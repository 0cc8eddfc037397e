#pragma once
// DishShake: the dealer's shake of the plate and the bowl, as the seeds under the bowl feel it.
//
// The hand slides the dish to and fro and twists it, twelve swings dying away over 1.2 s, along a
// line that is the hand's own for that swing: where its round had come to when the phone was
// swung. The plate (its floor and rim) and the bowl's shape move; the bowl's inner shell stays
// still over the plate (the floor reaches well past the shell's rim, so no gap opens under it).
// It is driven every physics step, so the seeds meet the same motion at any frame rate.
//
// The seeds thrown up by the push land on a floor sliding under them: each takes its drift and
// spin from where on the plate it lay and how the dish was moving then.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

/// The dish's pose at a moment of its shake, relative to its rest: turned by `twistDegrees` about
/// the upright axis through the plate's centre, then moved by `offset`.
struct DishPose {
  float twistDegrees = 0;
  Vec3 offset{0, 0, 0};
};

/// Seconds the dish moves after a swing.
inline constexpr float kDishShakeSeconds = 1.2f;

/// The pose `t` seconds into a shake whose slide runs along the level direction at angle
/// `heading` (radians). At rest (no offset, no twist) at t = 0 and from kDishShakeSeconds on.
DishPose DishPoseAt(float t, float heading);

class DishShake : public Component {
  TV_COMPONENT(DishShake)
 public:
  /// The parts that move: the plate (floor and rim) and the bowl's shape, each about its own
  /// upright axis through the plate's centre.
  GameObject* plate = nullptr;
  GameObject* bowlShape = nullptr;

  /// A swing. While the dish still moves from the last one it goes on as it was.
  void Shake();
  bool moving() const { return moving_; }

  void Start() override;
  void FixedUpdate() override;

 private:
  void Pose(const DishPose& pose);

  bool moving_ = false;
  float time_ = 0;
  float heading_ = 0;
  Vec3 restPlate_{0, 0, 0}, restBowl_{0, 0, 0};
  Quat restPlateRot_{1, 0, 0, 0}, restBowlRot_{1, 0, 0, 0};
  bool haveRest_ = false;
};

}  // namespace tv
