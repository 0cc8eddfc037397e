#include "platform/prefs/sqlite_pref_store.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <map>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/prefs/pref_text_internal.h"
#include "platform/prefs/sqlite_statement_internal.h"
#include "platform/prefs/sqlite_store_repair_internal.h"
#include "platform/prefs/store_flush.h"

namespace tv {

namespace fs = std::filesystem;

struct SqlitePrefStatements {
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* put = nullptr;
  sqlite3_stmt* del = nullptr;
  sqlite3_stmt* delAll = nullptr;
  sqlite3_stmt* list = nullptr;

  ~SqlitePrefStatements() {
    for (sqlite3_stmt* s : {get, put, del, delAll, list}) sqlite3_finalize(s);
  }
};

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Using;

// How long a statement waits for a file locked by another program, in milliseconds. The tools
// (prefs, history) wait a while. The game waits at most a moment at launch and hardly at all
// while it runs: a refused save is tried again later (the table does so every second), so a
// lock held elsewhere delays saves and never stalls a frame.
constexpr int kBusyTimeoutMs = 2000;
constexpr int kGameOpenBusyTimeoutMs = 250;
constexpr int kGameBusyTimeoutMs = 10;
/// While writes are being refused, a locked file is not waited for long.
constexpr int kFailingBusyTimeoutMs = 100;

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

// Reads a stored value as an int / float. Hand-edited rows may hold text: it must parse whole.
std::optional<int32_t> ColumnInt(sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_INTEGER: {
      const sqlite3_int64 v = sqlite3_column_int64(st, col);
      if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
      return static_cast<int32_t>(v);
    }
    case SQLITE_TEXT: return ParsePrefInt(ColumnText(st, col));
    default: return std::nullopt;
  }
}

std::optional<float> ColumnFloat(sqlite3_stmt* st, int col) {
  switch (sqlite3_column_type(st, col)) {
    case SQLITE_FLOAT:
    case SQLITE_INTEGER: return static_cast<float>(sqlite3_column_double(st, col));
    case SQLITE_TEXT: return ParsePrefFloat(ColumnText(st, col));
    default: return std::nullopt;
  }
}

// A row as the store knows it, from the columns `typeCol` and `typeCol` + 1: numbers in the
// forms that read back exactly, a value that does not parse as its type as it stands.
KnownPrefs::Row RowAt(sqlite3_stmt* st, int typeCol) {
  KnownPrefs::Row row{ParsePrefType(ColumnText(st, typeCol)), {}};
  const int col = typeCol + 1;
  if (row.type == PrefType::Int) {
    const auto v = ColumnInt(st, col);
    row.text = v ? FormatPrefInt(*v) : ColumnText(st, col);
  } else if (row.type == PrefType::Float) {
    const auto v = ColumnFloat(st, col);
    row.text = v ? FormatPrefFloat(*v) : ColumnText(st, col);
  } else {
    row.text = ColumnText(st, col);
  }
  return row;
}

bool Busy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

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

void SqlitePrefStore::SetBusyWait(int ms) {
  busyMs_ = ms;
  ApplyBusyWait();
}

void SqlitePrefStore::ApplyBusyWait() {
  waitMs_ = failing_ ? std::min(busyMs_, kFailingBusyTimeoutMs) : busyMs_;
  sqlite3_busy_timeout(db_, waitMs_);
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

int SqlitePrefStore::StepRead(sqlite3_stmt* st) {
  // SQLite waits out the busy wait itself where it can; a lock it reports at once (a log being
  // recovered, a lock taken between two tries) is tried again until the same wait has run out.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs_);
  for (;;) {
    const int rc = sqlite3_step(st);
    if (!Busy(rc) || std::chrono::steady_clock::now() >= until) return rc;
    sqlite3_reset(st);  // the bindings stay
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

std::optional<KnownPrefs::Row> SqlitePrefStore::Lookup(const std::string& key) {
  Using u(st_->get);
  BindText(u.st, 1, key);
  const int rc = StepRead(u.st);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) {
    std::optional<KnownPrefs::Row> row;
    if (rc == SQLITE_ROW) row = RowAt(u.st, 0);
    ReadWorked();
    // Inside a transaction the answer may be a write of it, not yet (perhaps never) stored.
    if (depth_ == 0) known_.Saw(key, row);
    return row;
  }
  ReadFailed(sqlite3_errmsg(db_));
  const KnownPrefs::Row* kept = known_.Find(key);
  lastRead_ = kept ? ReadState::Kept : ReadState::Unreadable;
  return kept ? std::optional<KnownPrefs::Row>(*kept) : std::nullopt;
}

void SqlitePrefStore::ReadFailed(const std::string& why) {
  if (!readFailing_)
    Log::Warning("prefs: could not read " + path_ + " (" + why +
                 "); the values read or written last are used meanwhile, and none that could not be read is "
                 "written over");
  readFailing_ = true;
}

void SqlitePrefStore::ReadWorked() {
  lastRead_ = ReadState::Read;
  if (!readFailing_) return;
  readFailing_ = false;
  Log::Info("prefs: reading " + path_ + " works again");
}

std::string SqlitePrefStore::GetString(const std::string& key, const std::string& def) {
  const auto row = Lookup(key);
  return row && row->type == PrefType::String ? row->text : def;
}

int32_t SqlitePrefStore::GetInt(const std::string& key, int32_t def) {
  const auto row = Lookup(key);
  if (!row || row->type != PrefType::Int) return def;
  return ParsePrefInt(row->text).value_or(def);
}

float SqlitePrefStore::GetFloat(const std::string& key, float def) {
  const auto row = Lookup(key);
  if (!row || row->type != PrefType::Float) return def;
  return ParsePrefFloat(row->text).value_or(def);
}

void SqlitePrefStore::SetString(const std::string& key, const std::string& value) {
  MaybeReopen();
  Using u(st_->put);
  BindText(u.st, 1, key);
  sqlite3_bind_text(u.st, 2, "string", -1, SQLITE_STATIC);
  BindText(u.st, 3, value);
  RunWrite(u.st, key, KnownPrefs::Row{PrefType::String, value});
}

void SqlitePrefStore::SetInt(const std::string& key, int32_t value) {
  MaybeReopen();
  Using u(st_->put);
  BindText(u.st, 1, key);
  sqlite3_bind_text(u.st, 2, "int", -1, SQLITE_STATIC);
  sqlite3_bind_int(u.st, 3, value);
  RunWrite(u.st, key, KnownPrefs::Row{PrefType::Int, FormatPrefInt(value)});
}

void SqlitePrefStore::SetFloat(const std::string& key, float value) {
  MaybeReopen();
  Using u(st_->put);
  BindText(u.st, 1, key);
  sqlite3_bind_text(u.st, 2, "float", -1, SQLITE_STATIC);
  // A double holds every float exactly. SQLite turns NaN into NULL, so non-finite values go as text.
  if (std::isfinite(value)) {
    sqlite3_bind_double(u.st, 3, static_cast<double>(value));
  } else {
    BindText(u.st, 3, FormatPrefFloat(value));
  }
  RunWrite(u.st, key, KnownPrefs::Row{PrefType::Float, FormatPrefFloat(value)});
}

bool SqlitePrefStore::Transaction(const std::function<bool()>& writes) {
  if (depth_ == 0) MaybeReopen();
  return RunTransaction(writes);
}

bool SqlitePrefStore::RunTransaction(const std::function<bool()>& writes) {
  if (depth_ > 0) {
    // Joins the transaction already open: its failure is the outer one's.
    const bool ok = writes();
    if (!ok) WriteFailed("a write was given up");
    return ok && !failed_;
  }
  afterCommit_.clear();
  known_.Rollback();  // nothing of an earlier transaction is still waiting
  if (readOnly_) {
    ReportFailure("the store is open for reading only");
    return false;
  }
  failed_ = false;
  failWhy_.clear();
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    ReportFailure(sqlite3_errmsg(db_));
    return false;
  }
  ++depth_;
  const bool ok = writes();
  --depth_;
  if (!ok) WriteFailed("a write was given up");
  // A statement run straight on connection() may have ended the transaction (RAISE(ROLLBACK), an
  // I/O error): then what followed it committed on its own, and nothing of it may count as stored.
  if (!failed_ && sqlite3_get_autocommit(db_)) WriteFailed("the transaction was rolled back by the database");
  if (!failed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) {
    known_.Commit();
    ReportSuccess();
    std::vector<std::function<void()>> done;
    done.swap(afterCommit_);
    for (auto& f : done) f();
    return true;
  }
  // One refused statement (or a commit that failed: a full disk, an I/O error) undoes them all.
  const std::string why = failed_ ? failWhy_ : std::string(sqlite3_errmsg(db_));
  if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  failed_ = false;
  afterCommit_.clear();
  known_.Rollback();
  ReportFailure(why);
  return false;
}

void SqlitePrefStore::AfterCommit(std::function<void()> done) {
  if (depth_ == 0) {
    done();
    return;
  }
  afterCommit_.push_back(std::move(done));
}

bool SqlitePrefStore::WriteRefused() {
  if (depth_ == 0) return false;
  if (!failed_ && sqlite3_get_autocommit(db_)) WriteFailed("the transaction was rolled back by the database");
  return failed_;
}

void SqlitePrefStore::WriteFailed(const std::string& why) {
  if (failed_) return;  // the first refusal is the one that says why
  failed_ = true;
  failWhy_ = why;
}

void SqlitePrefStore::ReportFailure(const std::string& why) {
  // One line when saving starts to fail, not one per attempt; a locked file is no longer waited
  // for at every save.
  if (!failing_)
    Log::Warning("prefs: could not save to " + path_ + " (" + why +
                 "); the values stored before are kept, the game plays on and tries again at the next save");
  failing_ = true;
  ApplyBusyWait();
}

void SqlitePrefStore::ReportSuccess() {
  if (!failing_) return;
  failing_ = false;
  ApplyBusyWait();
  Log::Info("prefs: saving to " + path_ + " works again");
}

void SqlitePrefStore::MaybeReopen() {
  if (depth_ > 0) return;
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
  Log::Info("prefs: the store " + path_ + " can be written again");
}

bool SqlitePrefStore::HasKey(const std::string& key) { return Lookup(key).has_value(); }

std::optional<PrefEntry> SqlitePrefStore::Find(const std::string& key) {
  auto row = Lookup(key);
  if (!row || !row->type) return std::nullopt;  // a row of no known type reads as missing everywhere
  return PrefEntry{key, *row->type, std::move(row->text)};
}

void SqlitePrefStore::DeleteKey(const std::string& key) {
  MaybeReopen();
  Using u(st_->del);
  BindText(u.st, 1, key);
  RunWrite(u.st, key, std::nullopt);
}

void SqlitePrefStore::DeleteAll() {
  MaybeReopen();
  Using u(st_->delAll);
  RunWrite(u.st, "*", std::nullopt);
}

std::vector<PrefEntry> SqlitePrefStore::List() {
  std::map<std::string, KnownPrefs::Row> rows;
  bool whole = false;
  {
    Using u(st_->list);
    int rc = StepRead(u.st);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(u.st)) rows.emplace(ColumnText(u.st, 0), RowAt(u.st, 1));
    whole = rc == SQLITE_DONE;
    if (!whole) ReadFailed(sqlite3_errmsg(db_));
  }
  if (whole) {
    ReadWorked();
    if (depth_ == 0) known_.SawAll(rows);
  } else {
    // Never a part of the table as if it were the whole: what the store knows instead.
    rows = known_.All();
    lastRead_ = rows.empty() ? ReadState::Unreadable : ReadState::Kept;
  }
  std::vector<PrefEntry> out;
  for (auto& [key, row] : rows) {
    if (!row.type) continue;  // a row of no known type reads as missing everywhere
    out.push_back(PrefEntry{key, *row.type, std::move(row.text)});
  }
  return out;
}

void SqlitePrefStore::RunWrite(sqlite3_stmt* st, const std::string& key, std::optional<KnownPrefs::Row> row) {
  // A lone write is a transaction of its own.
  if (depth_ == 0) {
    RunTransaction([&] {
      RunWrite(st, key, std::move(row));
      return true;
    });
    return;
  }
  // After a refusal the transaction may be gone: a statement now would commit alone.
  if (WriteRefused()) return;
  if (sqlite3_step(st) != SQLITE_DONE) {
    WriteFailed("\"" + key + "\": " + sqlite3_errmsg(db_));
  } else if (sqlite3_get_autocommit(db_)) {
    WriteFailed("\"" + key + "\": the transaction was rolled back by the database");
  } else if (st == st_->delAll) {
    known_.WroteNothingLeft();
  } else {
    known_.Wrote(key, std::move(row));
  }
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
