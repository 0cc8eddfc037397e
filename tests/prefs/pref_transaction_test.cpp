// Writes that belong together, under real faults: a statement refused by the file (a trigger that
// raises), a full file system, a read-only mount and a file locked by another program. A value
// and its check copy never disagree; the old pair stays; one log line says so; the store keeps
// trying and saves again once it can.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>

#include "support/fault_mounts.h"
#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/turn_history.h"
#include "temp_dir.h"

namespace tv {
namespace {

using testing::FaultMount;
using testing_support::TempDir;

struct LogWatch {
  std::vector<std::string> warnings, infos;
  LogWatch() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
      if (level == LogLevel::Info) infos.emplace_back(line);
    });
  }
  ~LogWatch() { Log::SetSink(nullptr); }
};

// Another program's connection to the same file.
struct Other {
  sqlite3* db = nullptr;
  explicit Other(const std::string& path) { sqlite3_open(path.c_str(), &db); }
  ~Other() { sqlite3_close(db); }
  int Exec(const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }
};

bool SavePair(PrefStore& s, const std::string& v) { return s.SetStrings({{"moneyTotal", v}, {"moneyTotalmh", v + "!"}}); }

void ExpectPair(PrefStore& s, const std::string& v) {
  EXPECT_EQ(s.GetString("moneyTotal"), v);
  EXPECT_EQ(s.GetString("moneyTotalmh"), v + "!");
}

constexpr const char* kRefuseCheckCopy =
    "CREATE TRIGGER refuse_i BEFORE INSERT ON prefs WHEN NEW.key = 'moneyTotalmh' BEGIN SELECT RAISE(ABORT, 'refused'); END;"
    "CREATE TRIGGER refuse_u BEFORE UPDATE ON prefs WHEN NEW.key = 'moneyTotalmh' BEGIN SELECT RAISE(ABORT, 'refused'); END;";

TEST(PrefTransaction, ARefusedCheckCopyKeepsTheOldPairLogsOnceAndTheNextSaveWorks) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  auto store = SqlitePrefStore::Open(path);
  ASSERT_TRUE(store);
  ASSERT_TRUE(SavePair(*store, "100"));
  Other other(path);
  ASSERT_EQ(other.Exec(kRefuseCheckCopy), SQLITE_OK);

  LogWatch log;
  for (const char* v : {"200", "300", "400"}) {
    EXPECT_FALSE(SavePair(*store, v));
    ExpectPair(*store, "100");  // the plain value was not committed without its copy
    EXPECT_FALSE(store->canSave());
  }
  ASSERT_EQ(log.warnings.size(), 1u) << "one line when saving starts to fail";
  EXPECT_NE(log.warnings[0].find("refused"), std::string::npos) << log.warnings[0];

  ASSERT_EQ(other.Exec("DROP TRIGGER refuse_i; DROP TRIGGER refuse_u;"), SQLITE_OK);
  EXPECT_TRUE(SavePair(*store, "500"));
  ExpectPair(*store, "500");
  EXPECT_TRUE(store->canSave());
  EXPECT_EQ(log.warnings.size(), 1u);
  EXPECT_EQ(log.infos.size(), 1u) << "one line when it works again";
  // And the file agrees once reopened.
  store.reset();
  store = SqlitePrefStore::Open(path);
  ExpectPair(*store, "500");
}

TEST(PrefTransaction, EverythingInsideOneTransactionGoesTogetherOrNotAtAll) {
  // Both backends: a body that gives up, and a nested transaction that fails, undo all of it;
  // statements of another table of the same file join through connection().
  TempDir dir;
  MemoryPrefStore memory;
  auto file = SqlitePrefStore::Open(dir / "prefs.sqlite3");
  for (PrefStore* s : {static_cast<PrefStore*>(&memory), static_cast<PrefStore*>(file.get())}) {
    s->SetString("a", "1");
    EXPECT_FALSE(s->Transaction([&] {
      s->SetString("a", "2");
      s->SetInt("b", 3);
      return false;
    }));
    EXPECT_EQ(s->GetString("a"), "1");
    EXPECT_FALSE(s->HasKey("b"));
    EXPECT_FALSE(s->Transaction([&] {
      s->SetString("a", "4");
      s->Transaction([&] { return false; });
      return true;
    }));
    EXPECT_EQ(s->GetString("a"), "1");
    EXPECT_TRUE(s->Transaction([&] {
      s->SetString("a", "5");
      return s->Transaction([&] {
        s->SetFloat("c", 0.5f);
        return true;
      });
    }));
    EXPECT_EQ(s->GetString("a"), "5");
    EXPECT_EQ(s->GetFloat("c"), 0.5f);
  }
  sqlite3* db = file->connection();
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE extra(n INTEGER NOT NULL)", nullptr, nullptr, nullptr), SQLITE_OK);
  auto extraRows = [&] {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT count(*) FROM extra", -1, &st, nullptr);
    sqlite3_step(st);
    const int n = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return n;
  };
  EXPECT_FALSE(file->Transaction([&] {
    file->SetString("a", "6");
    sqlite3_exec(db, "INSERT INTO extra VALUES(1)", nullptr, nullptr, nullptr);
    if (sqlite3_exec(db, "INSERT INTO extra VALUES(NULL)", nullptr, nullptr, nullptr) != SQLITE_OK)
      file->WriteFailed(sqlite3_errmsg(db));
    return true;
  }));
  EXPECT_EQ(file->GetString("a"), "5");
  EXPECT_EQ(extraRows(), 0);
}

TEST(PrefTransaction, WhateverTheDatabaseAnswersTheWritesOfOneTransactionAreWholeOrAbsent) {
  // A trigger refuses one statement of a settlement-like transaction (the wallet, its check copy,
  // the stake, a history row) in each of the ways SQLite can: ABORT undoes the statement, FAIL
  // keeps what the statement did so far, ROLLBACK ends the whole transaction at once (as a full
  // disk or an I/O error may), after which a careless next statement would commit on its own.
  const char* kinds[] = {"ABORT", "FAIL", "ROLLBACK"};
  struct Target {
    const char* table;
    const char* when;
  } targets[] = {{"prefs", "NEW.key = 'moneyTotal'"}, {"prefs", "NEW.key = 'moneyTotalmh'"},
                 {"prefs", "NEW.key = 'moneyStake'"}, {"turns", "1"}};
  for (const char* kind : kinds) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(kind) + " on " + target.table + " when " + target.when);
      TempDir dir;
      const std::string path = dir / "prefs.sqlite3";
      auto store = SqlitePrefStore::Open(path);
      ASSERT_TRUE(store && store->history());
      auto settle = [&](const std::string& wallet, int* committed) {
        return store->Transaction([&] {
          store->SetString("moneyTotal", wallet);
          store->SetString("moneyTotalmh", wallet + "!");
          store->SetString("moneyStake", wallet + "s");
          TurnRecord t;
          t.mode = "computer";
          t.result = "EVEN";
          t.wallet = std::stoll(wallet);
          store->history()->Append(t);
          store->AfterCommit([committed] { ++*committed; });
          return true;
        });
      };
      int committed = 0;
      ASSERT_TRUE(settle("100", &committed));
      ASSERT_EQ(committed, 1);
      Other other(path);
      for (const char* op : {"INSERT", "UPDATE"}) {
        ASSERT_EQ(other.Exec(std::string("CREATE TRIGGER refuse_") + op + " BEFORE " + op + " ON " + target.table +
                             " WHEN " + target.when + " BEGIN SELECT RAISE(" + kind + ", 'refused'); END"),
                  SQLITE_OK);
      }
      for (const char* wallet : {"200", "300"}) {  // a second try must not finish the first's half
        EXPECT_FALSE(settle(wallet, &committed));
        EXPECT_EQ(committed, 1) << "nothing may say it was stored";
        for (auto* s : {store.get()}) {
          EXPECT_EQ(s->GetString("moneyTotal"), "100");
          EXPECT_EQ(s->GetString("moneyTotalmh"), "100!");
          EXPECT_EQ(s->GetString("moneyStake"), "100s");
          EXPECT_EQ(s->history()->Recent(0).size(), 1u);
        }
      }
      ASSERT_EQ(other.Exec("DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE;"), SQLITE_OK);
      EXPECT_TRUE(settle("400", &committed));
      EXPECT_EQ(committed, 2);
      store.reset();
      store = SqlitePrefStore::Open(path);
      EXPECT_EQ(store->GetString("moneyTotal"), "400");
      EXPECT_EQ(store->GetString("moneyTotalmh"), "400!");
      EXPECT_EQ(store->GetString("moneyStake"), "400s");
      const auto turns = store->history()->Recent(0);
      ASSERT_EQ(turns.size(), 2u);
      EXPECT_EQ(turns.back().wallet, 400);
    }
  }
}

TEST(PrefTransaction, AFullFileSystemNeverSplitsAPair) {
  TempDir dir;
  const std::string at = dir / "small";
  FaultMount small = FaultMount::Tmpfs(at, 96 * 1024);
  if (!small.ok()) GTEST_SKIP() << small.why();
  auto store = SqlitePrefStore::Open(at + "/prefs.sqlite3");
  ASSERT_TRUE(store);
  // Ever longer values until the file system is full; every pair read back is one pair.
  LogWatch log;
  std::string last;
  int refused = 0;
  for (int n = 1; n < 400 && refused < 5; ++n) {
    const std::string v = std::to_string(n) + std::string(static_cast<size_t>(n) * 97, 'x');
    if (SavePair(*store, v)) {
      last = v;
    } else {
      ++refused;
    }
    ASSERT_EQ(store->GetString("moneyTotalmh"), store->GetString("moneyTotal") + "!") << "at " << n;
    ASSERT_EQ(store->GetString("moneyTotal"), last) << "at " << n;
  }
  ASSERT_GT(refused, 0) << "the file system never filled";
  EXPECT_FALSE(store->canSave());
  EXPECT_EQ(log.warnings.size(), 1u);
  // A short pair fits again once it can.
  store->DeleteKey("moneyTotal");
  store.reset();
  store = SqlitePrefStore::Open(at + "/prefs.sqlite3");
  ASSERT_TRUE(store);
  EXPECT_EQ(store->GetString("moneyTotalmh"), last + "!");
}

TEST(PrefTransaction, AStoreOnAReadOnlyMountIsReadKeptAndWrittenAgainOnceItCanBe) {
  TempDir dir;
  const std::string real = dir / "real";
  std::filesystem::create_directories(real);
  {
    auto store = SqlitePrefStore::Open(real + "/prefs.sqlite3");
    ASSERT_TRUE(SavePair(*store, "900"));
  }
  const std::string view = dir / "view";
  FaultMount ro = FaultMount::ReadOnlyView(real, view);
  if (!ro.ok()) GTEST_SKIP() << ro.why();

  EXPECT_FALSE(SqlitePrefStore::Open(view + "/prefs.sqlite3")) << "a read-only file is no store to write";
  LogWatch log;
  auto store = SqlitePrefStore::OpenForGame(view + "/prefs.sqlite3");
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->readOnly());
  ExpectPair(*store, "900");  // the saved wallet stays in view
  EXPECT_FALSE(store->canSave());
  EXPECT_FALSE(SavePair(*store, "950"));
  ExpectPair(*store, "900");

  ASSERT_TRUE(ro.MakeWritable());
  EXPECT_TRUE(SavePair(*store, "950")) << "the next write finds the store writable, with no wait";
  EXPECT_FALSE(store->readOnly());
  EXPECT_TRUE(store->canSave());
  store.reset();
  auto check = SqlitePrefStore::Open(real + "/prefs.sqlite3");
  ExpectPair(*check, "950");
}

TEST(PrefTransaction, AStoreLockedByAnotherProgramIsStillReadAndSavedOnceReleased) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  {
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(SavePair(*store, "700"));
  }
  // Another program writing in the store and holding its lock.
  Other other(path);
  ASSERT_EQ(other.Exec("BEGIN IMMEDIATE; UPDATE prefs SET value = 'x' WHERE key = 'strName';"), SQLITE_OK);
  auto store = SqlitePrefStore::OpenForGame(path);
  ASSERT_TRUE(store);
  ExpectPair(*store, "700");
  EXPECT_FALSE(SavePair(*store, "750"));
  ExpectPair(*store, "700");
  EXPECT_FALSE(store->canSave());
  // A second refused save does not wait for the lock as long as the first one did.
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_FALSE(SavePair(*store, "760"));
  EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
  ASSERT_EQ(other.Exec("COMMIT"), SQLITE_OK);
  EXPECT_TRUE(SavePair(*store, "780"));
  ExpectPair(*store, "780");
  EXPECT_TRUE(store->canSave());
}

}  // namespace
}  // namespace tv
