/*
 * Keeps a bounded run of turns in memory, oldest first, each linked to the one before it through
 * its chain value.
 */
#include "platform/prefs/turn_history.h"

namespace tv {

bool MemoryTurnHistory::Append(TurnRecord& turn) {
  // Ids strictly rise: with next_ at 5, a nonce of 9 gives id 9 and next_ 10, and a nonce of 3
  // after that gives id 10.
  turn.id = turn.nonce >= next_ ? turn.nonce : next_;
  next_ = turn.id + 1;
  turn.prevChain = turns_.empty() ? (dropped_.empty() ? kChainStart : dropped_) : turns_.back().chain;
  turn.chain = ChainOf(turn, turn.prevChain);
  turns_.push_back(turn);
  if (turns_.size() > static_cast<size_t>(kKeptTurns)) {
    dropped_ = turns_.front().chain;
    turns_.erase(turns_.begin());
  }
  return true;
}

std::optional<TurnRecord> MemoryTurnHistory::Last(const std::string& mode) {
  for (auto it = turns_.rbegin(); it != turns_.rend(); ++it)
    if (mode.empty() || it->mode == mode) return *it;
  return std::nullopt;
}

std::vector<TurnRecord> MemoryTurnHistory::Recent(int limit) {
  // A limit of zero or less means no limit.
  if (limit <= 0 || static_cast<size_t>(limit) >= turns_.size()) return turns_;
  return {turns_.end() - limit, turns_.end()};
}

std::optional<TurnRecord> MemoryTurnHistory::Get(int64_t id) {
  for (const TurnRecord& t : turns_)
    if (t.id == id) return t;
  return std::nullopt;
}

}  // namespace tv
