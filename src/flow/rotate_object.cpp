#include "flow/rotate_object.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/random.h"

namespace tv {

void RotateObject::OnEnable() { childRB = gameObject()->GetComponentInChildren<Rigidbody>(); }

void RotateObject::Update() {
  const Time& t = engine().time();
  if (!restsWhenIdle) return Step(t.deltaTime);
  // At rest it is left where it stopped; slowed, it turns in steps, each taking the time since the last.
  idleTime_ += t.deltaTime * t.idleMotion;
  if (t.idleStep && idleTime_ > 0) {
    Step(idleTime_);
    idleTime_ = 0;
  }
}

void RotateObject::Step(float dt) {
  if (randomOther) {
    timeRandom += dt;
    timeCount += dt;
    // Both durations start at 0, so by default the first step draws at once.
    if (timeRandom >= timeRandomDura) {
      rotation.y = static_cast<float>(Random::Range(0, 50));
      rotation.z = static_cast<float>(Random::Range(0, 50));
      timeCountDura = static_cast<float>(Random::Range(0, 5));
      // Drawing 3 gives a period of 3 to 13 s, never shorter than the burst.
      timeRandomDura = Random::Range(timeCountDura, timeCountDura + 10);
      timeRandom = 0;
      timeCount = 0;
    }
    if (timeCount >= timeCountDura && rotation.y != 0 && rotation.z != 0) {
      rotation.y = 0;
      rotation.z = 0;
    }
  }
  const Quat turn = EulerToQuat(rotation * dt);
  if (childRB) {
    // The increment is taken in the body's own frame, as the transform's self space would.
    childRB->MoveRotation(glm::normalize(childRB->rotation() * turn));
  } else if (space == Space::Self) {
    transform().SetLocalRotation(transform().localRotation() * turn);
  } else {
    // Multiplying on the left turns about the world axes; on the right, as above, about the
    // object's own.
    transform().SetRotation(turn * transform().rotation());
  }
}

}  // namespace tv
