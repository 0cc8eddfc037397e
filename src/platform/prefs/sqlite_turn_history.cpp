#include "platform/prefs/sqlite_turn_history.h"

#include <sqlite3.h>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_statement_internal.h"

namespace tv {

struct SqliteTurnStatements {
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* prune = nullptr;
  sqlite3_stmt* recent = nullptr;
  sqlite3_stmt* get = nullptr;
  ~SqliteTurnStatements() {
    for (sqlite3_stmt* s : {insert, prune, recent, get}) sqlite3_finalize(s);
  }
};

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Using;

constexpr const char* kColumns =
    "id, time, mode, result, count, stake_even, stake_odd, net, wallet, riding, commitment, seed";
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS turns(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
    "mode TEXT NOT NULL, result TEXT NOT NULL, count INTEGER NOT NULL, stake_even INTEGER NOT NULL, "
    "stake_odd INTEGER NOT NULL, net INTEGER NOT NULL, wallet INTEGER NOT NULL, riding INTEGER NOT NULL, "
    "commitment TEXT NOT NULL, seed TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO turns(time, mode, result, count, stake_even, stake_odd, net, wallet, riding, commitment, seed) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
// Keeps the newest turns only; ?1 is how many.
constexpr const char* kPrune = "DELETE FROM turns WHERE id <= (SELECT max(id) FROM turns) - ?1";

TurnRecord Row(sqlite3_stmt* st) {
  TurnRecord t;
  t.id = sqlite3_column_int64(st, 0);
  t.time = sqlite3_column_int64(st, 1);
  t.mode = ColumnText(st, 2);
  t.result = ColumnText(st, 3);
  t.count = sqlite3_column_int(st, 4);
  t.stakeEven = sqlite3_column_int64(st, 5);
  t.stakeOdd = sqlite3_column_int64(st, 6);
  t.net = sqlite3_column_int64(st, 7);
  t.wallet = sqlite3_column_int64(st, 8);
  t.riding = sqlite3_column_int64(st, 9);
  t.commitment = ColumnText(st, 10);
  t.seed = ColumnText(st, 11);
  return t;
}

}  // namespace

std::unique_ptr<SqliteTurnHistory> SqliteTurnHistory::Open(sqlite3* db, std::string path,
                                                           std::function<void(const std::string&)> writeFailed,
                                                           std::function<bool()> refused, bool* waits) {
  auto st = std::make_unique<SqliteTurnStatements>();
  const std::string recent = std::string("SELECT ") + kColumns + " FROM (SELECT " + kColumns +
                             " FROM turns ORDER BY id DESC LIMIT ?1) ORDER BY id";
  const std::string get = std::string("SELECT ") + kColumns + " FROM turns WHERE id = ?1";
  int rc = sqlite3_exec(db, kCreate, nullptr, nullptr, nullptr);
  const std::pair<sqlite3_stmt**, const char*> all[] = {
      {&st->insert, kInsert}, {&st->prune, kPrune}, {&st->recent, recent.c_str()}, {&st->get, get.c_str()}};
  for (const auto& [slot, sql] : all) {
    if (rc != SQLITE_OK) break;
    rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, slot, nullptr);
  }
  if (rc != SQLITE_OK) {
    const int primary = sqlite3_errcode(db) & 0xff;
    if (waits && (primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_READONLY)) {
      // Locked by another program, or not writable yet: the store opens the history once it can.
      *waits = true;
      return nullptr;
    }
    Log::Error("history: the turns table of " + path + " cannot be used (" + sqlite3_errmsg(db) +
               "); turns are not recorded this run");
    return nullptr;
  }
  return std::unique_ptr<SqliteTurnHistory>(
      new SqliteTurnHistory(db, std::move(path), std::move(writeFailed), std::move(st), std::move(refused)));
}

SqliteTurnHistory::SqliteTurnHistory(sqlite3* db, std::string path, std::function<void(const std::string&)> writeFailed,
                                     std::unique_ptr<SqliteTurnStatements> st, std::function<bool()> refused)
    : db_(db),
      path_(std::move(path)),
      writeFailed_(std::move(writeFailed)),
      refused_(std::move(refused)),
      st_(std::move(st)) {}

SqliteTurnHistory::~SqliteTurnHistory() = default;

bool SqliteTurnHistory::Append(TurnRecord& turn) {
  // Joined to the store's transactions, a row is written only inside one that still stands: one
  // the database has rolled back would let this row commit alone, without the wallet it pays.
  if (refused_ && refused_()) return false;
  {
    Using u(st_->insert);
    sqlite3_bind_int64(u.st, 1, turn.time);
    BindText(u.st, 2, turn.mode);
    BindText(u.st, 3, turn.result);
    sqlite3_bind_int(u.st, 4, turn.count);
    sqlite3_bind_int64(u.st, 5, turn.stakeEven);
    sqlite3_bind_int64(u.st, 6, turn.stakeOdd);
    sqlite3_bind_int64(u.st, 7, turn.net);
    sqlite3_bind_int64(u.st, 8, turn.wallet);
    sqlite3_bind_int64(u.st, 9, turn.riding);
    BindText(u.st, 10, turn.commitment);
    BindText(u.st, 11, turn.seed);
    if (sqlite3_step(u.st) != SQLITE_DONE) {
      const std::string why = std::string("a turn's history row: ") + sqlite3_errmsg(db_);
      if (writeFailed_) writeFailed_(why);
      else Log::Warning("history: could not record a turn in " + path_ + " (" + why + ")");
      return false;
    }
    turn.id = sqlite3_last_insert_rowid(db_);
  }
  Using u(st_->prune);
  sqlite3_bind_int(u.st, 1, kKeptTurns);
  if (sqlite3_step(u.st) != SQLITE_DONE) {
    const std::string why = std::string("dropping old turns: ") + sqlite3_errmsg(db_);
    if (writeFailed_) writeFailed_(why);
    else Log::Warning("history: could not drop old turns in " + path_ + " (" + why + ")");
    return false;
  }
  return true;
}

std::vector<TurnRecord> SqliteTurnHistory::Recent(int limit) {
  std::vector<TurnRecord> out;
  Using u(st_->recent);
  sqlite3_bind_int(u.st, 1, limit > 0 ? limit : -1);  // a negative LIMIT means no limit
  while (sqlite3_step(u.st) == SQLITE_ROW) out.push_back(Row(u.st));
  return out;
}

std::optional<TurnRecord> SqliteTurnHistory::Get(int64_t id) {
  Using u(st_->get);
  sqlite3_bind_int64(u.st, 1, id);
  if (sqlite3_step(u.st) != SQLITE_ROW) return std::nullopt;
  return Row(u.st);
}

}  // namespace tv
