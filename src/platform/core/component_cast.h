#pragma once
// Finding components by type without a dynamic_cast each time. A dynamic_cast that fails walks
// the class tree and compares type names as strings; the engine and the UI ask "is this a T?"
// of every component of many objects every frame. The answer depends only on the component's
// own class, so it is worked out once per class (per asking type and thread) and remembered.
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace tv {

/// c as a T, or nullptr when it is none (what dynamic_cast<T*>(c) answers). C is the
/// component base class (deduced, so this header needs only its declaration).
template <class T, class C>
T* ComponentAs(C* c) {
  if constexpr (std::is_base_of_v<T, C>) {
    return c;
  } else {
    if (!c) return nullptr;
    // A handful of classes ever meet a given T: a short list searched front to back, the class
    // asked last moved to the front.
    thread_local std::vector<std::pair<const std::type_info*, bool>> known;
    const std::type_info* type = &typeid(*c);
    for (size_t i = 0; i < known.size(); ++i) {
      if (known[i].first != type) continue;
      const bool is = known[i].second;
      if (i > 0) std::swap(known[i], known[0]);
      if constexpr (requires { static_cast<T*>(c); })
        return is ? static_cast<T*>(c) : nullptr;
      else
        return is ? dynamic_cast<T*>(c) : nullptr;
    }
    T* t = dynamic_cast<T*>(c);
    known.insert(known.begin(), {type, t != nullptr});
    return t;
  }
}

}  // namespace tv
