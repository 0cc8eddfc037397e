#pragma once
// The `prefs` tool of the command line: reads and writes the preference store.
//   prefs list                                      one line per key: key, type, value (tab separated;
//                                                   backslash, tab, CR and newline written \\ \t \r \n)
//   prefs get KEY                                   the value as stored, then a newline
//   prefs set KEY VALUE [--type string|int|float]   string when no type is given
//   prefs delete KEY
// A "--" ends the options, so that a key or value may itself begin with "--".
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace tv {

/// Exit codes: 0 done, 1 no such key (get, delete), 2 usage error (a message on `err`).
int RunPrefsCommand(PrefStore& store, const std::vector<std::string>& args, std::ostream& out,
                    std::ostream& err);

}  // namespace tv
