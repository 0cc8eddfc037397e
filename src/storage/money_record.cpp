#include "storage/money_record.h"

#include <algorithm>
#include <cstdint>

#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "storage/save_load_data.h"

namespace tv {

namespace {

constexpr const char* kHighKey = stored::kHighMoney.name;

// Digits worth more than the ceiling (compared as text: there may be any number of them).
bool BeyondCeiling(const std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  if (first == std::string::npos) return false;
  const std::string v = digits.substr(first), ceiling = std::to_string(MoneyRecord::kCeiling);
  return v.size() > ceiling.size() || (v.size() == ceiling.size() && v > ceiling);
}

// The stored amount under `key`, said in the log whenever it is not taken as it stands: beyond
// the ceiling (read as the ceiling), or a value that fails its check copy or is no amount (read
// as missing). The stored text itself is named, so that no amount is ever dropped unseen.
// nullopt when the store could not be read and knows nothing of it.
std::optional<std::optional<int>> ReadAmount(const std::string& key, const char* what) {
  const std::optional<std::string> known = SaveLoadData::LoadKnown(key, true);
  if (!known) return std::nullopt;
  const std::string& text = *known;
  PrefStore* store = SaveLoadData::store();
  if (text.empty()) {
    if (store && (store->HasKey(key) || store->HasKey(key + SaveLoadData::kCheckSuffix)))
      Log::Warning(std::string("money: the stored ") + what + " \"" + store->GetString(key, "") +
                   "\" does not match its check copy; it is not used (the stored values stay until the next save)");
    return std::optional<int>();
  }
  const auto amount = MoneyRecord::ParseAmount(text);
  if (!amount) {
    Log::Warning(std::string("money: the stored ") + what + " \"" + text.substr(0, 40) +
                 "\" is no whole number of dollars; it is not used");
  } else if (BeyondCeiling(text)) {
    Log::Warning(std::string("money: the stored ") + what + " $" + text.substr(0, 40) +
                 " is more than the table counts (a dollar at a time up to $16777216); it reads as $16777216");
  }
  return amount;
}

// True when the store's latest read came from the file itself, not from what it last knew.
bool ReadJustNow() {
  PrefStore* store = SaveLoadData::store();
  return !store || store->lastRead() == ReadState::Read;
}

}  // namespace

std::optional<int> MoneyRecord::ParseAmount(const std::string& text) {
  if (text.empty()) return std::nullopt;
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    v = std::min<int64_t>(v * 10 + (c - '0'), kCeiling);
  }
  return static_cast<int>(v);
}

std::optional<int> MoneyRecord::ReadWallet() {
  const auto w = ReadAmount(kWalletKey, "wallet");
  if (!w) return std::nullopt;
  return *w && **w > 0 ? **w : kStartingWallet;
}

std::optional<int> MoneyRecord::ReadStake() {
  const auto s = ReadAmount(kStakeKey, "stake on the mat");
  if (!s) return std::nullopt;
  return s->value_or(0);
}

int MoneyRecord::LoadWallet() { return ReadWallet().value_or(kStartingWallet); }

int MoneyRecord::LoadStake() { return ReadStake().value_or(0); }

bool MoneyRecord::IsProtected(const std::string& key) {
  for (const char* k : {kWalletKey, kStakeKey, kHighKey})
    if (key == k || key == std::string(k) + SaveLoadData::kCheckSuffix) return true;
  return false;
}

bool MoneyRecord::SetByHand(const std::string& key, const std::string& value, std::string* why) {
  const std::string suffix = SaveLoadData::kCheckSuffix;
  if (key.size() > suffix.size() && key.compare(key.size() - suffix.size(), suffix.size(), suffix) == 0) {
    const std::string of = key.substr(0, key.size() - suffix.size());
    *why = "\"" + key + "\" is the check copy of \"" + of + "\" and is written with it: set \"" + of + "\" instead";
    return false;
  }
  const auto amount = ParseAmount(value);
  if (!amount || value.size() > 8 || *amount != std::stoll(value)) {
    *why = "\"" + key + "\" takes a whole number of dollars from 0 to " + std::to_string(kCeiling) + ", not \"" +
           value.substr(0, 40) + "\"";
    return false;
  }
  if (!SaveLoadData::SaveData(key, std::to_string(*amount), true)) {
    *why = "the store did not take the write (see the log line above)";
    return false;
  }
  return true;
}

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

std::optional<int> MoneyRecord::StartingWallet() {
  const std::optional<int> stake = ReadStake();
  if (!stake) return std::nullopt;
  if (*stake <= 0) return ReadWallet();
  const auto text = SaveLoadData::LoadKnown(kWalletKey, true);
  if (!text) return std::nullopt;
  const auto stored = ParseAmount(*text);
  return static_cast<int>(std::min<int64_t>(int64_t{stored ? *stored : kStartingWallet} + *stake, kCeiling));
}

int MoneyRecord::RefundStakes() {
  const std::optional<int> stake = ReadStake();
  if (!stake || *stake <= 0 || !ReadJustNow()) return 0;
  // The stored wallet as it stands ("0" is a real, empty wallet here: the stake came out of it).
  const auto text = SaveLoadData::LoadKnown(kWalletKey, true);
  if (!text || !ReadJustNow()) return 0;  // not read now: the stake stays on record
  const auto stored = ParseAmount(*text);
  const int wallet = stored ? *stored : kStartingWallet;
  const int refunded = static_cast<int>(std::min<int64_t>(int64_t{wallet} + *stake, kCeiling));
  if (!Save(refunded, 0)) return 0;  // still on record: refunded at a later start
  Log::Info("money: $" + std::to_string(*stake) + " left on the mat last time went back into the wallet");
  return *stake;
}

}  // namespace tv
