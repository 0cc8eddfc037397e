/*
 * Keeps the scene's objects and drives them through frames, from creation and copying to start,
 * hooks, destruction and scene loads. Requests mostly just set flags or queue entries:
 * CreateObject and Destroy(GameObject*) return at once, and FlushAwake, StartPending and
 * RemoveDestroyed do the work at fixed points of RunFrame. Those flags let the three passes return
 * early when nothing is pending. Hooks run from lists that Enlist and Unlist maintain, ordered by
 * the serials given out here. Awake has to precede Start, and objects are freed at the end of the
 * frame so that raw pointers held during it stay usable.
 */
#include "platform/core/engine.h"

#include "platform/core/assert.h"

#include <algorithm>

#include "platform/core/log.h"

namespace tv {

Engine::Engine() {
  const char* defaults[] = {"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
  // Slots 6 to 31 stay empty, as does slot 3; NameToLayer refuses an empty name, so none of them
  // can be found by accident.
  for (int i = 0; i < 6; ++i) layerNames_[i] = defaults[i];
}

Engine::~Engine() {
  // Components see their OnDestroy; then everything goes, children before parents do not matter
  // because each object detaches itself.
  for (auto& o : objects_)
    for (auto& c : o->components_)
      if (c->awoken_ && !c->destroyed_) {
        c->destroyed_ = true;
        c->OnDestroy();
      }
  // Timed calls and routines go while their components still exist, and the subsystems go last, so
  // they are still there while the objects are being freed.
  scheduler_.Clear();
  objects_.clear();
  subsystems_.clear();
}

void Engine::AddSubsystem(std::unique_ptr<Subsystem> s) { subsystems_.push_back(std::move(s)); }

void Engine::Register(const std::shared_ptr<GameObject>& obj) {
  obj->serial_ = nextObjectSerial_++;
  objects_.push_back(obj);
}

// The serial must be set before the component joins a list, because ComponentList sorts on it when
// inserting. Bit i of the hook mask maps to hooks_[i], the same index RunHook derives: kHookOnGUI
// is 4, so both use slot 2.
void Engine::Enlist(Component* c) {
  c->serial_ = nextComponentSerial_++;
  const unsigned hooks = c->Hooks();
  for (unsigned i = 0; i < kHookCount; ++i)
    if (hooks & (1u << i)) hooks_[i].Add(c);
  c->Enroll(true);
}

void Engine::Unlist(Component* c) {
  const unsigned hooks = c->Hooks();
  for (unsigned i = 0; i < kHookCount; ++i)
    if (hooks & (1u << i)) hooks_[i].Remove(c);
  c->Enroll(false);
}

GameObject* Engine::CreateObject(const std::string& name, Transform* parent) {
  auto obj = std::make_shared<GameObject>(this, name);
  Register(obj);
  if (parent) obj->transform().SetParent(parent, false);
  return obj.get();
}

// Builds the copy without running any creation hook; the callers run FlushAwake once the whole
// tree stands, so an Awake can already see its children. Components already destroyed, and those
// whose Clone gives nullptr, are left out of the copy.
GameObject* Engine::CloneTree(const GameObject* original, Transform* parent) {
  GameObject* copy = CreateObject(original->name());
  copy->tag_ = original->tag_;
  copy->layer_ = original->layer_;
  copy->active_ = original->active_;
  copy->RefreshHierarchy();
  copy->transform().localPosition_ = original->transform().localPosition_;
  copy->transform().localRotation_ = original->transform().localRotation_;
  copy->transform().localScale_ = original->transform().localScale_;
  Transform::Changed();
  if (parent) copy->transform().SetParent(parent, false);
  for (auto& c : original->components_) {
    if (c->destroyed_) continue;
    if (auto cc = c->Clone()) copy->Attach(std::move(cc));
  }
  for (Transform* child : original->transform().children()) CloneTree(child->gameObject(), &copy->transform());
  return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = CloneTree(original, nullptr);
  // Parent first, pose second: the pose is in world space, so attaching afterwards with these
  // arguments would shift it. Both come before FlushAwake, so Awake sees the final place.
  copy->transform().SetParent(parent, false);
  copy->transform().SetPosition(position);
  copy->transform().SetRotation(rotation);
  FlushAwake();
  return copy;
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent) {
  if (!original) return nullptr;
  GameObject* copy = CloneTree(original, parent);
  FlushAwake();
  return copy;
}

namespace {
void MarkTree(GameObject* obj, std::vector<GameObject*>& out) {
  out.push_back(obj);
  for (Transform* c : obj->transform().children()) MarkTree(c->gameObject(), out);
}
}  // namespace

void Engine::Destroy(GameObject* obj, float delay) {
  if (!TV_ASSERT(obj != nullptr, "Destroy of no object")) return;
  if (!TV_ASSERT(!obj->destroyRequested_, "object \"" + obj->name() + "\" destroyed twice")) return;
  if (delay > 0) {
    // A delayed request marks nothing yet: at time 10 with a delay of 2 the object lives on
    // normally until RunFrame finds time 12 reached. The Ref lets that check notice an object that
    // has gone in the meantime.
    delayedDestroys_.emplace_back(obj->ref(), time_.time + delay);
    return;
  }
  std::vector<GameObject*> tree;
  MarkTree(obj, tree);
  // Children carry the mark too, so lookups and hook calls skip the whole tree for the rest of the
  // frame.
  for (GameObject* o : tree) o->destroyRequested_ = true;
  anyDestroyRequested_ = true;
}

void Engine::Destroy(Component* c) {
  if (!TV_ASSERT(c != nullptr, "Destroy of no component")) return;
  if (!TV_ASSERT(!c->destroyed_, "a component of \"" + c->gameObject()->name() + "\" destroyed twice")) return;
  // OnDestroy is called from here, not at removal; destroyed_ is what keeps RemoveDestroyed and
  // the destructor from calling it again.
  componentDestroys_.push_back(c->ref<Component>());
  // It stops receiving calls at once and is no longer found; removal follows at the end of the frame.
  c->destroyed_ = true;
  Unlist(c);
  if (c->awoken_) c->OnDestroy();
  anyDestroyRequested_ = true;
}

GameObject* Engine::Find(const std::string& name) const {
  for (auto& o : objects_)
    if (!o->destroyRequested_ && o->name() == name && o->activeInHierarchy()) return o.get();
  return nullptr;
}

GameObject* Engine::FindWithTag(const std::string& tag) const {
  for (auto& o : objects_)
    if (!o->destroyRequested_ && o->tag() == tag && o->activeInHierarchy()) return o.get();
  return nullptr;
}

void Engine::RegisterTemplate(const std::string& name, GameObject* obj) {
  if (obj) templates_[name] = obj->ref();
}

GameObject* Engine::FindTemplate(const std::string& name) const {
  auto it = templates_.find(name);
  if (it == templates_.end()) return nullptr;
  GameObject* g = it->second.get();
  return g && !g->destroyRequested() ? g : nullptr;
}

// The mask keeps the index within the 32 slots by wrapping: layer 33 renames layer 1.
void Engine::SetLayerName(int layer, const std::string& name) { layerNames_[layer & 31] = name; }

int Engine::NameToLayer(const std::string& name) const {
  if (name.empty()) return -1;
  for (int i = 0; i < 32; ++i)
    if (layerNames_[i] == name) return i;
  return -1;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { scenes_[name] = std::move(builder); }
bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void Engine::LoadScene(const std::string& name) {
  if (!TV_ASSERT(HasScene(name), "no scene named \"" + name + "\" to load")) return;
  // A second request before the load happens replaces the first.
  pendingScene_ = name;
  hasPendingScene_ = true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  if (!TV_ASSERT(HasScene(name), "no scene named \"" + name + "\" to load")) return false;
  DoLoadScene(name);
  return true;
}

void Engine::DoLoadScene(const std::string& name) {
  // Everything goes except objects kept across loads (with their children).
  for (auto& o : objects_) {
    bool keep = false;
    // Walking up the parents lets one kept ancestor save everything below it.
    for (const Transform* t = &o->transform(); t; t = t->parent())
      if (t->gameObject()->dontDestroyOnLoad_) keep = true;
    if (!keep) o->destroyRequested_ = true;
  }
  anyDestroyRequested_ = true;
  RemoveDestroyed();
  // Name and counter change before the builder runs, so code called by it already sees the new
  // scene.
  activeScene_ = name;
  ++scenesLoaded_;
  scenes_[name](*this);
  FlushAwake();
  Log::Trace("scene loaded " + name);
}

void Engine::FlushAwake() {
  if (!anyAwakePending_) return;
  anyAwakePending_ = false;
  // Both loops go by index and read the size afresh, since an Awake may add objects or components
  // and so move the vectors' storage.
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* obj = objects_[i].get();
    for (size_t j = 0; j < obj->components_.size(); ++j) {
      Component* c = obj->components_[j].get();
      if (c->awoken_ || c->destroyed_) continue;
      // Set before the call: an Awake that instantiates something enters FlushAwake again, and
      // this component must not be awakened twice. Awake does not depend on the object being
      // active; OnEnable does.
      c->awoken_ = true;
      c->Awake();
      if (c->isActiveAndEnabled()) c->OnEnable();
    }
  }
}

void Engine::StartPending() {
  FlushAwake();
  if (!anyStartPending_) return;
  anyStartPending_ = false;
  for (size_t i = 0; i < objects_.size(); ++i) {
    GameObject* obj = objects_[i].get();
    if (obj->destroyRequested_ || !obj->activeInHierarchy()) continue;
    for (size_t j = 0; j < obj->components_.size(); ++j) {
      Component* c = obj->components_[j].get();
      if (c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
      c->started_ = true;
      c->Start();
    }
  }
  // Wakes what the Start calls created without awakening it. Such components get their Start in a
  // later pass, while copies made by Instantiate are already awake and, being appended, can start
  // within the walk above.
  FlushAwake();
}

void Engine::ForEachActiveComponent(const std::function<void(Component&)>& fn) {
  // Objects and components are freed only at the end of a frame, so plain pointers stay valid.
  const size_t n = objects_.size();
  for (size_t i = 0; i < n; ++i) {
    GameObject* obj = objects_[i].get();
    if (obj->destroyRequested_ || !obj->activeInHierarchy()) continue;
    const size_t m = obj->components_.size();
    for (size_t j = 0; j < m && j < obj->components_.size(); ++j) {
      Component* c = obj->components_[j].get();
      if (c->started_ && c->isActiveAndEnabled()) fn(*c);
    }
  }
}

void Engine::RemoveDestroyed() {
  if (!anyDestroyRequested_) return;
  anyDestroyRequested_ = false;
  // Removed components first.
  for (auto& r : componentDestroys_) {
    Component* c = r.get();
    if (!c || !c->owner_) continue;
    auto& list = c->owner_->components_;
    // Pending calls and routines are dropped before the component leaves its owner, as they would
    // otherwise outlive it.
    scheduler_.CancelAll(c);
    scheduler_.StopRoutines(c);
    list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
  }
  componentDestroys_.clear();
  // Then whole objects: their components hear OnDestroy, then the objects leave the tree.
  std::vector<std::shared_ptr<GameObject>> doomed;
  for (auto& o : objects_)
    if (o->destroyRequested_) doomed.push_back(o);
  if (doomed.empty()) return;
  for (auto& o : doomed)
    for (auto& c : o->components_) {
      scheduler_.CancelAll(c.get());
      scheduler_.StopRoutines(c.get());
      // A component removed on its own earlier has already left the lists and heard OnDestroy.
      if (!c->destroyed_) {
        c->destroyed_ = true;
        Unlist(c.get());
        if (c->awoken_) c->OnDestroy();
      }
    }
  std::erase_if(objects_, [](auto& o) { return o->destroyRequested_; });
  // doomed still owns all these objects, so detaching works in whatever order parents and children
  // come.
  for (auto& o : doomed) o->transform().SetParent(nullptr, false);
  doomed.clear();  // last owners: the objects are freed here
}

void Engine::SetPaused(bool paused) {
  paused_ = paused;
  ForEachActiveComponent([&](Component& c) { c.OnApplicationPause(paused); });
}

void Engine::SetIdleRest(float afterSeconds, float easeSeconds) {
  restAfter_ = afterSeconds;
  // RunFrame divides by this, hence the lower bound.
  restEase_ = std::max(1e-3f, easeSeconds);
  sinceInput_ = 0;
  sinceIdleStep_ = 0;
  time_.idleMotion = 1;
  time_.idleStep = true;
}

double Engine::SecondsToNextIdleStep() const {
  const float rate = IdleStepsPerSecond(sinceInput_);
  if (restAfter_ < 0 || time_.idleMotion <= 0 || rate <= 0) return 1e30;
  // For example, 2 s after the input the rate is 6, a period of 0.167 s; with 0.1 s gone since the
  // last step, 0.067 s remain.
  return std::max(0.0, 1.0 / rate - sinceIdleStep_);
}

float Engine::IdleStepsPerSecond(float secondsSinceInput) {
  if (secondsSinceInput < kIdleSlowAfter) return 0;
  return secondsSinceInput < kIdleSlowerAfter ? kIdleSlowSteps : kIdleSlowerSteps;
}

void Engine::RunFrame(float realDt) {
  const float dt = std::max(0.0f, realDt) * time_.timeScale;
  time_.unscaledDeltaTime = realDt;

  StartPending();
  for (auto& s : subsystems_) s->BeginFrame(*this);
  if (restAfter_ >= 0) {  // after the input is read: a touch this frame moves the decorations now
    sinceInput_ += std::max(0.0f, realDt);
    const bool wasMoving = time_.idleMotion > 0;
    // With a rest after 10 s and an ease of 1.5 s, motion is 1 up to 10 s, 0.5 at 10.75 s and 0
    // from 11.5 s.
    time_.idleMotion = std::clamp(1 - (sinceInput_ - restAfter_) / restEase_, 0.0f, 1.0f);
    // Slowed, a step is due once its period has passed (less a quarter of a 60 Hz frame, so a
    // frame that comes a little early still takes it); the step that brings them to rest is
    // always taken.
    sinceIdleStep_ += std::max(0.0f, realDt);
    const float rate = IdleStepsPerSecond(sinceInput_);
    time_.idleStep = rate <= 0 || sinceIdleStep_ + 0.004f >= 1 / rate ||
                     (wasMoving && time_.idleMotion <= 0);
    if (time_.idleStep) sinceIdleStep_ = 0;
  }

  // Physics steps as the elapsed time needs; a slow frame runs at most kMaxStepsPerFrame of them.
  accumulator_ += dt;
  int steps = 0;
  const double step = time_.fixedDeltaTime;
  // The tiny margin takes a step that rounding left just short. A dt of 0.05 with an empty
  // accumulator gives two steps of 0.02 and carries 0.01 into the next frame.
  while (accumulator_ + 1e-9 >= step && steps < Time::kMaxStepsPerFrame) {
    accumulator_ -= step;
    ++steps;
    time_.inFixedStep = true;
    // Code in FixedUpdate reads the step length as deltaTime; the frame's own value is set after
    // the loop.
    time_.deltaTime = time_.fixedDeltaTime;
    RunHook(kHookFixedUpdate, [](Component& c) { c.FixedUpdate(); });
    for (auto& s : subsystems_) s->PhysicsStep(*this, time_.fixedDeltaTime);
    time_.fixedTime += time_.fixedDeltaTime;
    ++time_.fixedStepCount;
    time_.inFixedStep = false;
  }
  if (steps == Time::kMaxStepsPerFrame && accumulator_ > step) accumulator_ = 0;  // drop the backlog

  time_.deltaTime = dt;
  time_.time += dt;
  StartPending();
  RunHook(kHookUpdate, [](Component& c) { c.Update(); });
  for (auto& s : subsystems_) s->AfterUpdate(*this);

  // Delayed destruction that has come due, then timed calls and routines.
  for (auto& [obj, at] : delayedDestroys_)
    if (at <= time_.time + 1e-6 && obj && !obj->destroyRequested_) Destroy(obj.get());
  // Also drops entries whose object has gone or was destroyed by another call, so they never reach
  // Destroy a second time.
  std::erase_if(delayedDestroys_, [&](auto& d) { return !d.first || d.first->destroyRequested_; });
  scheduler_.Run(time_.time, dt);

  for (auto& s : subsystems_) s->Render(*this);
  for (auto& s : subsystems_) s->BeginGui(*this);
  RunHook(kHookOnGUI, [](Component& c) { c.OnGUI(); });
  for (auto& s : subsystems_) s->EndGui(*this);
  for (auto& s : subsystems_) s->EndFrame(*this);

  RemoveDestroyed();
  if (hasPendingScene_ && (!sceneLoadGate_ || sceneLoadGate_(pendingScene_))) {
    // Cleared before loading, so a LoadScene made by the builder stands as a new request. While
    // the gate refuses, the flag stays up and the question is repeated next frame.
    hasPendingScene_ = false;
    DoLoadScene(pendingScene_);
  }
  ++time_.frameCount;
}

}  // namespace tv
