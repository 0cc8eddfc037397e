#include "platform/prefs/store_in_use.h"

#include <sqlite3.h>

namespace tv {

bool StoreInUse(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  // In exclusive locking mode the first transaction takes the file for this connection alone;
  // with no busy wait it fails at once when another connection holds it.
  const int mode = sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
  const int begin = mode == SQLITE_OK ? sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) : mode;
  const bool busy = begin == SQLITE_BUSY || begin == SQLITE_LOCKED;
  if (begin == SQLITE_OK) sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return busy;
}

}  // namespace tv
