#pragma once
// A seen turn: once a lift has shown a turn's seeds, its money is fixed until its result. The
// moment the seeds are shown, the turn (its number, server seed, the player's seed and the stakes)
// is written to the store under "turnSeen"; its settlement clears it. Should the process end
// before the result (killed, the power gone), the next start settles it by its deal, exactly
// once, before the stakes left on the mat go back to the wallet: a peek is never a free option.
#include <cstdint>
#include <optional>
#include <string>

#include "storage/stored_keys.h"

namespace tv {

class PrefStore;
struct FairTurn;

class SeenTurn {
 public:
  SeenTurn() = delete;
  static constexpr const char* kKey = stored::kTurnSeen.name;

  /// Writes the seen turn and its stakes (one lone write).
  static void Save(PrefStore& store, const FairTurn& turn, int64_t stakeEven, int64_t stakeOdd);
  /// Clears the record (inside the settlement's transaction).
  static void Clear(PrefStore& store);
  /// At start: a seen turn left unsettled is settled by its deal (the winning stake paid and left
  /// on the mat, the losing one gone, the history row written, the record cleared: one
  /// transaction). Answers the turn's number, or nullopt when there was none to settle.
  static std::optional<int64_t> SettleLeftOver(PrefStore& store);
};

}  // namespace tv
