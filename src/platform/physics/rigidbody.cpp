/*
 * Keeps a rigid body's settings and motion in step with its Bullet body. While record_ is null the
 * fields here hold the velocities, and pushes gather in pendingDv_ and pendingTorque_; once it is
 * set, velocities are read from Bullet and forces go straight to it. Drag, move targets and sleep
 * requests are only stored here, for the world to act on. Enabling registers the body with the
 * world, and disabling or destroying it unregisters it.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/physics_body_internal.h"
#include "platform/physics/physics_tuning.h"
#include "platform/physics/physics_world.h"

namespace tv {

namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

bool Refuse(Vec3 v, const char* what) {
  if (Finite(v)) return false;
  Log::Warning(std::string("Rigidbody: ignored a ") + what + " that is not a finite vector");
  return true;
}

// Negative, infinite and NaN drags all become 0: -2 gives 0, 0.3 stays 0.3.
float SaneDrag(float d) { return std::isfinite(d) ? std::max(0.0f, d) : 0.0f; }
}  // namespace

// Velocities come through the accessors, so copying a simulated body takes its live motion, not
// the stale fields. Pending pushes, move targets, a sleep request and the world link are not
// copied; the copy starts outside the world.
Rigidbody::Rigidbody(const Rigidbody& other)
    : Component(other),
      mass_(other.mass_),
      inertiaScale_(other.inertiaScale_),
      drag_(other.drag_),
      angularDrag_(other.angularDrag_),
      isKinematic_(other.isKinematic_),
      useGravity_(other.useGravity_),
      velocity_(other.velocity()),
      angularVelocity_(other.angularVelocity()) {}

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(this);
}

// NaN or infinity gives a mass of 1, while -3 is raised to kMinMass, so the divisions by mass_ in
// AddForce never meet zero.
void Rigidbody::SetMass(float m) {
  const float mass = std::isfinite(m) ? std::max(m, physics_tuning::kMinMass) : 1.0f;
  // The same mass again changes nothing: a body asleep on the plate stays asleep.
  if (mass == mass_) return;
  mass_ = mass;
  ApplyMass();
}

void Rigidbody::ApplyMass() {
  if (record_ && !isKinematic_) {
    btRigidBody& b = *record_->body;
    btVector3 inertia(0, 0, 0);
    b.getCollisionShape()->calculateLocalInertia(mass_, inertia);
    // Scales per local axis: moments (2, 2, 4) with a scale of (1, 1, 1.5) become (2, 2, 6).
    inertia *= ToBt(inertiaScale_);
    b.setMassProps(mass_, inertia);
    // setMassProps changes only the local inverse inertia; the world-space tensor that turns
    // torque into spin has to be refreshed from it.
    b.updateInertiaTensor();
    b.activate(true);
  }
}

void Rigidbody::SetDrag(float d) { drag_ = SaneDrag(d); }
void Rigidbody::SetAngularDrag(float d) { angularDrag_ = SaneDrag(d); }

// One bad axis rejects the whole vector, so (1, 0, 1) leaves the previous scale in force.
void Rigidbody::SetInertiaScale(Vec3 scale) {
  // A moment of inertia of zero or less, or not a number, would make the body spin without end.
  for (int i = 0; i < 3; ++i)
    if (!std::isfinite(scale[i]) || scale[i] <= 0) {
      Log::Warning("rigid body: inertia scale must be finite and above zero; kept");
      return;
    }
  inertiaScale_ = scale;
  ApplyMass();  // the body takes the new moments now
}

Vec3 Rigidbody::velocity() const { return record_ ? FromBt(record_->body->getLinearVelocity()) : velocity_; }
Vec3 Rigidbody::angularVelocity() const {
  return record_ ? FromBt(record_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (Refuse(v, "velocity")) return;
  if (v != Vec3(0)) sleepPending_ = false;
  velocity_ = v;
  // A set velocity replaces pushes queued before it; those added afterwards still count.
  pendingDv_ = Vec3(0);
  if (record_ && !isKinematic_) {
    record_->body->setLinearVelocity(ToBt(v));
    if (v != Vec3(0)) record_->body->activate(true);
  }
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (Refuse(w, "angular velocity")) return;
  if (w != Vec3(0)) sleepPending_ = false;
  angularVelocity_ = w;
  if (record_ && !isKinematic_) {
    record_->body->setAngularVelocity(ToBt(w));
    if (w != Vec3(0)) record_->body->activate(true);
  }
}

void Rigidbody::SetIsKinematic(bool k) {
  if (k == isKinematic_) return;
  // The live velocities sit in the Bullet body, which the rebuild requested below replaces, so
  // they are copied out first.
  SaveState();
  isKinematic_ = k;
  rebuild_ = true;
  if (world_) world_->MarkDirty();
}

void Rigidbody::SetUseGravity(bool g) {
  if (g == useGravity_) return;
  useGravity_ = g;
  if (record_ && world_) {
    btRigidBody& b = *record_->body;
    // The flag stops Bullet from giving this body the world's gravity again when that changes; the
    // call after it changes the gravity acting now.
    b.setFlags(g ? (b.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) : (b.getFlags() | BT_DISABLE_WORLD_GRAVITY));
    b.setGravity(g ? ToBt(world_->gravity()) : btVector3(0, 0, 0));
    b.activate(true);
  }
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (Refuse(f, "force") || isKinematic_) return;
  sleepPending_ = false;
  const float dt = physics_tuning::kStep;
  if (!record_) {
    // Queued as a velocity change, using the mass at the time of the call. With mass 2, an Impulse
    // of 6 adds 3; a Force of 10 over a step of 0.02 adds 0.1.
    switch (mode) {
      case ForceMode::Force: pendingDv_ += f * dt / mass_; break;
      case ForceMode::Acceleration: pendingDv_ += f * dt; break;
      case ForceMode::Impulse: pendingDv_ += f / mass_; break;
      case ForceMode::VelocityChange: pendingDv_ += f; break;
    }
    return;
  }
  btRigidBody& b = *record_->body;
  switch (mode) {
    case ForceMode::Force: b.applyCentralForce(ToBt(f)); break;
    // Bullet divides by the mass again, so the acceleration comes out the same for a light or
    // heavy body.
    case ForceMode::Acceleration: b.applyCentralForce(ToBt(f * mass_)); break;
    case ForceMode::Impulse: b.applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b.setLinearVelocity(b.getLinearVelocity() + ToBt(f)); break;
  }
  b.activate(true);
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (Refuse(t, "torque") || isKinematic_) return;
  sleepPending_ = false;
  const float dt = physics_tuning::kStep;
  if (!record_) {
    // Before entering, only the impulse is known; the world turns it into spin on entry.
    pendingTorque_ += (mode == ForceMode::Force || mode == ForceMode::Acceleration) ? t * dt : t;
    return;
  }
  btRigidBody& b = *record_->body;
  const btMatrix3x3& invI = b.getInvInertiaTensorWorld();
  switch (mode) {
    case ForceMode::Force: b.applyTorque(ToBt(t)); break;
    // Inverting the inverse tensor gives the world inertia, which cancels in the step: with a
    // moment of 4, an angular acceleration of 3 needs a torque of 12.
    case ForceMode::Acceleration: b.applyTorque(invI.inverse() * ToBt(t)); break;
    case ForceMode::Impulse: b.applyTorqueImpulse(ToBt(t)); break;
    case ForceMode::VelocityChange: b.setAngularVelocity(b.getAngularVelocity() + ToBt(t)); break;
  }
  b.activate(true);
}

Vec3 Rigidbody::position() const { return gameObject() ? gameObject()->transform().position() : Vec3(0); }
Quat Rigidbody::rotation() const { return gameObject() ? gameObject()->transform().rotation() : Quat(1, 0, 0, 0); }

void Rigidbody::MovePosition(Vec3 p) {
  if (Refuse(p, "position")) return;
  sleepPending_ = false;
  movePos_ = p;
  hasMovePos_ = true;
}

// A near-zero quaternion has no direction to normalize. Others need not be unit length: (2, 0, 0,
// 0) is stored as (1, 0, 0, 0).
void Rigidbody::MoveRotation(Quat q) {
  if (!std::isfinite(q.w) || !std::isfinite(q.x) || !std::isfinite(q.y) || !std::isfinite(q.z) ||
      glm::length(q) < 1e-6f) {
    Log::Warning("Rigidbody: ignored a rotation that is not a finite, non-zero quaternion");
    return;
  }
  sleepPending_ = false;
  moveRot_ = glm::normalize(q);
  hasMoveRot_ = true;
}

// A body without a record counts as awake, and a Sleep() request does not show here until Bullet
// deactivates the body.
bool Rigidbody::IsSleeping() const {
  return record_ && !record_->body->isActive();
}

void Rigidbody::WakeUp() {
  if (record_) record_->body->activate(true);
}

void Rigidbody::Sleep() {
  if (isKinematic_) return;
  sleepPending_ = true;
  // The pose is kept so that a later move by code can be told from lying still.
  sleepPos_ = transform().position();
  sleepRot_ = transform().rotation();
}

// Without a record the fields already hold the current values and must not be overwritten.
void Rigidbody::SaveState() {
  if (!record_) return;
  velocity_ = FromBt(record_->body->getLinearVelocity());
  angularVelocity_ = FromBt(record_->body->getAngularVelocity());
}

void Rigidbody::OnEnable() {
  // Already registered, so a second enable must not add the body again.
  if (world_) return;
  if (auto* w = engine().Get<PhysicsWorld>()) w->Register(this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Unregister(this);
}

}  // namespace tv
