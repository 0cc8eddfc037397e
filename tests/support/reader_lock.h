#pragma once
// A store file another program holds so that its readers must wait too.
//
// The store keeps a write-ahead log where the file system allows it, and then no other connection
// can lock a reader out (one that asks for such a lock is itself told the file is busy). Where the
// file system cannot share the log's index, the store runs with a rollback journal, and there a
// writer's exclusive lock blocks every reader: the case made here. While a RollbackJournalFiles
// lives, every store this process opens uses SQLite's dot-file locking (no shared memory, so a
// rollback journal, as on such a file system). A ReaderLock then takes a store's file with a
// connection of its own (BEGIN EXCLUSIVE) until Release().
#include <sqlite3.h>

#include <string>

namespace tv::testing {

class RollbackJournalFiles {
 public:
  RollbackJournalFiles() : was_(sqlite3_vfs_find(nullptr)) {
    sqlite3_vfs* dotfile = sqlite3_vfs_find("unix-dotfile");
    ok_ = dotfile && sqlite3_vfs_register(dotfile, 1) == SQLITE_OK;
  }
  ~RollbackJournalFiles() {
    if (was_) sqlite3_vfs_register(was_, 1);
  }
  RollbackJournalFiles(const RollbackJournalFiles&) = delete;
  RollbackJournalFiles& operator=(const RollbackJournalFiles&) = delete;
  bool ok() const { return ok_; }

 private:
  sqlite3_vfs* was_;
  bool ok_ = false;
};

class ReaderLock {
 public:
  explicit ReaderLock(const std::string& file) { sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~ReaderLock() {
    Release();
    sqlite3_close(db_);
  }
  ReaderLock(const ReaderLock&) = delete;
  ReaderLock& operator=(const ReaderLock&) = delete;

  /// Takes the file; false when it could not be had.
  bool Hold() {
    held_ = db_ && sqlite3_exec(db_, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK;
    return held_;
  }
  void Release() {
    if (held_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    held_ = false;
  }
  /// A statement run on the lock's own connection (another program writing while it holds it).
  int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

 private:
  sqlite3* db_ = nullptr;
  bool held_ = false;
};

}  // namespace tv::testing
