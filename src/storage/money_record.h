#pragma once
// MoneyRecord: the player's money as stored. The wallet ("moneyTotal") and the stakes lying on the
// mat ("moneyStake", their sum in whole dollars) are each kept with a check copy (SaveLoadData)
// and always written together, in one transaction, whenever a stake changes or a turn settles.
// Money on the mat is therefore never only in memory: a crash, a kill or a closed window leaves
// a stored wallet plus stake that add up to what the player had, and the next start puts the
// stake back into the wallet, exactly once.
//
// The stored "moneyTotal" keeps its meaning: the wallet without what lies on the mat.
//
// A store that cannot be read for a moment answers what it last knew (PrefStore::lastRead). When
// it knows nothing of the wallet or the stake, the Read… calls answer nullopt: that is no new
// player, and nothing worked out from a default is ever stored over the money it could not read.
#include <functional>
#include <optional>
#include <string>

#include "storage/stored_keys.h"
#include "storage/money_amounts.h"

namespace tv {

class MoneyRecord {
 public:
  MoneyRecord() = delete;

  static constexpr const char* kWalletKey = stored::kMoneyTotal.name;
  static constexpr const char* kStakeKey = stored::kMoneyStake.name;
  /// The wallet stops growing here: a 32-bit float counts every whole dollar exactly up to 2^24,
  /// so every wallet saved reads back as saved.
  static constexpr int kCeiling = 16777216;
  /// A wallet that starts empty, or whose stored value cannot be trusted, starts here.
  static constexpr int kStartingWallet = tv::kStartingWallet;

  /// A stored amount: decimal digits only, of any length; above kCeiling it reads as kCeiling.
  /// nullopt when empty or not a whole number.
  static std::optional<int> ParseAmount(const std::string& text);
  /// True for the keys stored with a check copy (the wallet, the high score, the stake on the
  /// mat) and for their check copies: a hand edit must go through SetByHand.
  static bool IsProtected(const std::string& key);
  /// A hand edit (`tarvona prefs set`) of a protected key: the amount and its check copy in one
  /// transaction. Refused, with why, for a check copy set on its own, a text that is no whole
  /// number of dollars from 0 to kCeiling, or a store that would not take it.
  static bool SetByHand(const std::string& key, const std::string& value, std::string* why);
  /// The stored wallet as the table and the menu read it: kStartingWallet when missing, failing
  /// its check, or 0.
  static int LoadWallet();
  /// The stored stake on the mat; 0 when missing or failing its check.
  static int LoadStake();
  /// LoadWallet and LoadStake, but nullopt when the store cannot be read and holds nothing of the
  /// value: what the table shows and stores must then wait until it can be read.
  static std::optional<int> ReadWallet();
  static std::optional<int> ReadStake();

  /// Stores the wallet and the stake on the mat in one transaction; `more` runs inside it, so
  /// what it writes (the note value, the high score, a turn's history row) is stored with them or
  /// not at all. Answers whether it was stored; a refused write keeps every old value.
  static bool Save(int wallet, int stake, const std::function<void()>& more = {});

  /// At start: a stake left on the mat by a session that ended without taking it back (killed,
  /// crashed, the power gone) goes back into the stored wallet and the record is cleared, in one
  /// transaction, so it is refunded exactly once. Answers the amount refunded. Only on values the
  /// store has read just now: otherwise the stake stays on record, refunded at a later start.
  static int RefundStakes();
  /// The money the player has at start: the stored wallet, plus a stake still on record when its
  /// refund could not be stored (a store that cannot be written): the money in play never waits
  /// on a write, and the next save that goes through stores it whole. nullopt when the store
  /// cannot be read and holds nothing of the wallet or the stake (no wallet may be shown or stored).
  static std::optional<int> StartingWallet();
};

}  // namespace tv
