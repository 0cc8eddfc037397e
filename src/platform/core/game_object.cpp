/*
 * Keeps a cached active-in-hierarchy flag for each object in step with its own flag and its
 * parents, and delivers enable, disable and collision hooks by it. SetActive records the subtree's
 * states, changes the flag, refreshes from the top down, then calls hooks only where the result
 * differs. Attach links a component to its owner and engine and raises the engine's pending flags.
 */
#include "platform/core/game_object.h"

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace tv {

GameObject::GameObject(Engine* engine, std::string name)
    : engine_(engine), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() {
  ++treeVersion_;
  // Children are destroyed with their parent; detach whatever is left so no pointer dangles.
  if (transform_.parent_) {
    auto& sib = transform_.parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), &transform_), sib.end());
  }
  for (Transform* c : transform_.children_) {
    // The link is cleared first so that RefreshHierarchy treats the child as a root instead of
    // reading this dying object's flag.
    c->parent_ = nullptr;
    c->gameObject()->RefreshHierarchy();
  }
  Transform::Changed();
}

void GameObject::RefreshHierarchy() {
  const Transform* p = transform_.parent();
  activeInHierarchy_ = active_ && (!p || p->gameObject()->activeInHierarchy_);
  for (Transform* c : transform_.children_) c->gameObject()->RefreshHierarchy();
}

namespace {
void CollectStates(GameObject* o, std::vector<std::pair<GameObject*, bool>>& out) {
  out.emplace_back(o, o->activeInHierarchy());
  for (Transform* c : o->transform().children()) CollectStates(c->gameObject(), out);
}
}  // namespace

const char* GameObject::TypeNameOf(const Component* c) { return c->TypeName(); }

void GameObject::SetActive(bool active) {
  if (active_ == active) return;
  std::vector<std::pair<GameObject*, bool>> before;
  // Must come before the flag changes: a child activated under an inactive parent is false before
  // and after, so it gets no hook.
  CollectStates(this, before);
  active_ = active;
  RefreshHierarchy();
  if (active) engine_->anyStartPending_ = true;
  for (auto& [obj, was] : before) {
    const bool now = obj->activeInHierarchy();
    if (now == was) continue;
    // The size is read again on each pass because a hook may attach components and reallocate the
    // vector.
    for (size_t i = 0; i < obj->components_.size(); ++i) {
      Component* c = obj->components_[i].get();
      if (c->destroyed_ || !c->enabled_ || !c->awoken_) continue;
      if (now)
        c->OnEnable();
      else
        c->OnDisable();
    }
  }
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  // Enlist takes the raw pointer before the move below leaves c empty.
  engine_->Enlist(c.get());
  components_.push_back(std::move(c));
  engine_->anyAwakePending_ = true;
  engine_->anyStartPending_ = true;
}

bool GameObject::IsRemoved(const Component* c) const { return c->destroyed_; }

GameObject* GameObject::FindChild(const std::string& name) const {
  for (Transform* c : transform_.children()) {
    // Each child's subtree is searched before its next sibling, so a deeper match under an earlier
    // child wins over a later direct child.
    if (c->gameObject()->name() == name) return c->gameObject();
    if (c->childCount() > 0)
      if (GameObject* g = c->gameObject()->FindChild(name)) return g;
  }
  return nullptr;
}

void GameObject::SendCollisionEnter(const Collision& col) {
  if (!activeInHierarchy() || destroyRequested_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isActiveAndEnabled() && c->started_) c->OnCollisionEnter(col);
  }
}

void GameObject::SendCollisionStay(const Collision& col) {
  if (!activeInHierarchy() || destroyRequested_) return;
  for (size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->isActiveAndEnabled() && c->started_) c->OnCollisionStay(col);
  }
}

}  // namespace tv
