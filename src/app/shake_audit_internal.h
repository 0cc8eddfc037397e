#pragma once
// `tarvona audit --shakes N [--strength S]`: consecutive physical shakes of the real table with
// friends, played as a player does, at a player's cadence: shake the covered bowl (at strength S,
// or a mix of strengths), let the seeds settle, lift it aside, read the seeds, put it back, again.
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "app/app_options.h"

namespace tv {

/// The strengths the audit's mix draws from, evenly (without --strength).
inline constexpr float kMixedStrengths[] = {0.5f, 1, 2, 3, 5, 10};

/// Plays `shakes` turns headless and appends each turn's face pattern (bit i: seed i + 1 turned
/// over) to `faces`. False with `error` set when the table cannot be set up or a turn shows no
/// result. `progress`, when given, gets a line every 500 shakes.
bool AuditShakes(const AppOptions& o, long shakes, std::vector<uint8_t>& faces, std::string& error,
                 std::ostream* progress);

}  // namespace tv
