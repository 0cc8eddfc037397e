/*
 * Checks StoreInUse over the life of a real database file: missing, held by an open store, closed
 * again, and last a file of plain words.
 */
#include "platform/prefs/store_in_use.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/prefs/sqlite_pref_store.h"
#include "temp_dir.h"

namespace tv {
namespace {

using testing_support::TempDir;

TEST(StoreInUse, HeldWhileAStoreIsOpenAndFreeOnceItIsClosed) {
  TempDir dir;
  const std::string path = dir / "prefs.sqlite3";
  EXPECT_FALSE(StoreInUse(path)) << "no file yet";
  {
    auto store = SqlitePrefStore::Open(path);
    ASSERT_TRUE(store);
    store->SetString("moneyTotal", "40");
    EXPECT_TRUE(StoreInUse(path));
    // Asking does not disturb the open store.
    store->SetString("moneyTotal", "41");
    EXPECT_EQ(store->GetString("moneyTotal"), "41");
  }
  // The inner scope has destroyed the store by now, which closes it; the value read back next was
  // written after the question was asked.
  EXPECT_FALSE(StoreInUse(path));
  EXPECT_EQ(SqlitePrefStore::Open(path)->GetString("moneyTotal"), "41");
}

TEST(StoreInUse, AFileThatIsNoStoreIsNotInUse) {
  TempDir dir;
  std::ofstream(dir / "prefs.sqlite3") << "not a database, only words";
  EXPECT_FALSE(StoreInUse(dir / "prefs.sqlite3"));
}

}  // namespace
}  // namespace tv
