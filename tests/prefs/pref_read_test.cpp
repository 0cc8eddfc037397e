// Reads of a store whose file another program holds locked (or cannot be read for another cause):
// a read that fails is never taken for a missing key. The store answers what it last read or
// wrote, says so, and knows only what was committed.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "support/reader_lock.h"
#include "temp_dir.h"

namespace tv {
namespace {

using testing::ReaderLock;
using testing::RollbackJournalFiles;
using testing_support::TempDir;

int Exec(const std::string& file, const char* sql) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return rc;
}

const char* StateName(ReadState s) {
  switch (s) {
    case ReadState::Read: return "read";
    case ReadState::Kept: return "kept";
    case ReadState::Unreadable: return "unreadable";
  }
  return "?";
}

// A typed read as text, the default marked: "Lan", "1", "0.5", "default".
std::string TypedRead(PrefStore& store, PrefType type, const std::string& key) {
  switch (type) {
    case PrefType::String: {
      const std::string v = store.GetString(key, "\x01");
      return v == "\x01" ? "default" : v;
    }
    case PrefType::Int: {
      const int32_t v = store.GetInt(key, -7);
      return v == -7 ? "default" : std::to_string(v);
    }
    case PrefType::Float: {
      const float v = store.GetFloat(key, -7.5f);
      return v == -7.5f ? "default" : std::to_string(v).substr(0, 3);
    }
  }
  return "?";
}

TEST(PrefReads, TypedReadsTellAMissingKeyABadValueAndAFileThatCannotBeReadApart) {
  RollbackJournalFiles journal;
  if (!journal.ok()) GTEST_SKIP() << "no dot-file locking in this SQLite";
  TempDir dir;
  const std::string file = dir / "prefs.sqlite3";
  {
    auto setup = SqlitePrefStore::Open(file);
    ASSERT_TRUE(setup);
    setup->SetString("name", "Lan");
    setup->SetInt("lang", 1);
    setup->SetFloat("volume", 0.5f);
  }
  // Values of no use as their type, as a hand edit or another program may leave them.
  ASSERT_EQ(Exec(file, "INSERT INTO prefs VALUES('badInt', 'int', '12x'), ('badFloat', 'float', 'abc'), "
                       "('badType', 'blob', '1')"),
            SQLITE_OK);
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  auto store = SqlitePrefStore::OpenForGame(file);
  ASSERT_TRUE(store);
  // Written by another program after the store opened: the store has never seen it.
  ASSERT_EQ(Exec(file, "INSERT INTO prefs VALUES('late', 'string', 'x')"), SQLITE_OK);

  struct Case {
    const char* key;
    PrefType type;
    const char* free;    // the answer while the file can be read
    const char* locked;  // ... and while another program holds it
    ReadState lockedState;
  } cases[] = {
      {"name", PrefType::String, "Lan", "Lan", ReadState::Kept},
      {"lang", PrefType::Int, "1", "1", ReadState::Kept},
      {"volume", PrefType::Float, "0.5", "0.5", ReadState::Kept},
      // Missing: the default both ways, and under the lock no knowledge at all.
      {"none", PrefType::String, "default", "default", ReadState::Unreadable},
      {"none", PrefType::Int, "default", "default", ReadState::Unreadable},
      {"none", PrefType::Float, "default", "default", ReadState::Unreadable},
      // A value of no use as its type, or of another type: the default, as the file says it.
      {"badInt", PrefType::Int, "default", "default", ReadState::Kept},
      {"badFloat", PrefType::Float, "default", "default", ReadState::Kept},
      {"badType", PrefType::String, "default", "default", ReadState::Kept},
      {"name", PrefType::Int, "default", "default", ReadState::Kept},
      {"lang", PrefType::String, "default", "default", ReadState::Kept},
      // Never seen by this store: under the lock it cannot say.
      {"late", PrefType::String, "x", "default", ReadState::Unreadable},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " as " + std::to_string(static_cast<int>(c.type)));
    EXPECT_EQ(TypedRead(*store, c.type, c.key), c.free);
    EXPECT_EQ(StateName(store->lastRead()), StateName(ReadState::Read));
  }
  // "late" was just read: forget it again for the locked round (a fresh store, same file).
  store.reset();
  ASSERT_EQ(Exec(file, "DELETE FROM prefs WHERE key = 'late'"), SQLITE_OK);
  store = SqlitePrefStore::OpenForGame(file);
  ASSERT_EQ(Exec(file, "INSERT INTO prefs VALUES('late', 'string', 'x')"), SQLITE_OK);

  ReaderLock lock(file);
  ASSERT_TRUE(lock.Hold());
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("locked: ") + c.key + " as " + std::to_string(static_cast<int>(c.type)));
    EXPECT_EQ(TypedRead(*store, c.type, c.key), c.locked);
    EXPECT_EQ(StateName(store->lastRead()), StateName(c.lockedState));
  }
  EXPECT_TRUE(store->HasKey("name"));
  EXPECT_EQ(store->lastRead(), ReadState::Kept);
  EXPECT_EQ(store->List().size(), 5u) << "every row known of a known type, not a part of the table";
  EXPECT_EQ(store->lastRead(), ReadState::Kept);
  lock.Release();

  // The file answers again: the other program's value is there.
  EXPECT_EQ(store->GetString("late", ""), "x");
  EXPECT_EQ(store->lastRead(), ReadState::Read);
  Log::SetSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u) << "one line when reading fails, not one per read";
  EXPECT_NE(warnings[0].find("could not read"), std::string::npos) << warnings[0];
}

TEST(PrefReads, WhatTheStoreKeepsIsWhatWasCommittedAndALockLetGoWithinTheWaitIsWaitedFor) {
  RollbackJournalFiles journal;
  if (!journal.ok()) GTEST_SKIP() << "no dot-file locking in this SQLite";
  TempDir dir;
  const std::string file = dir / "prefs.sqlite3";
  auto store = SqlitePrefStore::OpenForGame(file);
  ASSERT_TRUE(store);
  store->SetString("moneyTotal", "300");
  // A transaction rolled back (here given up; a refused write does the same) is no knowledge.
  EXPECT_FALSE(store->Transaction([&] {
    store->SetString("moneyTotal", "999");
    return false;
  }));
  ReaderLock lock(file);
  ASSERT_TRUE(lock.Hold());
  EXPECT_EQ(store->GetString("moneyTotal", ""), "300");
  EXPECT_EQ(store->lastRead(), ReadState::Kept);
  store->SetString("moneyTotal", "5");  // refused: the file is held
  EXPECT_FALSE(store->canSave());
  EXPECT_EQ(store->GetString("moneyTotal", ""), "300");
  lock.Release();
  store->SetString("moneyTotal", "310");
  ASSERT_TRUE(store->canSave());
  store->DeleteKey("name");
  ASSERT_TRUE(lock.Hold());
  EXPECT_EQ(store->GetString("moneyTotal", ""), "310") << "the last value committed";
  EXPECT_EQ(store->lastRead(), ReadState::Kept);
  lock.Release();
  store->DeleteAll();
  ASSERT_TRUE(lock.Hold());
  EXPECT_EQ(store->GetString("moneyTotal", "none"), "none");
  EXPECT_EQ(store->lastRead(), ReadState::Unreadable) << "deleted: nothing to keep";
  lock.Release();

  // A store that waits (the tools wait 2 s) reads a file let go within its wait as it stands.
  store->SetString("moneyTotal", "320");
  auto tool = SqlitePrefStore::Open(file);
  ASSERT_TRUE(tool);
  ASSERT_TRUE(lock.Hold());
  ASSERT_EQ(lock.Exec("UPDATE prefs SET value = '330' WHERE key = 'moneyTotal'"), SQLITE_OK);
  std::thread letGo([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    lock.Release();
  });
  EXPECT_EQ(tool->GetString("moneyTotal", ""), "330");
  EXPECT_EQ(tool->lastRead(), ReadState::Read);
  letGo.join();
}

}  // namespace
}  // namespace tv
