#include "storage/money_record.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "storage/save_load_data.h"

namespace tv {

namespace {
// More digits than this is no amount any save could have written.
constexpr size_t kMaxDigits = 18;
}  // namespace

std::optional<int> MoneyRecord::ParseAmount(const std::string& text) {
  if (text.empty() || text.size() > kMaxDigits) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = std::min<int64_t>(v * 10 + (c - '0'), kCeiling);
  }
  return static_cast<int>(v);
}

int MoneyRecord::LoadWallet() {
  const auto w = ParseAmount(SaveLoadData::LoadData(kWalletKey, true));
  return w && *w > 0 ? *w : kStartingWallet;
}

int MoneyRecord::LoadStake() { return ParseAmount(SaveLoadData::LoadData(kStakeKey, true)).value_or(0); }

bool MoneyRecord::Save(int wallet, int stake, const std::function<void()>& more) {
  PrefStore* store = SaveLoadData::store();
  if (!store) return false;
  wallet = std::clamp(wallet, 0, kCeiling);
  stake = std::clamp(stake, 0, kCeiling);
  const std::string money = std::to_string(wallet) + " " + std::to_string(stake);
  Log::Trace("money saving " + money);
  const bool stored = store->Transaction([&] {
    if (more) more();
    SaveLoadData::SaveData(kWalletKey, std::to_string(wallet), true);
    SaveLoadData::SaveData(kStakeKey, std::to_string(stake), true);
    // Said once it is committed: inside a caller's transaction, that is when the caller's commits.
    store->AfterCommit([money] { Log::Trace("money saved " + money); });
    return true;
  });
  return stored;
}

int MoneyRecord::RefundStakes() {
  const int stake = LoadStake();
  if (stake <= 0) return 0;
  // The stored wallet as it stands ("0" is a real, empty wallet here: the stake came out of it).
  const auto stored = ParseAmount(SaveLoadData::LoadData(kWalletKey, true));
  const int wallet = stored ? *stored : kStartingWallet;
  const int refunded = static_cast<int>(std::min<int64_t>(int64_t{wallet} + stake, kCeiling));
  if (!Save(refunded, 0)) return 0;  // still on record: refunded at a later start
  Log::Info("money: $" + std::to_string(stake) + " left on the mat last time went back into the wallet");
  return stake;
}

}  // namespace tv
