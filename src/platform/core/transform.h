#pragma once
// Position, rotation and scale of a scene object, local to its parent, and the parent-child tree.
//
// The world matrix and its inverse are kept once worked out, until any transform anywhere
// changes (a local value or a parent): between changes the renderer, the physics and the UI ask
// for the same objects' matrices many times, and each answer used to multiply its way up the whole
// parent chain.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tv {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}

  GameObject* gameObject() const { return owner_; }

  // Local values, relative to the parent.
  Vec3 localPosition() const { return localPosition_; }
  Quat localRotation() const { return localRotation_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  void SetLocalRotation(Quat q) {
    localRotation_ = glm::normalize(q);
    Changed();
  }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }
  Vec3 localEulerAngles() const { return QuatToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 degrees) {
    localRotation_ = EulerToQuat(degrees);
    Changed();
  }

  // World values.
  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  Vec3 eulerAngles() const { return QuatToEuler(rotation()); }
  void SetEulerAngles(Vec3 degrees) { SetRotation(EulerToQuat(degrees)); }

  /// Local-to-world matrix (translation * rotation * scale up the parent chain).
  Mat4 localToWorld() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }
  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  void Rotate(Vec3 axis, float degrees, bool worldSpace = true);

  // Tree.
  Transform* parent() const { return parent_; }
  /// Re-parents; with worldPositionStays the world pose is kept, otherwise the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(static_cast<size_t>(i)); }
  const std::vector<Transform*>& children() const { return children_; }
  /// Direct child with this name, or nullptr.
  Transform* Find(const std::string& name) const;

 private:
  friend class GameObject;
  friend class Engine;
  /// Called after every change of a local value or of the tree: every kept matrix is stale.
  static void Changed() { ++changes_; }
  const Mat4& worldToLocal() const;

  static inline uint64_t changes_ = 1;  // counts changes of any transform
  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
  // The world matrix and its inverse as last worked out, and the change count they were worked
  // out at (0: never).
  mutable Mat4 world_{1};
  mutable Mat4 inverse_{1};
  mutable uint64_t worldAt_ = 0;
  mutable uint64_t inverseAt_ = 0;
};

}  // namespace tv
