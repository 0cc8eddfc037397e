#pragma once
// Colliders: the shapes that take part in contacts and ray casts.
//
// A collider whose object (or a parent) carries a Rigidbody is part of that body and moves with
// it; when several colliders share one body they form a compound. A collider with no rigid body
// above it is static: it follows its object's transform every step (moving it pushes dynamic
// bodies the way an animated prop does). MeshCollider is always static, even under a rigid body
// (then it follows the body's object one step behind and adds nothing to the body's dynamics).
//
// Sizes are in the object's local units and are multiplied by its world scale.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

class PhysicsWorld;
class Rigidbody;
struct BodyRecord;
struct ColliderShape;  // the built shape, known only inside the physics library

/// A plain triangle list for MeshCollider: three indices per triangle.
struct TriangleMesh {
  std::vector<Vec3> vertices;
  std::vector<uint32_t> indices;
};

class Collider : public Component {
 public:
  Collider();
  Collider(const Collider& other);
  ~Collider() override;

  /// Centre of the shape in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 c);
  /// Surface friction (0 none, 1 strong) and bounciness (0 dead, 1 fully elastic).
  float friction() const { return friction_; }
  void SetFriction(float f);
  float bounciness() const { return bounciness_; }
  void SetBounciness(float b);
  /// Resistance to rolling and to turning in place on what it touches (0 none): a coin running
  /// on its edge rolls to a stop, a disc spinning flat slows down. Combined with the other
  /// surface's friction.
  float rollingFriction() const { return rollingFriction_; }
  void SetRollingFriction(float f);

  /// The rigid body this collider belongs to (on its object or a parent), or nullptr when static.
  Rigidbody* attachedRigidbody() const;
  /// The object that owns this collider in contacts and hits: the rigid body's object if any.
  GameObject* ownerObject() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  /// Builds the shape for a world scale; nullptr when the shape is empty or invalid.
  virtual std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) = 0;
  /// Concave shapes cannot be part of a moving body.
  virtual bool concave() const { return false; }
  /// Call after a change of size: the world rebuilds the shape before its next step.
  void MarkShapeDirty();

 private:
  friend class PhysicsWorld;
  friend struct BodyRecord;
  PhysicsWorld* world_ = nullptr;     // set while registered
  uint64_t id_ = 0;                   // registration serial number, fixes contact order
  Rigidbody* attached_ = nullptr;     // rigid body it reports as its owner
  BodyRecord* record_ = nullptr;      // Bullet object that carries its shape
  std::unique_ptr<ColliderShape> shape_;  // null until built, or when the shape is empty
  Vec3 builtScale_{0, 0, 0};
  bool shapeDirty_ = true;
  Vec3 center_{0, 0, 0};
  float friction_;
  float bounciness_;
  float rollingFriction_ = 0;
};

/// Box of `size` (full edge lengths) around `center`.
class BoxCollider : public Collider {
  TV_COMPONENT(BoxCollider)
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0)) : size_(size) { SetCenter(center); }
  Vec3 size() const { return size_; }
  void SetSize(Vec3 s);

 protected:
  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
  TV_COMPONENT(SphereCollider)
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, Vec3 center = Vec3(0)) : radius_(radius) { SetCenter(center); }
  float radius() const { return radius_; }
  void SetRadius(float r);

 protected:
  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) override;

 private:
  float radius_ = 0.5f;
};

/// Upright cylinder (axis along the object's local Y): `radius`, full `height`, around `center`.
class CylinderCollider : public Collider {
  TV_COMPONENT(CylinderCollider)
 public:
  CylinderCollider() = default;
  CylinderCollider(float radius, float height, Vec3 center = Vec3(0)) : radius_(radius), height_(height) {
    SetCenter(center);
  }
  float radius() const { return radius_; }
  float height() const { return height_; }
  void SetRadius(float r);
  void SetHeight(float h);

 protected:
  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) override;

 private:
  float radius_ = 0.5f;
  float height_ = 1.0f;
};

/// Concave triangle mesh, static only (plate, bowl shell). Both faces of a triangle collide.
class MeshCollider : public Collider {
  TV_COMPONENT(MeshCollider)
 public:
  MeshCollider() = default;
  explicit MeshCollider(std::shared_ptr<const TriangleMesh> mesh) : mesh_(std::move(mesh)) {}
  const std::shared_ptr<const TriangleMesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<const TriangleMesh> mesh);

 protected:
  std::unique_ptr<ColliderShape> BuildShape(Vec3 scale) override;
  bool concave() const override { return true; }

 private:
  std::shared_ptr<const TriangleMesh> mesh_;
};

}  // namespace tv
