#pragma once
// The history of settled turns, kept in the game's store beside the preferences: the last
// kKeptTurns turns of both modes. Against the computer each row carries the turn's commitment, its
// revealed seed, the player's seed and the turn's number, so `tarvona verify` can deal the turn
// again and check it. Every row also carries a chain hash over its fields and the row before's
// chain hash (turn_chain.h): a row deleted, added, moved or changed breaks the chain there.
#include <array>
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
  /// Which seeds lay turned over: four characters '0' or '1', seed 1 first ("0110"). Empty in rows
  /// kept from before the history held it.
  std::string faces;
  int64_t stakeEven = 0;   ///< the stakes as the result found them, whole dollars
  int64_t stakeOdd = 0;
  /// The side bets' stakes as the result found them, by spot: four white, four red, three white,
  /// three red (all 0 when none was laid, or the spots are off); `net` and `riding` count them in.
  std::array<int64_t, 4> sideStakes{};
  int64_t net = 0;         ///< what the turn won (> 0) or lost (< 0); 0 with friends
  int64_t wallet = 0;      ///< the wallet once the turn was paid (0 with friends)
  int64_t riding = 0;      ///< the winning stake left riding on the mat
  /// Money that came into the wallet outside turns since the last turn against the computer (the
  /// out-of-money grant, rewarded ads, a new start's wallet): the wallet plus the riding stake is
  /// the last turn's plus `added` plus `net`.
  int64_t added = 0;
  std::string commitment;  ///< the seal shown before the turn, 64 hex digits; empty with friends
  std::string seed;        ///< the revealed server seed, 64 hex digits; empty with friends
  std::string clientSeed;  ///< the player's seed the turn was dealt with; empty with friends
  int64_t nonce = 0;       ///< the turn's number in its deal (equal to id); 0 in first-scheme rows
  /// How the deal was made: kScheme (HMAC-SHA-256 stream of server seed, player's seed and turn)
  /// or kFirstScheme (the seed alone, rows kept from before the player had a seed).
  int scheme = kScheme;
  std::string prevChain;   ///< the chain hash of the row before (64 zeros for the very first)
  std::string chain;       ///< SHA-256 over prevChain and this row's fields, 64 hex digits

  static constexpr int kFirstScheme = 1;
  static constexpr int kScheme = 2;

  /// The stakes by spot, "even=5,odd=0": spots in name order, so that other spots can join; the
  /// four side spots (fourRed, fourWhite, threeRed, threeWhite) are in it when one holds a stake.
  std::string stakesText() const;
};

/// The chain hash of a row: SHA-256 of the text made of `prevChain` and the row's fields, one a
/// line (docs/FAIRNESS.md lists them), as 64 hex digits.
std::string ChainOf(const TurnRecord& t, const std::string& prevChain);
/// The chain before the very first row.
inline const std::string kChainStart(64, '0');
/// A row's time as the history prints it: "2027-01-05 00:21:11Z" (UTC).
std::string TurnTimeText(int64_t time);

class TurnHistory {
 public:
  static constexpr int kKeptTurns = 1000;
  virtual ~TurnHistory() = default;
  /// Adds a turn and drops turns beyond the last kKeptTurns. Its id is turn.nonce when that is
  /// the next free number, else the next free number; its chain is set here from the row before.
  /// Inside the store's Transaction it commits with everything else written there. False when
  /// refused.
  virtual bool Append(TurnRecord& turn) = 0;
  /// The number the next appended turn gets (numbers are never reused).
  virtual int64_t NextId() = 0;
  /// The newest kept turn of `mode` ("computer", "friends"), or of any mode when empty.
  virtual std::optional<TurnRecord> Last(const std::string& mode = "") = 0;
  /// The last `limit` turns, oldest first (every kept turn when limit <= 0).
  virtual std::vector<TurnRecord> Recent(int limit) = 0;
  virtual std::optional<TurnRecord> Get(int64_t id) = 0;
};

/// Turns kept in memory (tests, and a game that has no file store).
class MemoryTurnHistory : public TurnHistory {
 public:
  bool Append(TurnRecord& turn) override;
  int64_t NextId() override { return next_; }
  std::optional<TurnRecord> Last(const std::string& mode = "") override;
  std::vector<TurnRecord> Recent(int limit) override;
  std::optional<TurnRecord> Get(int64_t id) override;

 private:
  std::vector<TurnRecord> turns_;
  int64_t next_ = 1;
  std::string dropped_;  ///< the chain of the newest row dropped from the window
};

}  // namespace tv
