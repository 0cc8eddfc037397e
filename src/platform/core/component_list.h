#pragma once
// A list of live components kept in the engine's calling order (their object's creation order,
// then the order they were attached), so a subsystem that works on one kind of component
// (animators, text meshes...) walks just those instead of searching the scene every frame.
//
// Components join when they are attached to an object (Component::Enroll) and leave when they
// are destroyed; whether one is active and enabled is checked as the list is walked. Adding or removing while the list is
// being walked is safe: additions join after the walk, removals leave a gap that is closed then.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace tv {

class ComponentListBase {
 public:
  virtual ~ComponentListBase() = default;
};

template <class T>
class ComponentList : public ComponentListBase {
 public:
  void Add(T* c) {
    if (!c) return;
    if (walking_ > 0) {
      pending_.push_back(c);
      return;
    }
    Insert(c);
  }

  void Remove(T* c) {
    std::erase(pending_, c);
    auto it = std::find(items_.begin(), items_.end(), c);
    if (it == items_.end()) return;
    if (walking_ > 0) {
      *it = nullptr;
      holes_ = true;
    } else {
      items_.erase(it);
    }
  }

  /// Calls fn for every listed component that is active, enabled and started, on an object that
  /// is not being destroyed.
  template <class F>
  void ForEachActive(F&& fn) {
    ++walking_;
    for (size_t i = 0; i < items_.size(); ++i) {
      T* c = items_[i];
      if (c && c->started() && c->isActiveAndEnabled() && !c->gameObject()->destroyRequested()) fn(*c);
    }
    if (--walking_ == 0) Settle();
  }

  /// Calls fn for every listed component, whatever its state.
  template <class F>
  void ForEachListed(F&& fn) {
    ++walking_;
    for (size_t i = 0; i < items_.size(); ++i)
      if (T* c = items_[i]) fn(*c);
    if (--walking_ == 0) Settle();
  }

  size_t size() const { return items_.size() + pending_.size(); }

 private:
  static bool Before(const Component* a, const Component* b) {
    const uint64_t oa = a->gameObject() ? a->gameObject()->serial() : 0;
    const uint64_t ob = b->gameObject() ? b->gameObject()->serial() : 0;
    return oa != ob ? oa < ob : a->serial() < b->serial();
  }
  void Insert(T* c) {
    if (std::find(items_.begin(), items_.end(), c) != items_.end()) return;
    items_.insert(std::upper_bound(items_.begin(), items_.end(), c, Before), c);
  }
  void Settle() {
    if (holes_) std::erase(items_, nullptr);
    holes_ = false;
    std::vector<T*> add;
    add.swap(pending_);
    for (T* c : add) Insert(c);
  }

  std::vector<T*> items_;
  std::vector<T*> pending_;
  int walking_ = 0;
  bool holes_ = false;
};

}  // namespace tv
