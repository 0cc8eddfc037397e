#pragma once
// Behaviour attached to a scene object. The engine calls the hooks below at fixed moments:
//   Awake            when the component is created
//   Start            once, before its first frame (and only once the object is active)
//   FixedUpdate      every physics step (0.02 s), before the world steps
//   Update           every frame
//   OnGUI            every GUI pass, after the 3D render
//   OnCollisionEnter / OnCollisionStay   contacts of this object's colliders
//   OnApplicationPause  the application was paused (true) or resumed (false)
//   OnDestroy        just before the component is removed
// An object that is not active in the hierarchy, or a disabled component, receives none of them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/ref.h"
#include "platform/core/routine.h"

namespace tv {

class Engine;
class GameObject;
class Transform;
class Collider;
class Rigidbody;

/// What a collision notification tells about the other party.
struct Collision {
  Collider* collider = nullptr;       ///< the other party's collider
  GameObject* gameObject = nullptr;   ///< the other party's object (its rigid body's object if any)
  Rigidbody* rigidbody = nullptr;     ///< the other party's rigid body, if any
  Collider* thisCollider = nullptr;   ///< our own collider in the contact
  const std::string& tag() const;     ///< tag of the other party's object
};

/// The per-frame hooks a component type overrides; the engine calls only those (see HookBits).
enum ComponentHook : unsigned {
  kHookFixedUpdate = 1u << 0,
  kHookUpdate = 1u << 1,
  kHookOnGUI = 1u << 2,
  kHookCount = 3,
  kAllHooks = (1u << kHookCount) - 1,
};

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  /// A copy (for copying template objects) keeps the field values but none of the engine state.
  Component(const Component& other) : std::enable_shared_from_this<Component>(), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// Class name for trace lines ("GameMain").
  virtual const char* TypeName() const = 0;
  /// A fresh copy of this component for a copied object; nullptr if it cannot be copied.
  virtual std::shared_ptr<Component> Clone() const = 0;

  virtual void Awake() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void OnGUI() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionStay(const Collision&) {}
  virtual void OnApplicationPause(bool paused) {}
  virtual void OnDestroy() {}
  /// The object became active (or inactive) in the hierarchy, or the component was enabled.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  /// Adds this component's part of the state dump (--dump-state) to `out`.
  virtual void DumpState(nlohmann::json& out) const {}
  /// Joins (true, when attached to an object) or leaves (false, when destroyed) the engine's
  /// lists its kind keeps (Engine::Registered); a kind with such a list overrides this.
  virtual void Enroll(bool joining) {}
  /// The hooks of ComponentHook this type overrides (TV_COMPONENT works it out); every one when unknown.
  virtual unsigned Hooks() const { return kAllHooks; }

  GameObject* gameObject() const { return owner_; }
  Transform& transform() const;
  Engine& engine() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool e);
  /// Enabled and on an object active in the hierarchy.
  bool isActiveAndEnabled() const;
  bool started() const { return started_; }
  bool destroyed() const { return destroyed_; }
  /// Order of attachment within the engine: with its object's serial it fixes the calling order.
  uint64_t serial() const { return serial_; }
  template <class T>
  Ref<T> ref() {
    return Ref<T>(std::dynamic_pointer_cast<T>(shared_from_this()));
  }

  // Timed calls by name. A name must have been bound with Bind (or be given a function).
  /// Makes `fn` callable by name through Invoke / InvokeRepeating.
  void Bind(const std::string& name, std::function<void()> fn);
  /// Runs the named operation once after `delay` scaled seconds (between frames).
  void Invoke(const std::string& name, float delay);
  /// Runs it after `delay`, then every `period` seconds.
  void InvokeRepeating(const std::string& name, float delay, float period);
  /// Cancels every pending call of that name on this component.
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  /// Starts a routine that waits across frames; it stops when this component is destroyed.
  void StartCoroutine(Routine routine);
  void StopAllCoroutines();

 private:
  friend class Engine;
  friend class GameObject;
  friend class Scheduler;
  GameObject* owner_ = nullptr;
  uint64_t serial_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  std::unordered_map<std::string, std::function<void()>> bound_;
};

/// The per-frame hooks a type overrides, from the types of its members `&T::FixedUpdate`,
/// `&T::Update` and `&T::OnGUI`: each names Component's own member unless the type (or a class
/// between) declares one, so the engine need not call an empty Update on every component.
template <class Fixed, class Upd, class Gui>
constexpr unsigned HookBits() {
  using Base = void (Component::*)();
  return (std::is_same_v<Fixed, Base> ? 0u : unsigned(kHookFixedUpdate)) |
         (std::is_same_v<Upd, Base> ? 0u : unsigned(kHookUpdate)) |
         (std::is_same_v<Gui, Base> ? 0u : unsigned(kHookOnGUI));
}
#define TV_COMPONENT_HOOKS(Type)                                                                  \
  unsigned Hooks() const override {                                                               \
    return ::tv::HookBits<decltype(&Type::FixedUpdate), decltype(&Type::Update), decltype(&Type::OnGUI)>(); \
  }

/// Declares a component's type name and its copy for template objects. The name is an inline
/// array, one object in the whole program, so its address alone tells an exact type: a pointer to
/// a string literal could differ from one translation unit to the next.
#define TV_COMPONENT(Type)                                                            \
 public:                                                                              \
  static constexpr char kTypeName[] = #Type;                                          \
  const char* TypeName() const override { return kTypeName; }                         \
  TV_COMPONENT_HOOKS(Type)                                                            \
  std::shared_ptr<::tv::Component> Clone() const override {                           \
    return std::make_shared<Type>(*this);                                             \
  }

/// The same for components that cannot be copied.
#define TV_COMPONENT_NOCOPY(Type)                                                     \
 public:                                                                              \
  static constexpr char kTypeName[] = #Type;                                          \
  const char* TypeName() const override { return kTypeName; }                         \
  TV_COMPONENT_HOOKS(Type)                                                            \
  std::shared_ptr<::tv::Component> Clone() const override { return nullptr; }

}  // namespace tv
