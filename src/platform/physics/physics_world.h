#pragma once
// The rigid-body world (Bullet underneath) as a subsystem of the frame loop.
//
// Each physics step, after every component's FixedUpdate:
//   1. structure: bodies and colliders added, removed, enabled or resized since the last step
//      get their Bullet objects rebuilt; colliders find the rigid body they belong to
//   2. poses: transforms that game code changed are pushed into the world (teleports of
//      dynamic bodies, targets of kinematic ones and of static colliders); drag and gravity
//   3. one Bullet step of exactly `dt` (no sub-steps, no interpolation)
//   4. dynamic bodies write their poses back into their transforms
//   5. contacts: manifold pairs touching now are compared with the last step's pairs, and
//      collision begin (new pair) or stay (old pair) goes to both parties, ordered by the
//      colliders' registration order, so a run is repeatable
//
// Components find the world through engine.Get<PhysicsWorld>(); a scene without one has no
// physics and its rigid bodies and colliders stay inert.
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/ray.h"
#include "platform/core/subsystem.h"

namespace tv {

class Collider;
class Engine;
class GameObject;
class Rigidbody;
struct BodyRecord;
struct BulletParts;  // Bullet's world and its helpers, known only inside the physics library

struct RaycastHit {
  Collider* collider = nullptr;          ///< the collider hit
  GameObject* colliderObject = nullptr;  ///< the collider's own object
  Rigidbody* rigidbody = nullptr;        ///< the rigid body the collider belongs to, if any
  GameObject* rigidbodyObject = nullptr; ///< the rigid body's object if any, else the collider's
  Vec3 point{0, 0, 0};                   ///< world point of the hit
  Vec3 normal{0, 0, 0};                  ///< surface normal there, facing the ray's origin side
  float distance = 0;                    ///< from the origin, world units
};

/// Every layer.
inline constexpr int kAllLayers = ~0;

class PhysicsWorld : public Subsystem {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  void SetGravity(Vec3 g);
  Vec3 gravity() const { return gravity_; }

  /// Nearest hit within `maxDistance` (infinity allowed) among colliders whose object is active
  /// and whose layer is in `layerMask` (bit n for layer n). False, and `hit` untouched, if none.
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, int layerMask, RaycastHit& hit);
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = std::numeric_limits<float>::infinity(),
               int layerMask = kAllLayers) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask, hit);
  }

  /// Advances the world by one step (the engine calls this; tests may too).
  void PhysicsStep(Engine& engine, float dt) override;

  /// Bodies and static colliders currently simulated (for tests and the state dump).
  int bodyCount() const;
  int staticColliderCount() const;

  // Used by Rigidbody and Collider.
  void Register(Rigidbody* rb);
  void Unregister(Rigidbody* rb);
  void Register(Collider* c);
  void Unregister(Collider* c);
  void MarkDirty() { structureDirty_ = true; }
  /// A collider's friction or bounciness changed: its Bullet object takes the new surface at once
  /// (no shape is built anew; contacts made from now on use it).
  void SurfaceChanged(Collider* c);

 private:
  void SyncStructure();
  void SyncPoses();
  void RebuildBody(Rigidbody* rb);
  void DropRecord(BodyRecord* rec);
  void WriteBack();
  void DeliverContacts();
  Rigidbody* FindAttachedBody(const Collider* c) const;

  std::unique_ptr<BulletParts> bt_;
  Vec3 gravity_;
  Vec3 appliedGravity_;
  bool structureDirty_ = false;
  uint64_t nextId_ = 1;
  std::vector<Rigidbody*> bodies_;     // registration order
  std::vector<Collider*> colliders_;   // registration order
  std::vector<std::unique_ptr<BodyRecord>> records_;
  // Touching pairs of the last step, by collider serial numbers (smaller first), sorted; and the
  // step's pairs as they are worked out (kept between steps so a step allocates nothing).
  using PairKey = std::pair<uint64_t, uint64_t>;
  struct TouchingPair {
    PairKey key;
    Collider* a;
    Collider* b;
  };
  std::vector<PairKey> touching_;
  std::vector<PairKey> touchingBefore_;
  std::vector<TouchingPair> touchingNow_;
};

/// Adds a physics world to the engine and offers it to components; returns it.
PhysicsWorld* InstallPhysics(Engine& engine);

}  // namespace tv
