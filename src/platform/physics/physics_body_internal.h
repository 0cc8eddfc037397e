#pragma once
// Inside the physics library only: the Bullet object behind a rigid body or a static collider,
// and conversions between our maths types and Bullet's.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "platform/core/math.h"

namespace tv {

class Collider;
class Rigidbody;

inline btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 FromBt(const btVector3& v) { return Vec3(v.x(), v.y(), v.z()); }
inline btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat FromBt(const btQuaternion& q) { return Quat(q.w(), q.x(), q.y(), q.z()); }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

/// A collider's built shape, and whatever the shape points into (a mesh's triangles), which must
/// outlive it.
struct ColliderShape {
  std::shared_ptr<void> keepAlive;  // before shape: destroyed after it
  std::unique_ptr<btCollisionShape> shape;

  static std::unique_ptr<ColliderShape> Of(std::unique_ptr<btCollisionShape> shape,
                                           std::shared_ptr<void> keepAlive = {}) {
    auto built = std::make_unique<ColliderShape>();
    built->keepAlive = std::move(keepAlive);
    built->shape = std::move(shape);
    return built;
  }
  btCollisionShape* get() const { return shape.get(); }
};

/// The Bullet object for one rigid body (with all its colliders) or one static collider.
struct BodyRecord {
  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCollisionShape> ownShape;  // compound or empty shape, when the record made one
  Rigidbody* rigidbody = nullptr;              // null: a static collider
  std::vector<Collider*> colliders;            // compound children in order (or the single shape)
  bool compound = false;
  /// Bullet's body frame in the owner object's frame: offset (scaled units), no rotation.
  Vec3 offset{0, 0, 0};
  /// The owner object's world pose as last pushed or written back.
  Vec3 lastPos{0, 0, 0};
  Quat lastRot{1, 0, 0, 0};
  /// Smallest half extent of the shape, world units (for continuous collision).
  float minHalfExtent = 0;
  /// A static collider's record: it was moved by code before the last step (Bullet worked out
  /// its velocity from that motion during the step).
  bool movedLastStep = false;

  /// The collider that a contact point or ray hit names by child index.
  Collider* ColliderAt(int childIndex) const {
    if (colliders.empty()) return nullptr;
    if (compound && childIndex >= 0 && childIndex < static_cast<int>(colliders.size()))
      return colliders[static_cast<size_t>(childIndex)];
    return colliders[0];
  }
  /// Owner object pose -> Bullet body transform, and back.
  btTransform BodyTransform(Vec3 pos, Quat rot) const { return ToBt(pos + rot * offset, rot); }
  void ObjectPose(const btTransform& t, Vec3& pos, Quat& rot) const {
    rot = FromBt(t.getRotation());
    pos = FromBt(t.getOrigin()) - rot * offset;
  }
};

/// Smallest half extent of a shape's local bounding box.
float MinHalfExtent(const btCollisionShape& shape);
/// Largest half extent of a shape's local bounding box.
float MaxHalfExtent(const btCollisionShape& shape);

}  // namespace tv
