#pragma once
// A rigid body: mass, velocity and forces for its object and the colliders on it and below it.
//
// After every step the body writes its pose into its object's transform. When game code sets
// that transform itself (laying the seeds out anew, carrying the bowl), the body is teleported
// to the new pose before the next step and keeps its velocity. A kinematic body is moved only by
// its transform, MovePosition and MoveRotation, and pushes dynamic bodies as it goes.
//
// Every value can be set before the body has entered the world (in the same frame it was added);
// it is applied when the body enters.
#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class PhysicsWorld;
struct BodyRecord;

enum class ForceMode {
  Force,           ///< continuous force for one step: Δv = F × step ÷ mass
  Acceleration,    ///< continuous acceleration for one step: Δv = F × step
  Impulse,         ///< instant impulse: Δv = F ÷ mass
  VelocityChange,  ///< instant change of velocity: Δv = F
};

class Rigidbody : public Component {
  TV_COMPONENT(Rigidbody)
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& other);
  ~Rigidbody() override;

  /// Mass in mass units (seeds weigh 1). Values at or below zero are raised to a tiny mass.
  float mass() const { return mass_; }
  void SetMass(float m);
  /// How the mass lies in the body against a uniform solid of its collider's shape: the shape's
  /// moments of inertia are multiplied by this, per local axis (x, y, z). (1, 1, 1), the default,
  /// is a uniform body; more than 1 puts mass further out, as a ring does against a disc.
  Vec3 inertiaScale() const { return inertiaScale_; }
  void SetInertiaScale(Vec3 s);
  /// Linear drag, 1/s: every step velocity *= 1 / (1 + drag × step). 0 means none.
  float drag() const { return drag_; }
  void SetDrag(float d);
  /// Angular drag, 1/s, applied the same way to the angular velocity. Default 0.05.
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d);

  /// World velocity, units/s.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  /// World angular velocity, radians/s.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);

  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  /// Torque about the body's centre, same modes (Force: Δω = I⁻¹ τ × step).
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  /// The body's pose in the world (its object's pose as of the last step or teleport).
  Vec3 position() const;
  Quat rotation() const;
  /// Kinematic bodies travel to the pose over the next step, pushing what they meet; dynamic
  /// bodies are placed there.
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  bool IsSleeping() const;
  void WakeUp();
  /// For a body code has just laid down at rest (on a floor, touching nothing that moves): it
  /// takes one step where it lies, so its contacts are those of that place, and then sleeps with
  /// no velocity instead of settling for the sleep time first. A change of pose by code before
  /// that step, a force, a torque or a velocity cancels it; a new mass does not.
  void Sleep();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct BodyRecord;
  void SaveState();
  /// Hands mass and moments of inertia to the Bullet body (and wakes it).
  void ApplyMass();

  float mass_ = 1.0f;
  Vec3 inertiaScale_{1, 1, 1};
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool isKinematic_ = false;
  bool useGravity_ = true;
  // Values held while the body is outside the world.
  Vec3 velocity_{0, 0, 0};
  Vec3 angularVelocity_{0, 0, 0};
  Vec3 pendingDv_{0, 0, 0};    // velocity change from forces added before entering
  Vec3 pendingTorque_{0, 0, 0};
  bool hasMovePos_ = false, hasMoveRot_ = false;
  Vec3 movePos_{0, 0, 0};
  Quat moveRot_{1, 0, 0, 0};
  // Sleep() asked for, and the object's pose it was asked at.
  bool sleepPending_ = false;
  Vec3 sleepPos_{0, 0, 0};
  Quat sleepRot_{1, 0, 0, 0};

  PhysicsWorld* world_ = nullptr;
  uint64_t id_ = 0;
  BodyRecord* record_ = nullptr;
  bool rebuild_ = true;
};

}  // namespace tv
