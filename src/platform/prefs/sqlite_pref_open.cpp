// SqlitePrefStore: opening a store file (its checks, a damaged file set aside and recovered,
// the read-only fallbacks of the game) and opening it for writing again later.
#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>

#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/sqlite_pref_statements_internal.h"
#include "platform/prefs/sqlite_pref_store.h"
#include "platform/prefs/sqlite_statement_internal.h"
#include "platform/prefs/sqlite_store_repair_internal.h"
#include "platform/prefs/store_flush.h"

namespace tv {

namespace fs = std::filesystem;

namespace {

using sqlite::ColumnText;

// How long a statement waits for a file locked by another program, in milliseconds. The tools
// (prefs, history) wait a while. The game waits at most a moment at launch and hardly at all
// while it runs: a refused save is tried again later (the table does so every second), so a
// lock held elsewhere delays saves and never stalls a frame.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kGameOpenBusyTimeoutMs = 250;
constexpr int kGameBusyTimeoutMs = 10;

// Every statement text is fixed; keys and values only ever travel as bound parameters.
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)";
constexpr const char* kGet = "SELECT type, value FROM prefs WHERE key = ?1";
constexpr const char* kPut =
    "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDel = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDelAll = "DELETE FROM prefs";
constexpr const char* kList = "SELECT key, type, value FROM prefs ORDER BY key";

enum class Outcome { Ok, Damaged, Unavailable };

struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string why;
};

// Errors that say the file itself is bad, as opposed to busy, read-only or out of space.
bool FileIsBad(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

Attempt Fail(sqlite3* db, int rc, bool badSchema = false) {
  Attempt a;
  a.outcome = FileIsBad(rc) || (badSchema && (rc & 0xff) == SQLITE_ERROR) ? Outcome::Damaged
                                                                           : Outcome::Unavailable;
  a.why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
  return a;
}

// Runs a one-row pragma and hands back its first column.
int Pragma(sqlite3* db, const char* sql, std::string* answer) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      if (answer) *answer = ColumnText(st, 0);
      rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
      rc = SQLITE_OK;
    }
  }
  sqlite3_finalize(st);
  return rc;
}

// How a store file is opened: for writing (created when missing), for reading only, or for
// reading a file whose folder cannot even hold the write-ahead log's index (read as it stands).
enum class OpenMode { Write, Read, ReadAsIs };

// One try at opening `path` as a store. On success `*db` and `st` are filled; on failure both
// are left empty and the file is closed again.
Attempt TryOpen(const std::string& path, OpenMode mode, sqlite3** db, std::unique_ptr<SqlitePrefStatements>* st,
                int busyMs) {
  *db = nullptr;
  sqlite3* h = nullptr;
  int rc = mode == OpenMode::Write ? sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
           : mode == OpenMode::Read
               ? sqlite3_open_v2(path.c_str(), &h, SQLITE_OPEN_READONLY, nullptr)
               : sqlite3_open_v2(sqlite::ImmutableUri(path).c_str(), &h, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  Attempt a;
  auto give_up = [&](Attempt failed) {
    sqlite3_close_v2(h);
    return failed;
  };
  if (rc != SQLITE_OK) {
    a = Fail(h, rc);
    // A path that exists and still cannot be opened (a folder, say) is not a store.
    std::error_code ec;
    if ((rc & 0xff) == SQLITE_CANTOPEN && fs::exists(path, ec)) a.outcome = Outcome::Damaged;
    return give_up(a);
  }
  sqlite3_busy_timeout(h, busyMs);
  sqlite3_extended_result_codes(h, 1);
  // A file SQLite could only open for reading (a read-only mount) is no store to write.
  if (mode == OpenMode::Write && sqlite3_db_readonly(h, "main") == 1)
    return give_up(Attempt{Outcome::Unavailable, "the file is read-only"});

  // The whole check, every index against its table (the quick one misses a key that reads as
  // another through the key index), and the file's length against its pages.
  std::string answer = sqlite::IntegrityCheck(h, &rc);
  if (rc != SQLITE_OK) return give_up(Fail(h, rc));
  if (answer != "ok") return give_up(Attempt{Outcome::Damaged, "integrity check: " + answer});
  if (const std::string cut = sqlite::WholeFileProblem(h, path); !cut.empty())
    return give_up(Attempt{Outcome::Damaged, cut});

  // A table named prefs that lacks these columns or this key is another program's file. Found
  // before anything is written, so that such a file is set aside exactly as it was.
  {
    sqlite3_stmt* probe = nullptr;
    rc = sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE name = 'prefs'", -1, &probe, nullptr);
    const bool exists = rc == SQLITE_OK && sqlite3_step(probe) == SQLITE_ROW;
    sqlite3_finalize(probe);
    if (rc != SQLITE_OK) return give_up(Fail(h, rc));
    for (const char* sql : {kGet, kPut}) {
      if (!exists) break;
      rc = sqlite3_prepare_v2(h, sql, -1, &probe, nullptr);
      sqlite3_finalize(probe);
      if (rc != SQLITE_OK) return give_up(Fail(h, rc, true));
    }
  }

  if (mode == OpenMode::Write) {
    // Write-ahead log with a sync at every commit: crash-safe and durable. Where the file system
    // cannot share the log's index, stay with the rollback journal and also sync its removal.
    if ((rc = Pragma(h, "PRAGMA journal_mode=WAL", &answer)) != SQLITE_OK) return give_up(Fail(h, rc));
    const char* sync = answer == "wal" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA";
    if ((rc = Pragma(h, sync, nullptr)) != SQLITE_OK) return give_up(Fail(h, rc));
    if ((rc = sqlite3_exec(h, kCreate, nullptr, nullptr, nullptr)) != SQLITE_OK)
      return give_up(Fail(h, rc, true));
    // Every commit on this connection, the history's included, is passed on (store_flush.h).
    sqlite3_commit_hook(
        h, [](void*) {
          StoreCommitted();
          return 0;  // never turns the commit into a rollback
        },
        nullptr);
  }

  auto s = std::make_unique<SqlitePrefStatements>();
  const std::pair<sqlite3_stmt**, const char*> all[] = {{&s->get, kGet},       {&s->put, kPut},
                                                        {&s->del, kDel},       {&s->delAll, kDelAll},
                                                        {&s->list, kList}};
  for (const auto& [slot, sql] : all) {
    if ((rc = sqlite3_prepare_v3(h, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr)) != SQLITE_OK) {
      Attempt failed = Fail(h, rc, true);
      s.reset();
      return give_up(failed);
    }
  }
  *db = h;
  *st = std::move(s);
  return a;
}

}  // namespace

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::Open(const std::string& path, std::string* error) {
  return OpenWaiting(path, error, kBusyTimeoutMs);
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenWaiting(const std::string& path, std::string* error, int busyMs) {
  sqlite3* db = nullptr;
  std::unique_ptr<SqlitePrefStatements> st;
  Attempt a = TryOpen(path, OpenMode::Write, &db, &st, busyMs);
  if (a.outcome == Outcome::Damaged) {
    // Kept aside whole, under the time it was found; a fresh store takes every row it still reads.
    const std::string aside = sqlite::SetAsideWithTime(path);
    if (aside.empty()) {
      if (error) *error = "the store " + path + " is damaged (" + a.why + ") and could not be moved aside";
      return nullptr;
    }
    const std::string first = a.why;
    a = TryOpen(path, OpenMode::Write, &db, &st, busyMs);
    if (a.outcome != Outcome::Ok) {
      if (error) *error = "the store " + path + " was damaged (" + first + "), kept as " + aside +
                          "; a fresh store could not be made: " + a.why;
      return nullptr;
    }
    auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, db, std::move(st), false, busyMs));
    const sqlite::Recovered r = sqlite::RecoverRows(aside, store->db_);
    store->List();  // what was recovered is known too
    store->notice_ = r.rows > 0 ? StoreNotice::Recovered : StoreNotice::Unreadable;
    if (r.rows > 0) {
      Log::Warning("prefs: the store " + path + " was damaged (" + first + "); kept it as " + aside + " and recovered " +
                   std::to_string(r.rows) + " rows into a fresh store" +
                   (r.lost ? " (some could not be read)" : ""));
    } else {
      Log::Warning("prefs: the store " + path + " could not be read (" + first + "); kept it as " + aside +
                   " and started a fresh store");
    }
    return store;
  }
  if (a.outcome != Outcome::Ok) {
    if (error) *error = "cannot open the store " + path + ": " + a.why;
    return nullptr;
  }
  return std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, db, std::move(st), false, busyMs));
}

std::unique_ptr<SqlitePrefStore> SqlitePrefStore::OpenForGame(const std::string& path, std::string* error) {
  std::string why;
  if (auto store = OpenWaiting(path, &why, kGameOpenBusyTimeoutMs)) {
    store->SetBusyWait(kGameBusyTimeoutMs);
    return store;
  }
  // A store that cannot be written (a read-only folder or mount, a full disk, a file locked by
  // another program) is still read: the saved wallet stays in view, and writing is tried again.
  std::error_code ec;
  if (fs::is_regular_file(path, ec)) {
    for (OpenMode mode : {OpenMode::Read, OpenMode::ReadAsIs}) {
      sqlite3* db = nullptr;
      std::unique_ptr<SqlitePrefStatements> st;
      if (TryOpen(path, mode, &db, &st, kGameOpenBusyTimeoutMs).outcome != Outcome::Ok) continue;
      Log::Warning("prefs: " + why + "; reading it without saving (progress cannot be saved until it can be written)");
      auto store = std::unique_ptr<SqlitePrefStore>(new SqlitePrefStore(path, db, std::move(st), true, kGameBusyTimeoutMs));
      store->SetBusyWait(kGameBusyTimeoutMs);
      store->asIs_ = mode == OpenMode::ReadAsIs;
      return store;
    }
  }
  if (error) *error = why;
  return nullptr;
}

SqlitePrefStore::SqlitePrefStore(std::string path, sqlite3* db, std::unique_ptr<SqlitePrefStatements> st,
                                 bool readOnly, int busyMs)
    : path_(std::move(path)), db_(db), st_(std::move(st)), readOnly_(readOnly), busyMs_(busyMs) {
  ApplyBusyWait();
  OpenHistory();
  // Every value stored is known from the start: a lock taken later never hides one.
  List();
}

void SqlitePrefStore::OpenHistory() {
  // The history's rows join this store's transactions: a refused row rolls everything back.
  historyWaits_ = false;
  history_ = SqliteTurnHistory::Open(
      db_, path_, [this](const std::string& why) { WriteFailed(why); }, [this] { return WriteRefused(); },
      &historyWaits_);
}

SqlitePrefStore::~SqlitePrefStore() {
  history_.reset();
  st_.reset();  // statements first: the connection closes only when none is left
  sqlite3_close_v2(db_);
}

void SqlitePrefStore::MaybeReopen() {
  if (depth_ > 0 || olderView_) return;
  if (!readOnly_) {
    // A history that could not start (its file was locked at launch) starts as soon as it can.
    if (!history_ && historyWaits_) OpenHistory();
    return;
  }
  // Tried at each write while read-only (the game writes now and then, and retries a refused
  // save every second), never waiting for a lock: it simply fails while the file is held.
  sqlite3* db = nullptr;
  std::unique_ptr<SqlitePrefStatements> st;
  if (TryOpen(path_, OpenMode::Write, &db, &st, 0).outcome != Outcome::Ok) return;
  history_.reset();     // the old statements go before their connection closes
  st_ = std::move(st);
  sqlite3_close_v2(db_);
  db_ = db;
  readOnly_ = false;
  failing_ = false;
  ApplyBusyWait();
  OpenHistory();
  if (asIs_) {
    // Read as it stood, the file lacked its write-ahead log: saves of a session that ended
    // without closing it (killed, the power gone) may lie there, and everything played since
    // started from older values. Those are never written over them: when the file now reads
    // otherwise, nothing is saved for the rest of the run, and the next launch reads it all.
    asIs_ = false;
    const std::map<std::string, KnownPrefs::Row> seen = known_.All();
    List();
    if (lastRead_ != ReadState::Read || known_.All() != seen) {
      olderView_ = true;
      readOnly_ = true;
      Log::Warning("prefs: the store " + path_ + " holds later values than the ones read at launch (read without its "
                   "write-ahead log); nothing is saved in this run so that none of them is written over");
      return;
    }
  }
  Log::Info("prefs: the store " + path_ + " can be written again");
}

std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir) {
  const fs::path dir = dataDir.empty() ? fs::path(".") : fs::path(dataDir);
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::string error;
  if (auto store = SqlitePrefStore::OpenForGame((dir / "prefs.sqlite3").string(), &error)) return store;
  Log::Error("prefs: " + error + "; settings are kept in memory for this run only");
  auto standIn = std::make_unique<MemoryPrefStore>();
  standIn->SetStandIn();
  return standIn;
}

}  // namespace tv
