#pragma once
// `tarvona reset [--all] [--yes]`: starting over. The wallet goes back to $25 with nothing on the
// mat, and the turn history and the record wallet are forgotten; with --all the settings and the
// privacy choices go too, as on a fresh installation. The old store is never lost: it is moved
// aside whole, to "prefs.sqlite3.before-reset-<n>" beside the new one, and a fresh store takes
// its place holding only what is kept.
#include <iosfwd>
#include <string>

#include "app/app_options.h"

namespace tv {

/// The stored keys that make up the player's progress (the money and its record), which a reset
/// without --all forgets; every other key is a setting, kept.
bool IsProgressKey(const std::string& key);

/// Runs o.resetCommand on the store in `dataDir`. Without --yes it asks on `in` (only when
/// `terminal` says a person can answer there; otherwise it refuses, saying why). Exit code 0 when
/// it started over (or there was nothing to reset), 1 when the player said no, 2 on an error.
int RunReset(const AppOptions& o, const std::string& dataDir, std::istream& in, std::ostream& out,
             std::ostream& err, bool terminal);

}  // namespace tv
