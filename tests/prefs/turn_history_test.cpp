// The turn history beside the preferences: one transaction with the wallet, the newest 1,000
// turns, the prefs table as it always was, and a foreign turns table left alone.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "temp_dir.h"

namespace tv {
namespace {

using testing_support::TempDir;

// Works through a connection of its own, beside any store. A failed ASSERT here leaves only this
// helper, and the calling test goes on.
void Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  // SQLite allocates the message only on failure, and freeing null does nothing.
  sqlite3_free(err);
  sqlite3_close(db);
}

// The id is left unset because Append writes it into the record. Only the wallet differs between
// turns, so it tells them apart.
TurnRecord Turn(int64_t wallet) {
  TurnRecord t;
  t.time = 1700000000;
  t.mode = "computer";
  t.result = "EVEN";
  t.count = 2;
  t.stakeEven = 5;
  t.net = 5;
  t.wallet = wallet;
  t.commitment = std::string(64, 'a');
  t.seed = std::string(64, 'b');
  return t;
}

// A settlement: the wallet with its check copy and the turn's row.
bool Settle(PrefStore& s, int64_t wallet) {
  // The lambda returns Append's answer alone. A refusal inside SetStrings must therefore reach the
  // caller through Transaction's own result, which the "check copy refused" case checks.
  return s.Transaction([&] {
    s.SetStrings({{"moneyTotal", std::to_string(wallet)}, {"moneyTotalmh", "x" + std::to_string(wallet)}});
    TurnRecord t = Turn(wallet);
    return s.history()->Append(t);
  });
}

// A refused statement on either side rolls back the whole settlement: the wallet and the history
// keep what they held before it.
TEST(TurnHistory, ARefusedWriteOnEitherSideKeepsNeitherPart) {
  // The second trigger fires on UPDATE, so it needs the moneyTotalmh row that the first settlement
  // wrote.
  struct Case {
    const char* name;
    const char* trigger;
  } cases[] = {
      {"history refused",
       "CREATE TRIGGER no_turns BEFORE INSERT ON turns BEGIN SELECT RAISE(ABORT, 'refused'); END"},
      {"check copy refused",
       "CREATE TRIGGER no_mh BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyTotalmh' BEGIN SELECT RAISE(ABORT, "
       "'refused'); END"},
  };
  for (const Case& c : cases) {
    // Declared before the store, so it is destroyed after it: the folder goes only once the
    // database is closed.
    TempDir dir;
    const std::string path = dir / "prefs.sqlite3";
    {
      // The inner scope closes the store before Exec changes the schema through another
      // connection. The trigger is kept in the file, so the store opened next meets it.
      auto s = SqlitePrefStore::Open(path);
      ASSERT_TRUE(s && s->history());
      ASSERT_TRUE(Settle(*s, 30));
    }
    Exec(path, c.trigger);
    auto s = SqlitePrefStore::Open(path);
    EXPECT_FALSE(Settle(*s, 45)) << c.name;
    EXPECT_EQ(s->GetString("moneyTotal"), "30") << c.name;
    EXPECT_EQ(s->GetString("moneyTotalmh"), "x30") << c.name;
    // Recent(0) sets no limit of its own. A second row here would be the turn of the refused
    // settlement, left without its wallet.
    const auto turns = s->history()->Recent(0);
    ASSERT_EQ(turns.size(), 1u) << c.name;
    EXPECT_EQ(turns[0].wallet, 30) << c.name;
  }
}

TEST(TurnHistory, KeepsTheNewest1000TurnsWithNumbersNeverReused) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  {
    auto s = SqlitePrefStore::Open(path);
    s->Transaction([&]() -> bool {
      for (int i = 1; i <= 1005; ++i) {
        TurnRecord t = Turn(i);
        EXPECT_TRUE(s->history()->Append(t));
        EXPECT_EQ(t.id, i);
      }
      return true;
    });
  }
  auto s = SqlitePrefStore::Open(path);
  const auto all = s->history()->Recent(0);
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_EQ(all.front().id, 6);
  // The chain runs through every kept row, and the first kept one states the hash of turn 5, the
  // newest dropped, which it continues from.
  for (size_t i = 0; i < all.size(); ++i) {
    ASSERT_EQ(all[i].chain, ChainOf(all[i], all[i].prevChain)) << all[i].id;
    if (i > 0) {
      ASSERT_EQ(all[i].prevChain, all[i - 1].chain) << all[i].id;
    }
  }
  std::string chain = kChainStart;
  for (int i = 1; i <= 5; ++i) {
    TurnRecord r = Turn(i);
    r.id = i;
    chain = ChainOf(r, chain);
  }
  EXPECT_EQ(all.front().prevChain, chain);
  EXPECT_EQ(all.back().id, 1005);
  EXPECT_EQ(all.back().wallet, 1005);
  EXPECT_EQ(all.back().seed, std::string(64, 'b'));
  const auto last3 = s->history()->Recent(3);
  ASSERT_EQ(last3.size(), 3u);
  EXPECT_EQ(last3.front().id, 1003);
  EXPECT_FALSE(s->history()->Get(5));
  ASSERT_TRUE(s->history()->Get(6));
  TurnRecord t = Turn(1);
  s->history()->Append(t);
  EXPECT_EQ(t.id, 1006);

  MemoryTurnHistory m;
  for (int i = 0; i < 1001; ++i) {
    TurnRecord r = Turn(i);
    m.Append(r);
  }
  EXPECT_EQ(m.Recent(0).size(), 1000u);
  EXPECT_EQ(m.Recent(0).front().id, 2);
  EXPECT_NE(m.Recent(0).front().prevChain, kChainStart);
}

// A history written before rows held faces, the player's seed and the chain: opened, every row and
// the wallet are still there, the rows read as first-scheme rows with the chain laid over them,
// what came into the wallet between two turns is worked out from their wallets, and new rows
// carry on the chain and the numbering.
TEST(TurnHistory, AHistoryOfTheFirstShapeKeepsEveryRowAndGainsTheChain) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  Exec(path,
       "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
       "INSERT INTO prefs VALUES('moneyTotal', 'string', '60');"
       "CREATE TABLE turns(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, mode TEXT NOT NULL, "
       "result TEXT NOT NULL, count INTEGER NOT NULL, stake_even INTEGER NOT NULL, stake_odd INTEGER NOT NULL, "
       "net INTEGER NOT NULL, wallet INTEGER NOT NULL, riding INTEGER NOT NULL, commitment TEXT NOT NULL, "
       "seed TEXT NOT NULL);"
       "INSERT INTO turns VALUES(1, 1700000000, 'computer', 'EVEN', 2, 5, 0, 5, 25, 5, 'c1', 's1');"
       "INSERT INTO turns VALUES(2, 1700000100, 'friends', 'ODD', 1, 0, 0, 0, 0, 0, '', '');"
       // $25 granted between turns 1 and 3: 25 + 5 + 25 added - 5 lost = 50
       "INSERT INTO turns VALUES(3, 1700000200, 'computer', 'ODD', 3, 5, 0, -5, 50, 0, 'c3', 's3');");
  auto s = SqlitePrefStore::Open(path);
  ASSERT_TRUE(s && s->history());
  EXPECT_EQ(s->GetString("moneyTotal"), "60");
  auto rows = s->history()->Recent(0);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].seed, "s1");
  EXPECT_EQ(rows[2].wallet, 50);
  EXPECT_EQ(rows[2].added, 25);
  EXPECT_EQ(rows[0].prevChain, kChainStart);
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].scheme, TurnRecord::kFirstScheme);
    EXPECT_EQ(rows[i].chain, ChainOf(rows[i], rows[i].prevChain));
    if (i > 0) {
      EXPECT_EQ(rows[i].prevChain, rows[i - 1].chain);
    }
  }
  TurnRecord t = Turn(70);
  ASSERT_TRUE(s->history()->Append(t));
  EXPECT_EQ(t.id, 4);
  EXPECT_EQ(t.prevChain, rows[2].chain);
  s.reset();
  // Opened again, nothing is migrated twice.
  auto again = SqlitePrefStore::Open(path);
  rows = again->history()->Recent(0);
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3].prevChain, rows[2].chain);
}

TEST(TurnHistory, ThePrefsTableStaysAsItWasAndAForeignTurnsTableIsLeftAlone) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  // The foreign table must exist before the store first opens the file, since it takes the very
  // name the history uses. The store then offers no history but still keeps preferences.
  Exec(path, "CREATE TABLE turns(x); INSERT INTO turns VALUES('theirs');");
  {
    auto s = SqlitePrefStore::Open(path);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->history(), nullptr);
    s->SetString("strName", "An");
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  sqlite3_stmt* st = nullptr;
  // sqlite_master holds the text of the CREATE statement, so a changed column or constraint shows
  // up in the comparison.
  sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE name = 'prefs'", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  // SQLite owns this text and frees it with the statement, so it is copied into a string before
  // the finalize.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))),
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
  sqlite3_finalize(st);
  sqlite3_prepare_v2(db, "SELECT x FROM turns", -1, &st, nullptr);
  ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), "theirs");
  sqlite3_finalize(st);
  sqlite3_close(db);
  EXPECT_EQ(SqlitePrefStore::Open(path)->GetString("strName"), "An");
}

}  // namespace
}  // namespace tv
