#pragma once
// A weak reference to an engine-owned object (scene object or component). It reads as empty once
// the engine has destroyed what it points to, the way a destroyed object compares to "none".
#include <memory>

namespace tv {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(const std::shared_ptr<T>& p) : p_(p) {}
  template <class U>
  Ref(const Ref<U>& o) : p_(o.weak()) {}

  /// The object, or nullptr once it has been destroyed (or was never set).
  T* get() const { return p_.lock().get(); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return !p_.expired(); }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* o) const { return get() == o; }
  const std::weak_ptr<T>& weak() const { return p_; }
  void reset() { p_.reset(); }

 private:
  std::weak_ptr<T> p_;
};

}  // namespace tv
