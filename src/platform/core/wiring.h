#pragma once
// The wiring check of a scene controller. A controller names every scene field and engine service
// it cannot do without, once, when it wakes; a missing one fails a TV_ASSERT that names it
// ("GameMain.bowlObject is not set by the scene"). After the check the controller uses its fields
// plainly, without a null test at every use; fields it may do without are left out of the list and
// tested where they are used.
//
//   void PageMenu::Awake() {
//     CheckWired("PageMenu", {{"messageBox", messageBox}, {"_effectPage", _effectPage}});
//   }
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/core/assert.h"

namespace tv {

/// One required field: its name and whether the scene set it (a pointer, or a condition such as
/// "the list holds at least one clip").
struct Wire {
  Wire(const char* field, const void* pointer) : name(field), set(pointer != nullptr) {}
  static Wire Holds(const char* field, bool condition) { return Wire(field, condition); }
  const char* name;
  bool set;

 private:
  Wire(const char* field, bool condition) : name(field), set(condition) {}
};

/// Checks every field of `owner` by name; true when all are set. Each missing one is reported as
/// "<owner>.<name> <missing>".
inline bool CheckWired(std::string_view owner, std::initializer_list<Wire> fields,
                       std::string_view missing = "is not set by the scene") {
  bool all = true;
  for (const Wire& w : fields)
    all = TV_ASSERT(w.set, std::string(owner) + "." + w.name + " " + std::string(missing)) && all;
  return all;
}

}  // namespace tv
