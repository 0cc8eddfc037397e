#pragma once
// The history of settled turns, kept in the game's store beside the preferences: the last
// kKeptTurns turns of both modes. Against the computer each row carries the turn's commitment and
// its revealed seed, so `tarvona verify` can deal the turn again and check it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tv {

struct TurnRecord {
  int64_t id = 0;          ///< the turn's number, given by Append (1, 2, 3... never reused)
  int64_t time = 0;        ///< when it was settled, seconds since 1970 (UTC)
  std::string mode;        ///< "computer" or "friends"
  std::string result;      ///< "EVEN" or "ODD"
  int count = 0;           ///< turned-over seeds, 0..4
  int64_t stakeEven = 0;   ///< the stakes as the result found them, whole dollars
  int64_t stakeOdd = 0;
  int64_t net = 0;         ///< what the turn won (> 0) or lost (< 0); 0 with friends
  int64_t wallet = 0;      ///< the wallet once the turn was paid (0 with friends)
  int64_t riding = 0;      ///< the winning stake left riding on the mat
  std::string commitment;  ///< SHA-256 of the seed, 64 hex digits; empty with friends
  std::string seed;        ///< the revealed turn seed, 64 hex digits; empty with friends
};

class TurnHistory {
 public:
  static constexpr int kKeptTurns = 1000;
  virtual ~TurnHistory() = default;
  /// Adds a turn (its id is set here) and drops turns beyond the last kKeptTurns. Inside the
  /// store's Transaction it commits with everything else written there. False when refused.
  virtual bool Append(TurnRecord& turn) = 0;
  /// The last `limit` turns, oldest first (every kept turn when limit <= 0).
  virtual std::vector<TurnRecord> Recent(int limit) = 0;
  virtual std::optional<TurnRecord> Get(int64_t id) = 0;
};

/// Turns kept in memory (tests, and a game that has no file store).
class MemoryTurnHistory : public TurnHistory {
 public:
  bool Append(TurnRecord& turn) override;
  std::vector<TurnRecord> Recent(int limit) override;
  std::optional<TurnRecord> Get(int64_t id) override;

 private:
  std::vector<TurnRecord> turns_;
  int64_t next_ = 1;
};

}  // namespace tv
