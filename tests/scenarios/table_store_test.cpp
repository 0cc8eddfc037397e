// The money a player trusts to the table, stored: the stakes on the mat are stored with the
// wallet at every change and refunded exactly once at the next start; refused writes keep the old
// pair while the game plays on and says so; a store that cannot be written is still read; the
// wallet stops at the ceiling where a float still counts every dollar; quitting takes the stakes
// back.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "app/game_app.h"
#include "app/state_dump.h"
#include "platform/input/script_source.h"
#include "platform/core/log.h"
#include "platform/ui/text.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "flow/modules.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "table/table_texts.h"
#include "support/fault_mounts.h"
#include "support/process_globals_scope.h"
#include "support/reader_lock.h"
#include "support/store_builder.h"
#include "support/table_rig.h"

namespace tv {
namespace {

using testing::FaultMount;
using testing::FreshDataDir;
using testing::StoreWith;
using Table = testing::TableRig;

struct Money {
  std::string wallet, stake;
};

/// What the store holds now, read by another connection (the table may still be running).
Money Stored(const std::string& dir) {
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  PrefStore* was = SaveLoadData::store();
  SaveLoadData::SetStore(store.get());
  Money m{SaveLoadData::LoadData("moneyTotal", true), SaveLoadData::LoadData("moneyStake", true)};
  SaveLoadData::SetStore(was);
  return m;
}

int Exec(const std::string& dir, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

Vec2 EvenSpot(Table& t) { return t.Screen(Vec3(-9, 0, -4)); }
void EnableStaking(Table& t) { t.Tap(Vec2(2, 478)); }
bool NotSavedShown(Table& t) {
  Text* line = t.game()->textNotSaved;
  return line && line->gameObject()->activeInHierarchy();
}

TEST(TableStore, EveryStakeIsStoredWithTheWalletAndQuittingTakesItBack) {
  const std::string dir = StoreWith("ride", {.wallet = 100});
  {
    Table t(true, 3, dir);
    EnableStaking(t);
    t.Tap(EvenSpot(t));
    t.Tap(EvenSpot(t));
    ASSERT_EQ(t.game()->stakeEven(), 20);
    const Money m = Stored(dir);
    EXPECT_EQ(m.wallet, "80");  // the wallet as the player sees it ...
    EXPECT_EQ(m.stake, "20");   // ... and what lies on the mat, stored together
    t.input().Click("CleanBet");
    t.Frames(2);
    EXPECT_EQ(Stored(dir).wallet, "90");
    EXPECT_EQ(Stored(dir).stake, "10");
    EXPECT_FALSE(NotSavedShown(t));
    t.engine().Quit();  // the quit path (window closed, a signal, the Exit button) ends the run
  }
  EXPECT_EQ(Stored(dir).wallet, "100");
  EXPECT_EQ(Stored(dir).stake, "0");
}

TEST(TableStore, AStakeLeftOnTheMatIsRefundedExactlyOnceAtTheNextStart) {
  // A session killed with $40 on the mat left 60 + 40 stored.
  const std::string dir = StoreWith("refund", {.wallet = 60, .stake = 40});
  for (int start = 0; start < 3; ++start) {
    Table t(true, 3, dir);
    EXPECT_EQ(t.game()->moneyTotalValue(), 100) << "start " << start;
    EXPECT_EQ(Stored(dir).wallet, "100");
    EXPECT_EQ(Stored(dir).stake, "0");
  }
  // An empty wallet with its last dollars on the mat gets them back (not the $25 grant).
  {
    Table t(true, 3, StoreWith("refund-all-in", {.wallet = 0, .stake = 7}));
    EXPECT_EQ(t.game()->moneyTotalValue(), 7);
  }
  // A stake record that fails its check is not money: nothing is refunded.
  const std::string forged = StoreWith("refund-forged", {.wallet = 60, .stake = 0});
  ASSERT_EQ(Exec(forged, "UPDATE prefs SET value = '5000' WHERE key = 'moneyStake'"), SQLITE_OK);
  Table f(true, 3, forged);
  EXPECT_EQ(f.game()->moneyTotalValue(), 60);
}

TEST(TableStore, RefusedWritesKeepTheOldPairThePlayerPlaysOnAndTheNextSaveStoresAll) {
  const std::string dir = StoreWith("refused", {.wallet = 100});
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  {
    Table t(true, 3, dir);
    GameMain* g = t.game();
    EnableStaking(t);
    // The file refuses the check copy of the wallet (as a full disk or an I/O error would).
    ASSERT_EQ(Exec(dir, "CREATE TRIGGER r BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyTotalmh' "
                        "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
              SQLITE_OK);
    for (int i = 0; i < 3; ++i) t.Tap(EvenSpot(t));
    EXPECT_EQ(g->moneyTotalValue(), 70);  // played on with the wallet in memory
    EXPECT_EQ(g->stakeEven(), 30);
    EXPECT_EQ(Stored(dir).wallet, "100");  // the old pair, whole: never a plain value alone
    EXPECT_EQ(Stored(dir).stake, "0");
    EXPECT_TRUE(NotSavedShown(t));
    EXPECT_EQ(warnings.size(), 1u) << "one clear line, not one per note";
    // The file takes writes again; the next save (a pause here) stores everything.
    ASSERT_EQ(Exec(dir, "DROP TRIGGER r"), SQLITE_OK);
    t.engine().SetPaused(true);
    t.engine().SetPaused(false);
    EXPECT_EQ(Stored(dir).wallet, "70");
    EXPECT_EQ(Stored(dir).stake, "30");
    t.Frames(1);
    EXPECT_FALSE(NotSavedShown(t));
  }
  Log::SetSink(nullptr);
  EXPECT_EQ(Stored(dir).wallet, "100");
}

TEST(TableStore, AStoreThatCannotBeWrittenStillShowsTheRealWalletAndSaysSo) {
  const std::string real = StoreWith("readonly", {.wallet = 4321});
  const std::string view = real + "-view";
  FaultMount ro = FaultMount::ReadOnlyView(real, view);
  if (!ro.ok()) GTEST_SKIP() << ro.why();
  Table t(true, 3, view);
  EXPECT_EQ(t.game()->moneyTotalValue(), 4321);
  EXPECT_TRUE(NotSavedShown(t));
  EXPECT_EQ(t.game()->textNotSaved->text, TableTexts::For(Modules::language()).notSaved);
  EnableStaking(t);
  t.Tap(EvenSpot(t));
  EXPECT_EQ(t.game()->moneyTotalValue(), 4311);  // the game plays on
  EXPECT_EQ(Stored(real).wallet, "4321");
}

// Stores `key` with its check copy from another connection, as another program (or an earlier
// version of the save, put back) would.
void PutChecked(const std::string& dir, const std::string& key, const std::string& value) {
  sqlite3* db = nullptr;
  sqlite3_open((dir + "/prefs.sqlite3").c_str(), &db);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, 'string', ?2)", -1, &st, nullptr);
  for (const auto& [k, v] : {std::pair{key, value}, std::pair{key + SaveLoadData::kCheckSuffix, SaveLoadData::MaHoa(value)}}) {
    sqlite3_bind_text(st, 1, k.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, v.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
}

TEST(TableStore, AFileLockedAgainstReadersAtATableStartNeitherResetsTheWalletNorLosesTheStake) {
  // Another program takes the file, readers and all, after the game opened it; the table starts
  // again (a new table) and a stake is laid while it holds it. The wallet stays the player's,
  // the screen says progress cannot be saved, and once the file is let go the wallet and the
  // stake are stored as they stand.
  testing::RollbackJournalFiles journal;
  if (!journal.ok()) GTEST_SKIP() << "no dot-file locking in this SQLite";
  const std::string dir = StoreWith("locked-readers", {.wallet = 300});
  Table t(true, 3, dir);
  ASSERT_EQ(t.game()->moneyTotalValue(), 300);
  {
    testing::ReaderLock lock(dir + "/prefs.sqlite3");
    ASSERT_TRUE(lock.Hold());
    t.engine().LoadScene("GameMain");
    t.Frames(3);
    GameMain* g = t.game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->moneyTotalValue(), 300) << "what the store last knew, not a new player's wallet";
    EnableStaking(t);
    t.Tap(EvenSpot(t));
    EXPECT_EQ(g->stakeEven(), 10);
    EXPECT_EQ(g->moneyTotalValue(), 290);
    EXPECT_TRUE(NotSavedShown(t));
    t.Seconds(2);  // saves tried again while it holds the file
    lock.Release();
  }
  t.Seconds(2);
  EXPECT_EQ(Stored(dir).wallet, "290");
  EXPECT_EQ(Stored(dir).stake, "10");
  EXPECT_FALSE(NotSavedShown(t));
  t.engine().Quit();
  t.Frames(1);
  t.engine().LoadScene("GameMain");  // the table goes: its stake back into the wallet
  t.Frames(2);
  EXPECT_EQ(Stored(dir).wallet, "300");
  EXPECT_EQ(Stored(dir).stake, "0");
}

TEST(TableStore, AWalletTheStoreCannotReadIsNeitherShownNorStoredUntilItCanBe) {
  // The game knows no wallet (none was stored when it read the file); another program then puts
  // one there ($5000, a save put back) and holds the file as the table starts. Taking the wallet
  // for a new player's $25 would store $25 over $5000 at the first stake.
  testing::RollbackJournalFiles journal;
  if (!journal.ok()) GTEST_SKIP() << "no dot-file locking in this SQLite";
  const std::string dir = FreshDataDir("locked-unknown");
  Table t(true, 3, dir);
  ASSERT_EQ(t.game()->moneyTotalValue(), 25);
  PutChecked(dir, "moneyTotal", "5000");
  PutChecked(dir, "moneyStake", "0");
  {
    testing::ReaderLock lock(dir + "/prefs.sqlite3");
    ASSERT_TRUE(lock.Hold());
    t.engine().LoadScene("GameMain");
    t.Frames(3);
    GameMain* g = t.game();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->moneyTotal->text, "$?") << "no amount to show";
    EXPECT_TRUE(NotSavedShown(t));
    EXPECT_EQ(g->textNotSaved->text, TableTexts::For(Modules::language()).notSaved);
    EnableStaking(t);
    t.Tap(EvenSpot(t));
    EXPECT_EQ(g->stakeEven(), 0) << "nothing staked from a wallet not read";
    t.Seconds(2);
    lock.Release();
  }
  t.Seconds(2);
  GameMain* g = t.game();
  EXPECT_EQ(g->moneyTotalValue(), 5000) << "read as soon as the file is let go";
  EXPECT_EQ(g->moneyTotal->text, "$5000");
  EXPECT_FALSE(NotSavedShown(t));
  t.Tap(EvenSpot(t));
  EXPECT_EQ(Stored(dir).wallet, "4999");  // a $1 note: no note value stored
  EXPECT_EQ(Stored(dir).stake, "1");
}

TEST(TableStore, AWalletReadAtLaunchWithoutTheLastSavesIsNeverStoredOverThem) {
  // A session stored $500 and was killed before it closed the file: that save lies in the
  // write-ahead log only. At the next launch another program holds the file, so the game reads
  // it as it stands, without the log: $300. Once the file is let go, what was played from $300
  // must not be stored over the $500.
  const std::string dir = StoreWith("as-is-older", {.wallet = 300});
  const std::string file = dir + "/prefs.sqlite3";
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto store = SqlitePrefStore::Open(file);
    SaveLoadData::SetStore(store.get());
    _exit(store && SaveLoadData::SaveData("moneyTotal", "500", true) ? 0 : 3);  // never closed
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_GT(std::filesystem::file_size(file + "-wal"), 0u);
  {
    sqlite3* holder = nullptr;
    sqlite3_open(file.c_str(), &holder);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE; "
                                   "UPDATE prefs SET value = value WHERE key = 'moneyStake'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    Table t(true, 3, dir);
    ASSERT_EQ(t.game()->moneyTotalValue(), 300);  // the file as it stands
    EXPECT_TRUE(NotSavedShown(t));
    EnableStaking(t);
    t.Tap(EvenSpot(t));
    EXPECT_EQ(t.game()->moneyTotalValue(), 290);
    sqlite3_exec(holder, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(holder);  // the last connection: the log goes into the file
    t.Seconds(3);
    EXPECT_EQ(Stored(dir).wallet, "500");
    EXPECT_TRUE(NotSavedShown(t)) << "nothing more is saved this run, and the screen says so";
  }
  EXPECT_EQ(Stored(dir).wallet, "500");
  EXPECT_EQ(Stored(dir).stake, "0");
  Table next(true, 3, dir);
  EXPECT_EQ(next.game()->moneyTotalValue(), 500);
  EXPECT_FALSE(NotSavedShown(next));
}

long long HistoryRows(const std::string& dir) {
  auto store = SqlitePrefStore::Open(dir + "/prefs.sqlite3");
  return store && store->history() ? static_cast<long long>(store->history()->Recent(0).size()) : -1;
}

TEST(TableStore, TheResultPaysOrSweepsWhenNothingCanBeSavedAndTheMoneyIsStoredOnceItCanBe) {
  // $30 on EVEN from a wallet of 300, under each way a store can refuse: a read-only file from
  // the start, the wallet's write rolled back (as on a full disk), the history row refused.
  // The result moves the money in play as always, the screen says progress cannot be saved, the
  // stored pair stays the last whole one, and once the fault goes the money in play (and the
  // turn's history row) is stored within a few seconds of play, with no further input.
  enum class Fault { ReadOnlyMount, WalletRolledBack, HistoryRefused };
  for (Fault fault : {Fault::ReadOnlyMount, Fault::WalletRolledBack, Fault::HistoryRefused}) {
    bool seen[2] = {false, false};  // an EVEN and an ODD result, whichever seeds give them
    for (uint64_t seed = 1; seed < 40 && !(seen[0] && seen[1]); ++seed) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + ", seed " + std::to_string(seed));
      const std::string real = StoreWith("unsaved" + std::to_string(static_cast<int>(fault)) + std::to_string(seed), {.wallet = 300});
      std::string dir = real;
      std::optional<FaultMount> ro;
      if (fault == Fault::ReadOnlyMount) {
        ro.emplace(FaultMount::ReadOnlyView(real, real + "-view"));
        if (!ro->ok()) GTEST_SKIP() << ro->why();
        dir = real + "-view";
      } else if (fault == Fault::WalletRolledBack) {
        ASSERT_EQ(Exec(real, "CREATE TRIGGER r BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyTotal' "
                             "BEGIN SELECT RAISE(ROLLBACK, 'disk full'); END"),
                  SQLITE_OK);
      } else {
        ASSERT_EQ(Exec(real, "CREATE TRIGGER r BEFORE INSERT ON turns BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                  SQLITE_OK);
      }
      const long long rowsBefore = HistoryRows(real);
      Table t(true, seed, dir);
      GameMain* g = t.game();
      EnableStaking(t);
      for (int i = 0; i < 3; ++i) t.Tap(EvenSpot(t));
      ASSERT_EQ(g->stakeEven(), 30);
      t.ShakeAndSettle();
      t.OpenBowl();
      if (!t.WaitForResult()) {
        if (std::getenv("TARVONA_DEBUG")) { auto d = DumpState(t.engine()); d.erase("buttons"); std::printf("%s\n", d.dump().c_str()); }
        continue;  // a throw that gives no result: the seeds decide
      }
      const bool evenWon = g->countSeed() % 2 == 0;
      if (seen[evenWon ? 0 : 1]) continue;
      seen[evenWon ? 0 : 1] = true;
      EXPECT_EQ(g->moneyTotalValue(), evenWon ? 300 : 270) << "the result moved the money in play";
      EXPECT_EQ(g->stakeEven(), evenWon ? 30 : 0);
      EXPECT_TRUE(NotSavedShown(t));
      const Money kept = Stored(real);
      EXPECT_EQ(kept.wallet, fault == Fault::HistoryRefused ? "270" : "300") << "the last whole pair";
      EXPECT_EQ(kept.stake, fault == Fault::HistoryRefused ? "30" : "0");
      EXPECT_EQ(HistoryRows(real), rowsBefore);

      if (ro) {
        ASSERT_TRUE(ro->MakeWritable());
      } else {
        ASSERT_EQ(Exec(real, "DROP TRIGGER r"), SQLITE_OK);
      }
      t.Seconds(4);
      const Money now = Stored(real);
      EXPECT_EQ(now.wallet, std::to_string(static_cast<int>(g->moneyTotalValue())));
      EXPECT_EQ(now.stake, evenWon ? "30" : "0");
      EXPECT_EQ(HistoryRows(real), rowsBefore + 1) << "the turn was kept for the history, not dropped";
      EXPECT_FALSE(NotSavedShown(t));
    }
    EXPECT_TRUE(seen[0] && seen[1]);
  }
}

TEST(TableStore, AStoreFoundDamagedAtLaunchIsRecoveredOrKeptAsideAndThePlayerIsTold) {
  struct Case {
    const char* what;
    bool readable;
  } cases[] = {{"cut short by one byte", true}, {"overwritten with text", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string dir = StoreWith(std::string("damaged-") + (c.readable ? "cut" : "text"), {.wallet = 4321});
    const std::string file = dir + "/prefs.sqlite3";
    if (c.readable) {
      std::filesystem::resize_file(file, std::filesystem::file_size(file) - 1);
    } else {
      std::ofstream(file, std::ios::trunc) << "moneyTotal=4321\n";
    }
    Table t(true, 3, dir);
    const TableTexts& says = TableTexts::For(Modules::language());
    EXPECT_EQ(t.game()->moneyTotalValue(), c.readable ? 4321 : 25);
    EXPECT_TRUE(NotSavedShown(t));
    EXPECT_EQ(t.game()->textNotSaved->text, c.readable ? says.saveRecovered : says.saveUnreadable);
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      kept += e.path().filename().string().rfind("prefs.sqlite3.damaged-", 0) == 0 ? 1 : 0;
    EXPECT_GE(kept, 1) << "the damaged file is kept beside the fresh one";
    // Said for a while, then the line goes (the fresh store saves).
    t.Seconds(kStoreNoticeTime + 0.5f);
    EXPECT_FALSE(NotSavedShown(t));
  }
}

TEST(TableStore, AStakeRefundedAtStartIsNeverAlsoRefilledByTheMenu) {
  // An empty wallet with its last $25 riding on the mat when the session died. The start puts the
  // stake back (the wallet is $25), and the menu's grant for an empty wallet must not come on top
  // of it, also when the refund itself could not be stored: the player finds $25, never $50.
  for (bool refundRefused : {false, true}) {
    SCOPED_TRACE(refundRefused ? "the refund refused by the store" : "the refund stored");
    const std::string dir = StoreWith(std::string("refund-refill-") + (refundRefused ? "refused" : "stored"), {.wallet = 0, .stake = 25});
    if (refundRefused) {
      ASSERT_EQ(Exec(dir, "CREATE TRIGGER r BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyStake' "
                          "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
                SQLITE_OK);
    }
    {
      Modules::isFirst = false;  // the menu's first visit of a launch, which refills an empty wallet
      AppOptions app;
      app.headless = true;
      app.dataDir = dir;
      app.scene = "GameMenu";
      app.seedGiven = true;
      std::string error;
      auto rt = CreateRuntime(app, std::make_unique<ScriptSource>(Script{}), error);
      ASSERT_TRUE(rt) << error;
      for (int i = 0; i < 120; ++i) rt->engine->RunFrame(1.0f / 60);
      EXPECT_TRUE(Modules::isFirst);
    }
    if (refundRefused) {
      ASSERT_EQ(Exec(dir, "DROP TRIGGER r"), SQLITE_OK);
    }
    Table t(true, 3, dir);
    EXPECT_EQ(t.game()->moneyTotalValue(), 25);
    EXPECT_EQ(Stored(dir).wallet, "25");
    EXPECT_EQ(Stored(dir).stake, "0");
  }
}

TEST(TableStore, NoStoreAtAllIsSaidOnScreenToo) {
  const std::string dir = FreshDataDir("nostore");
  std::ofstream(dir + "/file") << "x";
  Table t(true, 3, dir + "/file/below");  // a folder below a file cannot exist
  EXPECT_EQ(t.game()->moneyTotalValue(), 25);
  EXPECT_TRUE(NotSavedShown(t));
}

TEST(TableStore, TheWalletStopsAtTheCeilingAndEverySavedWalletReadsBackAsSaved) {
  struct Case {
    int stored, stake, added;
    float expect;
  } cases[] = {
      {16777200, 0, 100, 16777216},  // a payout past the ceiling stops there
      {999999999, 0, 0, 16777216},   // a stored wallet beyond it reads as the ceiling
      {16777210, 50, 0, 16777216},   // a refund too
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string dir = StoreWith("ceiling" + std::to_string(n++), {.wallet = c.stored, .stake = c.stake});
    {
      Table t(true, 3, dir);
      GameMain* g = t.game();
      g->AddValue(c.added);
      EXPECT_EQ(g->moneyTotalValue(), c.expect) << c.stored;
      g->SaveValue();
    }
    Table again(true, 3, dir);
    EXPECT_EQ(again.game()->moneyTotalValue(), c.expect) << c.stored;
    EXPECT_EQ(Stored(dir).wallet, "16777216");
  }
}

}  // namespace
}  // namespace tv
