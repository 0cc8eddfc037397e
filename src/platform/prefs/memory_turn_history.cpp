/*
 * Keeps turns in memory, oldest first, and drops the oldest once more than kKeptTurns are held.
 */
#include "platform/prefs/turn_history.h"

namespace tv {

bool MemoryTurnHistory::Append(TurnRecord& turn) {
  turn.id = next_++;
  turns_.push_back(turn);
  if (turns_.size() > static_cast<size_t>(kKeptTurns)) turns_.erase(turns_.begin());
  return true;
}

std::vector<TurnRecord> MemoryTurnHistory::Recent(int limit) {
  // A limit of zero or less asks for everything kept, not for nothing.
  if (limit <= 0 || static_cast<size_t>(limit) >= turns_.size()) return turns_;
  return {turns_.end() - limit, turns_.end()};
}

std::optional<TurnRecord> MemoryTurnHistory::Get(int64_t id) {
  for (const TurnRecord& t : turns_)
    if (t.id == id) return t;
  return std::nullopt;
}

}  // namespace tv
