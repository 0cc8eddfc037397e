#pragma once
// Preference store in one SQLite file: table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL), type one of "string", "int", "float". Every set or delete is its own committed
// transaction (write-ahead log, full sync), so a kill or a power cut at any moment leaves the last
// committed value readable; Save() has nothing left to do.
//
// Writes that belong together go in one Transaction (see PrefStore). The turn history (a table
// of its own in the same file, history()) joins it; so can other tables, through connection(): inside `writes`, run the statements on connection() and,
// when one fails, call WriteFailed(why) (or answer false); the whole transaction, prefs rows
// included, is then rolled back:
//
//   store.Transaction([&] {
//     store.SetString("moneyTotal", ...);                 // prefs rows
//     if (store.WriteRefused()) return false;             // refused already: run nothing more
//     if (sqlite3_step(historyInsert) != SQLITE_DONE)     // a row of a table of our own
//       store.WriteFailed(sqlite3_errmsg(store.connection()));
//     return true;
//   });
//
// Once a statement of a transaction is refused, nothing more is run in it: SQLite may already
// have rolled it back (RAISE(ROLLBACK), a full disk, an I/O error), and a later statement would
// then commit on its own. A write is therefore whole or absent whatever SQLite answers.
//
// A refused write is logged once (one line when saving starts failing, one when it works again);
// canSave() is false meanwhile.
//
// A read waits for a lock held by another program as long as a write would (the store's busy
// wait). One that still cannot read the file (the lock is still held, an I/O error) is not taken
// for a missing key: it answers what this store last read or wrote under the key, and lastRead()
// says so (Kept, or Unreadable when the store holds nothing of it). The whole table is read when
// the store opens, so every stored value is known from the start. Also logged once, and once more
// when reading works again.
//
// Every open checks the whole file (every page, record and index, and its length). A file that
// fails, or cannot be opened as such a store (not a database, a foreign table), is renamed aside
// to "<path>.damaged-<UTC time>", never deleted; a fresh store takes its place with every row a
// table scan of the old file still reads, and notice() says which of the two it was.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/prefs/known_prefs_internal.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/sqlite_turn_history.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tv {

struct SqlitePrefStatements;

class SqlitePrefStore : public PrefStore {
 public:
  /// Opens (or creates) the store at `path`. nullptr when no store can be had there at all (the
  /// folder is missing or read-only, the file is held locked by another program...): `error`
  /// then says why, and nothing is logged. A file set aside is logged, in one warning line.
  static std::unique_ptr<SqlitePrefStore> Open(const std::string& path, std::string* error = nullptr);
  /// As Open, but a file that exists and cannot be written (read-only folder or mount, full
  /// disk, locked by another program) is opened for reading: its values stay in view, every
  /// write fails (canSave() false), and opening it for writing is tried again now and then.
  static std::unique_ptr<SqlitePrefStore> OpenForGame(const std::string& path, std::string* error = nullptr);
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  std::string GetString(const std::string& key, const std::string& def = "") override;
  int32_t GetInt(const std::string& key, int32_t def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  TurnHistory* history() override { return history_.get(); }
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}
  std::vector<PrefEntry> List() override;
  std::optional<PrefEntry> Find(const std::string& key) override;
  ReadState lastRead() const override { return lastRead_; }
  bool Transaction(const std::function<bool()>& writes) override;
  void AfterCommit(std::function<void()> done) override;
  bool canSave() const override { return !readOnly_ && !failing_; }
  StoreNotice notice() const override { return notice_; }
  void ClearNotice() override { notice_ = StoreNotice::None; }

  const std::string& path() const { return path_; }
  /// Opened for reading only (it could not be written when it was opened, nor since).
  bool readOnly() const { return readOnly_; }
  /// The connection, for statements of other tables inside a Transaction.
  sqlite3* connection() const { return db_; }
  /// Inside a Transaction: a statement failed, so the transaction must be rolled back.
  void WriteFailed(const std::string& why);
  /// Inside a Transaction: true once a statement of it has failed (or the database has rolled it
  /// back). Ask before each statement run on connection(): after a refusal, run nothing more.
  bool WriteRefused();

 private:
  SqlitePrefStore(std::string path, sqlite3* db, std::unique_ptr<SqlitePrefStatements> st, bool readOnly, int busyMs);
  static std::unique_ptr<SqlitePrefStore> OpenWaiting(const std::string& path, std::string* error, int busyMs);
  /// How long a statement waits for a lock held by another program (less while writes fail).
  void SetBusyWait(int ms);

  /// Steps a write statement to its end; outside a transaction it is a transaction of its own.
  /// `row` is what it leaves under `key` (nullopt: the key is gone), for what the store knows.
  void RunWrite(sqlite3_stmt* st, const std::string& key, std::optional<KnownPrefs::Row> row);
  /// The row under `key` as the file holds it now; when the file cannot be read, as the store
  /// last knew it. Sets lastRead_.
  std::optional<KnownPrefs::Row> Lookup(const std::string& key);
  /// The first step of a read, tried again while another program holds the file and the store's
  /// busy wait has not run out.
  int StepRead(sqlite3_stmt* st);
  void ReadFailed(const std::string& why);
  void ReadWorked();
  /// Sets the connection's busy wait as the store stands (less while writes fail).
  void ApplyBusyWait();
  bool RunTransaction(const std::function<bool()>& writes);
  void ReportFailure(const std::string& why);
  void ReportSuccess();
  /// A store opened read-only tries (now and then, never inside a transaction) to open for writing.
  void MaybeReopen();
  /// The turn history on the current connection (again after a reopen).
  void OpenHistory();

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqlitePrefStatements> st_;
  std::unique_ptr<SqliteTurnHistory> history_;
  bool readOnly_ = false;
  int depth_ = 0;          ///< transactions open (inner ones join the outer)
  bool failed_ = false;    ///< a statement of the open transaction failed: nothing more is run in it
  std::string failWhy_;
  std::vector<std::function<void()>> afterCommit_;  ///< run once the open transaction commits
  bool failing_ = false;   ///< the last transaction was refused
  int busyMs_ = 0;
  StoreNotice notice_ = StoreNotice::None;
  bool historyWaits_ = false;  ///< the history could not start for a lock: tried again at the next write
  KnownPrefs known_;           ///< what was last read or written, the answer while the file cannot be read
  ReadState lastRead_ = ReadState::Read;
  bool readFailing_ = false;   ///< the last read could not read the file
  int waitMs_ = 0;             ///< the busy wait set on the connection now
  bool asIs_ = false;          ///< read as the file stood, without its write-ahead log (see MaybeReopen)
  bool olderView_ = false;     ///< what was read at launch was older than the file: no save this run
};

/// The game's store: `dataDir`/prefs.sqlite3, creating the folder when needed. When no file store
/// can be opened the game still runs, on a store in memory (and the log says so).
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir);

}  // namespace tv
