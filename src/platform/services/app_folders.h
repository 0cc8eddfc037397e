#pragma once
// Where this platform keeps a program's files: the per-user folder for its saved preferences and
// the folder the program itself was started from.
#include <string>

namespace tv {

/// The per-user folder for `app`'s preferences (made if missing), ending in a separator; "" when
/// the platform offers none.
std::string UserPrefFolder(const std::string& organisation, const std::string& app);

/// The folder holding the running program, ending in a separator; "" when unknown.
std::string ProgramFolder();

}  // namespace tv
