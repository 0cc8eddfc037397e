#pragma once
// The command line of the tarvona program.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

struct AppOptions {
  /// The largest counts an audit takes: 100 million deals (a byte each, some four minutes), a
  /// million shakes (some days of simulated play). Larger counts are refused, naming the limit.
  static constexpr long kMaxAuditDeals = 100'000'000;
  static constexpr long kMaxAuditShakes = 1'000'000;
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
  /// --window WxH: the window's size in pixels (offscreen, the picture's); 0: the default 800x480.
  int windowWidth = 0;
  int windowHeight = 0;
  /// --fullscreen: this run fills the screen, whatever the stored setting says.
  bool fullScreen = false;
  /// `reset [--all] [--yes]`: start over.
  struct ResetCommand {
    bool all = false;  ///< also the settings and the privacy choices
    bool yes = false;  ///< no question asked
  };
  std::optional<ResetCommand> resetCommand;
  /// `history`, `verify`, `audit` or `fair client-seed` with their options, when one was asked for.
  struct FairCommand {
    std::string name;
    bool json = false;
    int limit = 20;           ///< history: turns to list (0: every kept turn)
    long deals = 0;           ///< audit: deals through the table's dealing code (at most kMaxAuditDeals)
    long shakes = 0;          ///< audit: consecutive physical shakes with friends
    int64_t turn = 0;         ///< verify: one turn (0: every kept turn)
    float strength = 0;       ///< audit --shakes: every swing this strong (0: the mix a player makes)
    std::optional<std::string> clientSeed;  ///< fair client-seed: the new seed (none: a fresh one)
  };
  std::optional<FairCommand> fairCommand;
  /// `prefs ...` words when the prefs tool was asked for.
  std::optional<std::vector<std::string>> prefsArgs;
};

/// A --seed value: decimal digits only, within 64 bits; anything else (a sign, an empty text, a
/// number too large) is refused.
std::optional<uint64_t> ParseSeed(std::string_view text);

/// The smallest and largest window side --window takes, in pixels.
inline constexpr int kMinWindowSide = 200;
inline constexpr int kMaxWindowSide = 8192;

/// A --window value "WIDTHxHEIGHT" ("1280x800"), each side kMinWindowSide to kMaxWindowSide;
/// nullopt for anything else.
struct WindowSize {
  int width = 0, height = 0;
};
std::optional<WindowSize> ParseWindowSize(std::string_view text);

/// Parses argv. Returns an exit code to stop with (0 after --help or --version), or nullopt to run.
std::optional<int> ParseAppOptions(int argc, char** argv, AppOptions& out);

}  // namespace tv
