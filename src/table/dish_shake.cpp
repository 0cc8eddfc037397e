#include "table/dish_shake.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace tv {

namespace {
constexpr float kPi = 3.14159265f;
/// Swings (out one way and back is one) over the shake, the slide's length at full swing (world
/// units) and the twist (degrees).
constexpr int kSwings = 12;
constexpr float kSlide = 0.6f;
constexpr float kTwistDegrees = 12;
/// How far the hand's round turns a second: the heading of a swing is where it had come to.
constexpr float kRoundsPerSecond = 0.37f;
}  // namespace

DishPose DishPoseAt(float t, float heading) {
  DishPose p;
  if (!(t > 0) || t >= kDishShakeSeconds) return p;
  // Out and back kSwings times, the swing shrinking linearly to nothing.
  const float u = t / kDishShakeSeconds;
  const float swing = std::sin(2 * kPi * kSwings * u) * (1 - u);
  p.offset = Vec3(std::cos(heading), 0, std::sin(heading)) * (kSlide * swing);
  p.twistDegrees = kTwistDegrees * swing;
  return p;
}

void DishShake::Start() {
  if (haveRest_) return;
  haveRest_ = true;
  if (plate) restPlate_ = plate->transform().localPosition(), restPlateRot_ = plate->transform().localRotation();
  if (bowlShape) restBowl_ = bowlShape->transform().localPosition(), restBowlRot_ = bowlShape->transform().localRotation();
}

void DishShake::Shake() {
  Start();
  if (moving_) return;
  moving_ = true;
  time_ = 0;
  const float rounds = engine().time().fixedTime * kRoundsPerSecond;
  heading_ = 2 * kPi * (rounds - std::floor(rounds));
}

void DishShake::FixedUpdate() {
  if (!moving_) return;
  time_ += engine().time().fixedDeltaTime;
  if (time_ >= kDishShakeSeconds) moving_ = false;
  Pose(DishPoseAt(time_, heading_));
}

void DishShake::Pose(const DishPose& pose) {
  const Quat twist = glm::angleAxis(glm::radians(pose.twistDegrees), Vec3(0, 1, 0));
  auto place = [&](GameObject* o, Vec3 rest, Quat restRot) {
    if (!o) return;
    o->transform().SetLocalPosition(twist * rest + pose.offset);
    o->transform().SetLocalRotation(twist * restRot);
  };
  place(plate, restPlate_, restPlateRot_);
  place(bowlShape, restBowl_, restBowlRot_);
}

}  // namespace tv
