#include "table/seen_turn.h"

#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/crypto.h"
#include "storage/money_record.h"
#include "table/fair_turn.h"
#include "table/seed_deal.h"

namespace tv {

void SeenTurn::Save(PrefStore& store, const FairTurn& turn, int64_t stakeEven, int64_t stakeOdd) {
  const nlohmann::json j = {{"turn", turn.nonce},           {"seed", ToHex(turn.serverSeed)},
                            {"clientSeed", turn.clientSeed}, {"stakeEven", stakeEven},
                            {"stakeOdd", stakeOdd}};
  store.SetString(kKey, j.dump());
}

void SeenTurn::Clear(PrefStore& store) {
  if (store.HasKey(kKey)) store.DeleteKey(kKey);
}

std::optional<int64_t> SeenTurn::SettleLeftOver(PrefStore& store) {
  const std::string text = store.GetString(kKey, "");
  // Settled only on what the file says now (a store that cannot be read keeps it for later).
  if (text.empty() || store.lastRead() != ReadState::Read) return std::nullopt;
  FairTurn turn;
  int64_t even = 0, odd = 0;
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  const auto seed = j.is_object() && j.value("seed", nlohmann::json()).is_string()
                        ? Bytes32FromHex(j["seed"].get<std::string>())
                        : std::nullopt;
  if (!seed || !j.value("turn", nlohmann::json()).is_number_integer() || !j.value("clientSeed", nlohmann::json()).is_string() ||
      !j.value("stakeEven", nlohmann::json()).is_number_integer() || !j.value("stakeOdd", nlohmann::json()).is_number_integer()) {
    // Nothing can be dealt from it: the stakes stay on record and go back to the wallet.
    Log::Warning("table: a seen turn left in the store cannot be read; it is dropped and its stakes refunded");
    store.Transaction([&] {
      Clear(store);
      return true;
    });
    return std::nullopt;
  }
  turn.nonce = j["turn"].get<int64_t>();
  turn.serverSeed = *seed;
  turn.clientSeed = j["clientSeed"].get<std::string>();
  turn.commitment = FairTurn::CommitmentOf(turn.serverSeed, turn.nonce);
  even = std::max<int64_t>(0, j["stakeEven"].get<int64_t>());
  odd = std::max<int64_t>(0, j["stakeOdd"].get<int64_t>());

  TurnHistory* history = store.history();
  if (history && history->Get(turn.nonce)) {
    // Settled already (its row is there): only the record was left behind.
    store.Transaction([&] {
      Clear(store);
      return true;
    });
    return std::nullopt;
  }
  const Deal d = turn.deal();
  const bool isOdd = d.odd();
  const int64_t win = isOdd ? odd : even, lose = isOdd ? even : odd;
  const std::optional<int> storedWallet = MoneyRecord::ReadWallet(), storedStake = MoneyRecord::ReadStake();
  if (!storedWallet || !storedStake) return std::nullopt;
  const int64_t wallet = *storedWallet, stake = *storedStake;
  // The lost stake leaves the mat, the winning one is paid and stays there (the refund that
  // follows at start puts it in the wallet).
  const int64_t walletAfter = std::min<int64_t>(wallet + win, MoneyRecord::kCeiling);
  const int64_t stakeAfter = std::max<int64_t>(0, stake - lose);
  TurnRecord t;
  t.time = static_cast<int64_t>(std::time(nullptr));
  t.mode = "computer";
  t.result = isOdd ? "ODD" : "EVEN";
  t.count = d.count();
  for (const SeedPlacement& s : d.seeds) t.faces += s.turnedOver() ? '1' : '0';
  t.stakeEven = even;
  t.stakeOdd = odd;
  t.net = win - lose;
  t.wallet = walletAfter;
  t.riding = win;
  t.commitment = ToHex(turn.commitment);
  t.seed = ToHex(turn.serverSeed);
  t.clientSeed = turn.clientSeed;
  t.nonce = turn.nonce;
  if (history)
    if (auto last = history->Last("computer")) t.added = t.wallet + t.riding - t.net - (last->wallet + last->riding);
  const bool stored = MoneyRecord::Save(static_cast<int>(walletAfter), static_cast<int>(stakeAfter), [&] {
    if (history) history->Append(t);
    Clear(store);
  });
  if (!stored) return std::nullopt;  // still on record: settled at a later start
  Log::Info("table: turn " + std::to_string(turn.nonce) + ", seen before the game ended, settled by its deal: " +
            t.result + (t.net >= 0 ? ", +$" : ", -$") + std::to_string(t.net >= 0 ? t.net : -t.net));
  Log::Trace("turn " + std::to_string(turn.nonce) + " revealed " + t.seed);
  return turn.nonce;
}

}  // namespace tv
