#pragma once
// The engine: owns the scene objects, runs the frame loop, loads scenes by name and holds the
// services the subsystems register (physics world, renderer, input, audio...).
//
// One frame, in order:
//   1. Start for components that have not started
//   2. BeginFrame of every subsystem (input)
//   3. physics steps of 0.02 s as the elapsed time needs (at most Time::kMaxStepsPerFrame):
//        FixedUpdate of every component, then PhysicsStep of every subsystem (world step, contacts)
//   4. Start again (objects made during the steps), Update of every component, AfterUpdate
//   5. due timed calls and routines
//   6. Render, then the GUI pass (BeginGui, OnGUI of every component, EndGui), EndFrame
//   7. deferred destruction, then a requested scene load
// A frame always runs whole; whether it puts a new picture on the display is the renderer's
// call (Screen::presented), and waiting between frames is the driver's.
#include <bit>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/component_list.h"
#include "platform/core/game_object.h"
#include "platform/core/scheduler.h"
#include "platform/core/screen.h"
#include "platform/core/subsystem.h"
#include "platform/core/time.h"

namespace tv {

class Engine {
 public:
  using SceneBuilder = std::function<void(Engine&)>;

  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time& time() { return time_; }
  const Time& time() const { return time_; }
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }
  Scheduler& scheduler() { return scheduler_; }

  // Services, one per type (the physics world, the renderer, the input state...).
  template <class T>
  void Provide(T* service) { services_[std::type_index(typeid(T))] = service; }
  template <class T>
  T* Get() const {
    auto it = services_.find(std::type_index(typeid(T)));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second);
  }
  /// Subsystems take part in the frame loop in the order they are added; the engine owns them.
  void AddSubsystem(std::unique_ptr<Subsystem> s);
  template <class T>
  T* FindSubsystem() const {
    for (auto& s : subsystems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }

  // Scene objects.
  GameObject* CreateObject(const std::string& name, Transform* parent = nullptr);
  /// Copies a template object with its children and components at a pose (world space).
  GameObject* Instantiate(const GameObject* original, Vec3 position, Quat rotation, Transform* parent = nullptr);
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  /// Destroys the object (and its children) at the end of this frame, or `delay` seconds from now.
  void Destroy(GameObject* obj, float delay = 0);
  /// Removes one component at the end of the frame.
  void Destroy(Component* c);
  const std::vector<std::shared_ptr<GameObject>>& objects() const { return objects_; }
  GameObject* Find(const std::string& name) const;
  GameObject* FindWithTag(const std::string& tag) const;
  template <class T>
  T* FindComponent() const {
    for (auto& o : objects_)
      if (!o->destroyRequested())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents() const {
    std::vector<T*> out;
    for (auto& o : objects_)
      if (!o->destroyRequested())
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }

  // Templates: objects a scene keeps (usually inactive) to be copied by name, like banknotes.
  void RegisterTemplate(const std::string& name, GameObject* obj);
  /// The template of that name, or nullptr (also once its scene has gone).
  GameObject* FindTemplate(const std::string& name) const;

  // Layers by name (0 "Default", 5 "UI", ...).
  void SetLayerName(int layer, const std::string& name);
  /// Layer number of a name, -1 when unknown.
  int NameToLayer(const std::string& name) const;

  // Scenes.
  void RegisterScene(const std::string& name, SceneBuilder builder);
  bool HasScene(const std::string& name) const;
  /// Replaces every loaded object (except those kept across loads) by the named scene, at the end
  /// of the frame. An unknown name is logged and ignored.
  void LoadScene(const std::string& name);
  /// Runs the creation hook of components added since the last lifecycle point. Scene builders and
  /// Instantiate call it when their objects are complete, so fields are set before creation runs.
  void Awaken() { FlushAwake(); }
  /// Loads a scene right now (before the first frame).
  bool LoadSceneNow(const std::string& name);
  /// Holds a requested load while `ready(name)` answers false, asking again at the end of every
  /// frame; the scene in place runs on meanwhile. Empty (the default): a load happens at the end
  /// of the frame that asked. (The browser holds scenes whose assets are still being made, as its
  /// main thread must never wait for them.)
  void SetSceneLoadGate(std::function<bool(const std::string& name)> ready) { sceneLoadGate_ = std::move(ready); }
  const std::string& activeScene() const { return activeScene_; }
  /// How many scenes have been loaded since start (each load counts, the same scene again too).
  long scenesLoaded() const { return scenesLoaded_; }

  /// Ends the application after this frame.
  void Quit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  /// Runs one frame that took `realDt` seconds.
  void RunFrame(float realDt);
  /// Idle decorations come to rest `afterSeconds` of real time after the last input, easing to a
  /// stop over `easeSeconds` (Time::idleMotion); a negative `afterSeconds` keeps them moving (the
  /// default). A player's phone spends no battery on a picture nobody is looking at. From
  /// kIdleSlowAfter seconds after the input they move in kIdleSlowSteps steps a second, from
  /// kIdleSlowerAfter in kIdleSlowerSteps, until they rest (Time::idleStep).
  void SetIdleRest(float afterSeconds, float easeSeconds = 1.5f);
  static constexpr float kIdleSlowAfter = 1.0f;
  static constexpr float kIdleSlowSteps = 6.0f;
  static constexpr float kIdleSlowerAfter = 3.0f;
  static constexpr float kIdleSlowerSteps = 3.0f;
  /// Steps a second of the idle decorations this long after the last input (0: every frame).
  static float IdleStepsPerSecond(float secondsSinceInput);
  /// Real seconds until the idle decorations take their next step; a large number when they
  /// take none (at rest, or none slowed). A driver with nothing else to do waits this long.
  double SecondsToNextIdleStep() const;
  /// Someone used the game this frame (a touch, a key, a shake): the idle decorations move again.
  void NoteInput() { sinceInput_ = 0; }
  /// Real seconds since the last input (counted only while the idle rest is on).
  float secondsSinceInput() const { return sinceInput_; }

  /// Pause or resume notification to every component.
  void SetPaused(bool paused);
  bool paused() const { return paused_; }

  /// Calls fn for every started component that is active and enabled, in calling order. It walks
  /// the whole scene: per-frame work uses Registered<T>() or the hook lists instead.
  void ForEachActiveComponent(const std::function<void(Component&)>& fn);

  /// The list of live components of one kind that a subsystem walks every frame; components of
  /// that kind add and remove themselves (see ComponentList). `Key` names a list that holds
  /// several kinds (the animation system's animators and clip players).
  template <class T, class Key = T>
  ComponentList<T>& Registered() {
    auto& slot = registries_[std::type_index(typeid(Key))];
    if (!slot) slot = std::make_unique<ComponentList<T>>();
    return static_cast<ComponentList<T>&>(*slot);
  }

 private:
  friend class GameObject;
  friend class Component;
  void Register(const std::shared_ptr<GameObject>& obj);
  /// A new component joins the lists of the per-frame hooks it overrides; a destroyed one leaves.
  void Enlist(Component* c);
  void Unlist(Component* c);
  /// Calls one per-frame hook on every component that has it, in calling order.
  template <class F>
  void RunHook(ComponentHook hook, F&& fn) {
    hooks_[std::countr_zero(static_cast<unsigned>(hook))].ForEachActive(fn);
  }
  void StartPending();
  void RemoveDestroyed();
  void DoLoadScene(const std::string& name);
  GameObject* CloneTree(const GameObject* original, Transform* parent);

  Time time_;
  Screen screen_;
  Scheduler scheduler_;
  std::map<std::type_index, void*> services_;
  std::vector<std::unique_ptr<Subsystem>> subsystems_;
  std::vector<std::shared_ptr<GameObject>> objects_;
  ComponentList<Component> hooks_[kHookCount];
  std::map<std::type_index, std::unique_ptr<ComponentListBase>> registries_;
  uint64_t nextObjectSerial_ = 1;
  uint64_t nextComponentSerial_ = 1;
  std::vector<std::pair<Ref<GameObject>, double>> delayedDestroys_;
  std::vector<Ref<Component>> componentDestroys_;
  std::map<std::string, SceneBuilder> scenes_;
  std::map<std::string, Ref<GameObject>> templates_;
  std::string layerNames_[32];
  std::string activeScene_;
  long scenesLoaded_ = 0;
  std::string pendingScene_;
  std::function<bool(const std::string&)> sceneLoadGate_;
  bool hasPendingScene_ = false;
  bool quitRequested_ = false;
  bool paused_ = false;
  bool anyDestroyRequested_ = false;
  bool anyAwakePending_ = false;
  /// Something may have become ready to start (a new component, an object or component enabled).
  bool anyStartPending_ = false;
  void FlushAwake();
  double accumulator_ = 0;
  float restAfter_ = -1, restEase_ = 1.5f, sinceInput_ = 0;
  float sinceIdleStep_ = 0;  // real seconds since the idle decorations' last step
};

}  // namespace tv
