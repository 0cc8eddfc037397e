#pragma once
// The command line of the tarvona program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AppOptions {
  std::string dataDir;          ///< empty: the per-user preference folder
  std::string scene;            ///< empty: the first scene
  std::string mode;             ///< "computer", "friends" or empty (leave the mode as it is)
  uint64_t seed = 0;
  bool seedGiven = false;
  bool headless = false;
  long frames = -1;             ///< stop after this many frames (-1: no limit)
  double seconds = -1;          ///< stop after this many game seconds (-1: no limit)
  std::string script;
  std::string screenshot;
  double screenshotAt = -1;     ///< game seconds; -1: at the last frame
  bool dumpState = false;
  bool trace = false;
  /// `prefs ...` words when the prefs tool was asked for.
  std::optional<std::vector<std::string>> prefsArgs;
};

/// A --seed value: decimal digits only, within 64 bits; anything else (a sign, an empty text, a
/// number too large) is refused.
std::optional<uint64_t> ParseSeed(std::string_view text);

/// Parses argv. Returns an exit code to stop with (0 after --help or --version), or nullopt to run.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out);

}  // namespace tv
