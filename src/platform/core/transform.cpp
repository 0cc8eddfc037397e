/*
 * Derives world poses from local ones by walking up the parent chain, and turns world values back
 * into local ones when they are set. Matrices are cached against one change counter shared by all
 * transforms, so a setter has to finish by calling Changed() or readers get stale results.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace tv {

Mat4 Transform::localToWorld() const {
  // The counter starts at 1 and the stamps at 0, so the first call computes.
  if (worldAt_ == changes_) return world_;
  Mat4 m = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
           glm::scale(Mat4(1), localScale_);
  world_ = parent_ ? parent_->localToWorld() * m : m;
  worldAt_ = changes_;
  return world_;
}

const Mat4& Transform::worldToLocal() const {
  if (inverseAt_ != changes_) {
    inverse_ = glm::inverse(localToWorld());
    inverseAt_ = changes_;
  }
  return inverse_;
}

Vec3 Transform::position() const {
  return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
  return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

Vec3 Transform::lossyScale() const {
  return parent_ ? parent_->lossyScale() * localScale_ : localScale_;
}

void Transform::SetPosition(Vec3 p) {
  localPosition_ = parent_ ? parent_->InverseTransformPoint(p) : p;
  Changed();
}

void Transform::SetRotation(Quat q) {
  // The parent's turn is taken off first: under a parent turned 90 degrees about Y, a world turn
  // of 90 about Y is stored as no turn.
  localRotation_ = glm::normalize(parent_ ? glm::inverse(parent_->rotation()) * q : q);
  Changed();
}

Vec3 Transform::TransformPoint(Vec3 local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  return Vec3(worldToLocal() * Vec4(world, 1));
}

void Transform::Rotate(Vec3 axis, float degrees, bool worldSpace) {
  const Quat r = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (worldSpace)
    SetRotation(r * rotation());
  else
    localRotation_ = glm::normalize(localRotation_ * r);
  Changed();
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == this) return;
  ++GameObject::treeVersion_;
  // Read before parent_ changes, because both values come through the old parent chain.
  const Vec3 wp = position();
  const Quat wr = rotation();
  if (parent_) {
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
  }
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  Changed();
  owner_->RefreshHierarchy();
  if (worldPositionStays) {
    // Only position and rotation are restored; localScale_ stays, so the world scale follows the
    // new parent.
    SetPosition(wp);
    SetRotation(wr);
  }
}

Transform* Transform::Find(const std::string& name) const {
  for (Transform* c : children_)
    if (c->gameObject()->name() == name) return c;
  return nullptr;
}

}  // namespace tv
