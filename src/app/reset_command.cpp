#include "app/reset_command_internal.h"

#include <cctype>
#include <filesystem>
#include <iostream>
#include <optional>
#include <variant>
#include <vector>

#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/store_in_use.h"
#include "platform/prefs/turn_history.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "storage/stored_keys.h"
#include "storage/money_amounts.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStoreFile = "prefs.sqlite3";
// SQLite's companions of a store file, which travel with it.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

/// One stored value to carry into the fresh store, with its type.
struct KeptValue {
  std::string key;
  std::variant<std::string, int32_t, float> value;
};

std::vector<KeptValue> ValuesToKeep(PrefStore& store, bool all) {
  std::vector<KeptValue> kept;
  if (all) return kept;
  for (const PrefEntry& e : store.List()) {
    if (IsProgressKey(e.key)) continue;
    switch (e.type) {
      case PrefType::String: kept.push_back({e.key, store.GetString(e.key)}); break;
      case PrefType::Int: kept.push_back({e.key, store.GetInt(e.key)}); break;
      case PrefType::Float: kept.push_back({e.key, store.GetFloat(e.key)}); break;
    }
  }
  return kept;
}

/// The first free "<path>.before-reset-<n>".
std::string AsideName(const std::string& path) {
  std::error_code ec;
  for (int n = 1;; ++n) {
    const std::string candidate = path + ".before-reset-" + std::to_string(n);
    bool taken = fs::exists(candidate, ec);
    for (const char* suffix : kCompanions) taken = taken || fs::exists(candidate + suffix, ec);
    if (!taken) return candidate;
  }
}

/// Renames the store file and its companions from `from` to `to`; answers the error, or empty.
std::string MoveStore(const std::string& from, const std::string& to) {
  std::error_code ec;
  fs::rename(from, to, ec);
  if (ec) return ec.message();
  for (const char* suffix : kCompanions)
    if (fs::exists(from + suffix, ec)) fs::rename(from + suffix, to + suffix, ec);
  return {};
}

void RemoveStore(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
  for (const char* suffix : kCompanions) fs::remove(path + suffix, ec);
}

std::string Dollars(int v) { return "$" + std::to_string(v); }

bool Confirmed(std::istream& in) {
  std::string answer;
  if (!std::getline(in, answer)) return false;
  for (char& c : answer) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return answer == "y" || answer == "yes";
}

}  // namespace

bool IsProgressKey(const std::string& key) {
  const std::string check = SaveLoadData::kCheckSuffix;
  // The money and its record; the daily gift's day stays, so a reset gives no second gift a day.
  for (const stored::Key& money : {stored::kMoneyTotal, stored::kMoneyStake, stored::kHighMoney})
    if (key == money.name || key == money.name + check) return true;
  return false;
}

int RunReset(const AppOptions& o, const std::string& dataDir, std::istream& in, std::ostream& out,
             std::ostream& err, bool terminal) {
  const AppOptions::ResetCommand& c = *o.resetCommand;
  const std::string path = (fs::path(dataDir) / kStoreFile).string();
  std::error_code ec;
  if (!fs::exists(path, ec)) {
    out << "tarvona reset: nothing to reset, there is no store in " << dataDir
        << " (the game starts there with $" << kStartingWallet << " and no history)\n";
    return 0;
  }

  // A running game would go on writing into the store moved aside, and keep its old wallet.
  if (StoreInUse(path)) {
    err << "tarvona reset: the game is running on this store; close it first. Nothing changed\n";
    return 2;
  }

  // What there is now, to say what goes.
  std::string error;
  auto old = SqlitePrefStore::Open(path, &error);
  if (!old) {
    err << "tarvona reset: " << error << "; nothing changed\n";
    return 2;
  }
  SaveLoadData::SetStore(old.get());
  const int wallet = MoneyRecord::LoadWallet();
  const int stake = MoneyRecord::LoadStake();
  SaveLoadData::SetStore(nullptr);
  const size_t turns = old->history() ? old->history()->Recent(0).size() : 0;
  const std::vector<KeptValue> kept = ValuesToKeep(*old, c.all);
  const std::string aside = AsideName(path);

  if (!c.yes) {
    if (!terminal) {
      err << "tarvona reset: starting over asks first, and there is no terminal to ask on; "
             "run it again with --yes to start over without asking. Nothing changed\n";
      return 2;
    }
    err << "This starts over in " << dataDir << ":\n"
        << "  the wallet of " << Dollars(wallet + stake) << (stake > 0 ? " (" + Dollars(stake) + " of it on the mat)" : "")
        << " becomes $" << kStartingWallet << ", and the " << turns << (turns == 1 ? " turn" : " turns")
        << " of the history and the record wallet are forgotten;\n"
        << (c.all ? "  the settings and the privacy choices are forgotten too (--all);\n"
                  : "  the settings and the privacy choices are kept (--all forgets them too);\n")
        << "  the old store is kept as " << aside << ".\n"
        << "Start over? [y/N] " << std::flush;
    if (!Confirmed(in)) {
      err << "Nothing changed.\n";
      return 1;
    }
  }

  // Closing the store folds its write-ahead log into the file, so the file alone is the old store.
  old.reset();
  if (const std::string why = MoveStore(path, aside); !why.empty()) {
    err << "tarvona reset: cannot move the old store aside (" << why << "); nothing changed\n";
    return 2;
  }
  auto fresh = SqlitePrefStore::Open(path, &error);
  const bool written = fresh && fresh->Transaction([&] {
    for (const KeptValue& v : kept) {
      if (const auto* s = std::get_if<std::string>(&v.value)) fresh->SetString(v.key, *s);
      if (const auto* i = std::get_if<int32_t>(&v.value)) fresh->SetInt(v.key, *i);
      if (const auto* f = std::get_if<float>(&v.value)) fresh->SetFloat(v.key, *f);
    }
    return true;
  });
  if (!written) {
    // Put the old store back where it was: starting over must never lose it.
    fresh.reset();
    RemoveStore(path);
    const std::string back = MoveStore(aside, path);
    err << "tarvona reset: cannot make a fresh store (" << (error.empty() ? "a write was refused" : error) << "); "
        << (back.empty() ? "the old store is back in place, nothing changed\n" : "the old store is kept as " + aside + "\n");
    return 2;
  }
  out << "Started over: the wallet is $" << kStartingWallet << " with nothing on the mat, and the history is empty"
      << (c.all ? "; the settings and the privacy choices are as on a fresh installation" : "") << ".\n"
      << "The old store is kept as " << aside << " (to go back to it, close the game and move it over "
      << path << ").\n";
  return 0;
}

}  // namespace tv
