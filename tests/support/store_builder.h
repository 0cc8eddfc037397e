#pragma once
// The one way a test fills a store before the game opens it: a fresh data folder whose store holds
// a wallet, a stake on the mat (each with its check copy, as the game writes them) and a note value.
#include <string>

#include "platform/prefs/sqlite_pref_store.h"
#include "storage/save_load_data.h"
#include "storage/stored_keys.h"
#include "support/process_globals_scope.h"
#include "support/table_rig.h"

namespace tv::testing {

struct StoredMoney {
  int wallet = 100;
  int stake = 0;          ///< dollars lying on the mat, paid back when the table opens
  float noteValue = 10;   ///< the note value the table stakes with
};

/// A fresh data folder named after `name` whose store holds `money`.
inline std::string StoreWith(const std::string& name, StoredMoney money) {
  const std::string dir = FreshDataDir(name);
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  ProcessGlobalsScope globals(nullptr, store.get());
  SaveLoadData::SaveData(stored::kMoneyTotal, std::to_string(money.wallet), true);
  SaveLoadData::SaveData(stored::kMoneyStake, std::to_string(money.stake), true);
  store->SetFloat(stored::kMoneyBet, money.noteValue);
  return dir;
}

}  // namespace tv::testing
