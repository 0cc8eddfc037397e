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

// With 1005 turns added and 1000 kept, numbers 1 to 5 go and 6 to 1005 stay.
TEST(TurnHistory, KeepsTheNewest1000TurnsWithNumbersNeverReused) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  {
    auto s = SqlitePrefStore::Open(path);
    // One transaction holds all the appends, which spares a commit to disk for each of them.
    s->Transaction([&]() -> bool {
      for (int i = 1; i <= 1005; ++i) {
        TurnRecord t = Turn(i);
        EXPECT_TRUE(s->history()->Append(t));
        EXPECT_EQ(t.id, i);
      }
      return true;
    });
  }
  // Opened anew, so the rows read below come from the file, and the next number, 1006, has to
  // carry on from what was stored.
  auto s = SqlitePrefStore::Open(path);
  const auto all = s->history()->Recent(0);
  ASSERT_EQ(all.size(), 1000u);
  EXPECT_EQ(all.front().id, 6);
  EXPECT_EQ(all.back().id, 1005);
  EXPECT_EQ(all.back().wallet, 1005);
  EXPECT_EQ(all.back().seed, std::string(64, 'b'));
  // The limit picks the newest turns but the order stays oldest first: 1003, 1004, 1005.
  const auto last3 = s->history()->Recent(3);
  ASSERT_EQ(last3.size(), 3u);
  EXPECT_EQ(last3.front().id, 1003);
  EXPECT_FALSE(s->history()->Get(5));
  ASSERT_TRUE(s->history()->Get(6));
  TurnRecord t = Turn(1);
  s->history()->Append(t);
  EXPECT_EQ(t.id, 1006);

  // The in-memory history keeps the same limit: 1001 turns leave numbers 2 to 1001.
  MemoryTurnHistory m;
  for (int i = 0; i < 1001; ++i) {
    TurnRecord r = Turn(i);
    m.Append(r);
  }
  EXPECT_EQ(m.Recent(0).size(), 1000u);
  EXPECT_EQ(m.Recent(0).front().id, 2);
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
