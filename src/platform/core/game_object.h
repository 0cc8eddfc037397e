#pragma once
// A scene object: name, tag, layer, active flag, a transform in the tree and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component_cast.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace tv {

class Component;
class Engine;
struct Collision;

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(Engine* engine, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string n) {
    name_ = std::move(n);
    ++treeVersion_;
  }
  /// Changes whenever any object anywhere is renamed, re-parented or destroyed: what was found by
  /// name or path below an object is still there while it has not changed.
  static uint64_t TreeVersion() { return treeVersion_; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(const std::string& t) const { return tag_ == t; }
  /// Layer 0..31; used by ray casts and layer masks.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }

  /// The object's own flag.
  bool activeSelf() const { return active_; }
  /// True when this object and every parent are active: only then do its components receive calls.
  /// Kept up to date by SetActive and re-parenting, so asking costs nothing.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  /// Kept when another scene is loaded.
  bool dontDestroyOnLoad() const { return dontDestroyOnLoad_; }
  void SetDontDestroyOnLoad(bool keep) { dontDestroyOnLoad_ = keep; }
  /// Destroy was requested; the object is removed at the end of the frame.
  bool destroyRequested() const { return destroyRequested_; }
  /// Order of creation within the engine.
  uint64_t serial() const { return serial_; }

  /// Adds a component; its creation hook runs at once.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !IsRemoved(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = ComponentAs<T>(c.get()); t && !IsRemoved(c.get())) out.push_back(t);
    return out;
  }
  /// First component of type T on this object or below it, depth first (inactive ones too).
  template <class T>
  T* GetComponentInChildren() {
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_.children())
      if (T* t = c->gameObject()->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  /// First live component whose type is exactly T, subclasses not counted: a comparison of type
  /// names instead of a cast, for lookups made every frame.
  template <class T>
  T* GetExactComponent() const {
    for (auto& c : components_)
      if (TypeNameOf(c.get()) == T::kTypeName && !IsRemoved(c.get())) return static_cast<T*>(c.get());
    return nullptr;
  }
  /// Calls fn(T&) for each live component of type T, in order, without making a list.
  template <class T, class F>
  void ForEachComponent(F&& fn) const {
    for (size_t i = 0; i < components_.size(); ++i)
      if (auto* t = ComponentAs<T>(components_[i].get()); t && !IsRemoved(components_[i].get())) fn(*t);
  }
  template <class T>
  Ref<T> GetRef() const {
    for (auto& c : components_)
      if (auto t = std::dynamic_pointer_cast<T>(c)) return Ref<T>(t);
    return {};
  }
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  Ref<GameObject> ref() { return Ref<GameObject>(shared_from_this()); }

  /// Descendant with this name, depth first, children in order; never this object itself.
  GameObject* FindChild(const std::string& name) const;

  // Engine-facing: deliver collision notifications to every component.
  void SendCollisionEnter(const Collision& c);
  void SendCollisionStay(const Collision& c);

 private:
  friend class Engine;
  friend class Component;
  friend class Transform;
  void Attach(std::shared_ptr<Component> c);
  /// Works out activeInHierarchy_ again for this object and everything below it.
  void RefreshHierarchy();
  bool IsRemoved(const Component* c) const;
  /// The component's type name (Component is only declared here).
  static const char* TypeNameOf(const Component* c);
  friend class Transform;
  static inline uint64_t treeVersion_ = 0;

  Engine* engine_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_ = true;
  bool activeInHierarchy_ = true;
  uint64_t serial_ = 0;
  bool dontDestroyOnLoad_ = false;
  bool destroyRequested_ = false;
  Transform transform_;
  std::vector<std::shared_ptr<Component>> components_;
};

}  // namespace tv
