#pragma once
// RotateObject: turns its object at `rotation` degrees per second, through its rigid body's
// kinematic rotation when it (or a child) has one, else through its transform. With randomOther
// it re-draws the y and z rates now and then (a burst of 0..4 s, a pause of the burst's length
// plus up to 10 s); a burst ends early when both rates are non-zero.
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class Rigidbody;

enum class Space { World, Self };

class RotateObject : public Component {
  TV_COMPONENT(RotateObject)
 public:
  /// Degrees per second about x, y and z.
  Vec3 rotation{0, 0, 0};
  /// Axes the transform is turned about.
  Space space = Space::Self;
  /// The first rigid body on the object or its children (found when enabled).
  Rigidbody* childRB = nullptr;
  /// An idle decoration: it slows and stops with Time::idleMotion while nobody touches the game.
  bool restsWhenIdle = false;
  bool randomOther = false;
  float timeRandomDura = 0;
  float timeRandom = 0;
  float timeCount = 0;
  float timeCountDura = 0;

  void OnEnable() override;
  void Update() override;
  /// One frame of `dt` seconds (Update calls it with the frame time).
  void Step(float dt);

 private:
  float idleTime_ = 0;  // time not yet turned while slowed (Time::idleStep)
};

}  // namespace tv
