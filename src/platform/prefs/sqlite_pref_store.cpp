// SqlitePrefStore: reads (and what is kept while the file cannot be read), writes and transactions.
#include "platform/prefs/sqlite_pref_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <thread>

#include "platform/core/log.h"
#include "platform/prefs/pref_text_internal.h"
#include "platform/prefs/sqlite_pref_statements_internal.h"
#include "platform/prefs/sqlite_statement_internal.h"

namespace tv {

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Using;

/// While writes are being refused, a locked file is not waited for long.
constexpr int kFailingBusyTimeoutMs = 100;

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

}  // namespace

void SqlitePrefStore::SetBusyWait(int ms) {
  busyMs_ = ms;
  ApplyBusyWait();
}

void SqlitePrefStore::ApplyBusyWait() {
  waitMs_ = failing_ ? std::min(busyMs_, kFailingBusyTimeoutMs) : busyMs_;
  sqlite3_busy_timeout(db_, waitMs_);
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

}  // namespace tv
