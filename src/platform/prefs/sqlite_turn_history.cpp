#include "platform/prefs/sqlite_turn_history.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <string>
#include <iterator>

#include "platform/core/log.h"
#include "platform/prefs/sqlite_statement_internal.h"

namespace tv {

struct SqliteTurnStatements {
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* prune = nullptr;
  sqlite3_stmt* recent = nullptr;
  sqlite3_stmt* get = nullptr;
  sqlite3_stmt* last = nullptr;
  sqlite3_stmt* lastOfMode = nullptr;
  sqlite3_stmt* nextId = nullptr;
  sqlite3_stmt* dropped = nullptr;
  ~SqliteTurnStatements() {
    for (sqlite3_stmt* s : {insert, prune, recent, get, last, lastOfMode, nextId, dropped}) sqlite3_finalize(s);
  }
};

namespace {

using sqlite::BindText;
using sqlite::ColumnText;
using sqlite::Using;

constexpr const char* kColumns =
    "id, time, mode, result, count, stake_even, stake_odd, net, wallet, riding, commitment, seed, faces, added, "
    "client_seed, nonce, scheme, prev_chain, chain, side_stakes";
// The columns of the first history, before faces, the player's seed and the chain.
constexpr const char* kFirstColumns[] = {"id",        "time", "mode",   "result", "count",      "stake_even",
                                         "stake_odd", "net",  "wallet", "riding", "commitment", "seed"};
// What the first history lacks, added in place: its rows keep every value and read as rows of the
// first scheme until the chain is laid over them.
constexpr const char* kAddedColumns[] = {
    "faces TEXT NOT NULL DEFAULT ''",       "added INTEGER NOT NULL DEFAULT 0",
    "client_seed TEXT NOT NULL DEFAULT ''", "nonce INTEGER NOT NULL DEFAULT 0",
    "scheme INTEGER NOT NULL DEFAULT 1",    "prev_chain TEXT NOT NULL DEFAULT ''",
    "chain TEXT NOT NULL DEFAULT ''",       "side_stakes TEXT NOT NULL DEFAULT ''"};
constexpr const char* kCreate =
    "CREATE TABLE IF NOT EXISTS turns(id INTEGER PRIMARY KEY AUTOINCREMENT, time INTEGER NOT NULL, "
    "mode TEXT NOT NULL, result TEXT NOT NULL, count INTEGER NOT NULL, stake_even INTEGER NOT NULL, "
    "stake_odd INTEGER NOT NULL, net INTEGER NOT NULL, wallet INTEGER NOT NULL, riding INTEGER NOT NULL, "
    "commitment TEXT NOT NULL, seed TEXT NOT NULL, faces TEXT NOT NULL DEFAULT '', added INTEGER NOT NULL DEFAULT 0, "
    "client_seed TEXT NOT NULL DEFAULT '', nonce INTEGER NOT NULL DEFAULT 0, scheme INTEGER NOT NULL DEFAULT 1, "
    "prev_chain TEXT NOT NULL DEFAULT '', chain TEXT NOT NULL DEFAULT '', side_stakes TEXT NOT NULL DEFAULT '')";
// The side bets' column, which a history made before them gains in place (its rows: no side stake).
constexpr const char* kSideStakesColumn = "side_stakes";
constexpr const char* kAddSideStakes = "ALTER TABLE turns ADD COLUMN side_stakes TEXT NOT NULL DEFAULT ''";
// The chain of the newest row dropped from the window, so the first kept row can say where it
// continues from even before any row is dropped by this version.
constexpr const char* kCreateDropped =
    "CREATE TABLE IF NOT EXISTS turns_dropped(one INTEGER PRIMARY KEY CHECK (one = 1), chain TEXT NOT NULL)";
constexpr const char* kInsert =
    "INSERT INTO turns(id, time, mode, result, count, stake_even, stake_odd, net, wallet, riding, commitment, seed, "
    "faces, added, client_seed, nonce, scheme, prev_chain, chain, side_stakes) "
    "VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20)";
// Keeps the newest turns only; ?1 is how many.
constexpr const char* kPrune = "DELETE FROM turns WHERE id <= (SELECT max(id) FROM turns) - ?1";
constexpr const char* kNextId =
    "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'turns'), 0), "
    "coalesce((SELECT max(id) FROM turns), 0)) + 1";

/// The side stakes by spot as stored: "" when there are none, else four amounts with commas.
std::string SideStakesText(const std::array<int64_t, 4>& side) {
  if (side == std::array<int64_t, 4>{}) return "";
  std::string s;
  for (size_t i = 0; i < side.size(); ++i) s += (i ? "," : "") + std::to_string(side[i]);
  return s;
}

std::array<int64_t, 4> SideStakesFrom(const std::string& text) {
  std::array<int64_t, 4> side{};
  size_t at = 0;
  for (size_t i = 0; i < side.size() && at < text.size(); ++i) {
    const size_t end = std::min(text.find(',', at), text.size());
    int64_t v = 0;
    bool ok = end > at;
    for (size_t k = at; k < end && ok; ++k) {
      ok = text[k] >= '0' && text[k] <= '9' && v < (int64_t{1} << 40);
      v = v * 10 + (text[k] - '0');
    }
    side[i] = ok ? v : 0;  // a damaged amount reads as none (and the row's check then fails)
    at = end + 1;
  }
  return side;
}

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
  t.faces = ColumnText(st, 12);
  t.added = sqlite3_column_int64(st, 13);
  t.clientSeed = ColumnText(st, 14);
  t.nonce = sqlite3_column_int64(st, 15);
  t.scheme = sqlite3_column_int(st, 16);
  t.prevChain = ColumnText(st, 17);
  t.chain = ColumnText(st, 18);
  t.sideStakes = SideStakesFrom(ColumnText(st, 19));
  return t;
}

std::vector<std::string> ColumnsOf(sqlite3* db) {
  std::vector<std::string> names;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(turns)", -1, &st, nullptr) != SQLITE_OK) return names;
  while (sqlite3_step(st) == SQLITE_ROW) names.push_back(ColumnText(st, 1));
  sqlite3_finalize(st);
  return names;
}

bool Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }

// A history of the first shape gains the new columns, and its rows the chain, in one transaction:
// after a failure it is exactly as it was. Each row's `added` is what came into the wallet outside
// turns since the turn against the computer before it, as its wallets show.
bool MigrateFirstHistory(sqlite3* db) {
  if (!Exec(db, "SAVEPOINT turns_migration")) return false;
  bool ok = true;
  for (const char* column : kAddedColumns) ok = ok && Exec(db, std::string("ALTER TABLE turns ADD COLUMN ") + column);
  std::vector<TurnRecord> rows;
  sqlite3_stmt* st = nullptr;
  if (ok && sqlite3_prepare_v2(db, (std::string("SELECT ") + kColumns + " FROM turns ORDER BY id").c_str(), -1, &st,
                               nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) rows.push_back(Row(st));
  } else {
    ok = false;
  }
  sqlite3_finalize(st);
  st = nullptr;
  if (ok) ok = sqlite3_prepare_v2(db, "UPDATE turns SET added = ?1, prev_chain = ?2, chain = ?3 WHERE id = ?4", -1, &st,
                                  nullptr) == SQLITE_OK;
  std::string prev = kChainStart;
  const TurnRecord* lastComputer = nullptr;
  for (TurnRecord& t : rows) {
    if (!ok) break;
    t.scheme = TurnRecord::kFirstScheme;
    if (t.mode == "computer") {
      if (lastComputer) t.added = t.wallet + t.riding - (lastComputer->wallet + lastComputer->riding) - t.net;
      lastComputer = &t;
    }
    t.prevChain = prev;
    t.chain = ChainOf(t, prev);
    prev = t.chain;
    sqlite3_bind_int64(st, 1, t.added);
    BindText(st, 2, t.prevChain);
    BindText(st, 3, t.chain);
    sqlite3_bind_int64(st, 4, t.id);
    ok = sqlite3_step(st) == SQLITE_DONE;
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  if (!ok) {
    Exec(db, "ROLLBACK TO turns_migration");
    Exec(db, "RELEASE turns_migration");
    return false;
  }
  Exec(db, "RELEASE turns_migration");
  Log::Info("history: " + std::to_string(rows.size()) + " kept turns now carry the chain");
  return true;
}

// Ready for this version: created, already of this shape, or of the first shape and migrated.
// False for a turns table of any other shape, which is left alone.
bool PrepareTable(sqlite3* db) {
  std::vector<std::string> have = ColumnsOf(db);
  if (have.empty()) return Exec(db, kCreate) && Exec(db, kCreateDropped);
  auto sideStakesColumn = [&] {
    const std::vector<std::string> now = ColumnsOf(db);
    return std::find(now.begin(), now.end(), kSideStakesColumn) != now.end() || Exec(db, kAddSideStakes);
  };
  if (have.size() == std::size(kFirstColumns) && std::equal(have.begin(), have.end(), std::begin(kFirstColumns)))
    return MigrateFirstHistory(db) && sideStakesColumn() && Exec(db, kCreateDropped);
  // The statements below find out whether its columns are ours.
  return sideStakesColumn() && Exec(db, kCreateDropped);
}

}  // namespace

std::unique_ptr<SqliteTurnHistory> SqliteTurnHistory::Open(sqlite3* db, std::string path,
                                                           std::function<void(const std::string&)> writeFailed,
                                                           std::function<bool()> refused, bool* waits) {
  auto st = std::make_unique<SqliteTurnStatements>();
  const std::string recent = std::string("SELECT ") + kColumns + " FROM (SELECT " + kColumns +
                             " FROM turns ORDER BY id DESC LIMIT ?1) ORDER BY id";
  const std::string get = std::string("SELECT ") + kColumns + " FROM turns WHERE id = ?1";
  const std::string last = std::string("SELECT ") + kColumns + " FROM turns ORDER BY id DESC LIMIT 1";
  const std::string lastOfMode = std::string("SELECT ") + kColumns + " FROM turns WHERE mode = ?1 ORDER BY id DESC LIMIT 1";
  int rc = PrepareTable(db) ? SQLITE_OK : SQLITE_ERROR;
  const std::pair<sqlite3_stmt**, const char*> all[] = {
      {&st->insert, kInsert},         {&st->prune, kPrune},
      {&st->recent, recent.c_str()},  {&st->get, get.c_str()},
      {&st->last, last.c_str()},      {&st->lastOfMode, lastOfMode.c_str()},
      {&st->nextId, kNextId},         {&st->dropped, "SELECT chain FROM turns_dropped WHERE one = 1"}};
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

int64_t SqliteTurnHistory::NextId() {
  Using u(st_->nextId);
  return sqlite3_step(u.st) == SQLITE_ROW ? sqlite3_column_int64(u.st, 0) : 1;
}

std::optional<TurnRecord> SqliteTurnHistory::Last(const std::string& mode) {
  sqlite3_stmt* st = mode.empty() ? st_->last : st_->lastOfMode;
  Using u(st);
  if (!mode.empty()) BindText(u.st, 1, mode);
  if (sqlite3_step(u.st) != SQLITE_ROW) return std::nullopt;
  return Row(u.st);
}

bool SqliteTurnHistory::Append(TurnRecord& turn) {
  // Joined to the store's transactions, a row is written only inside one that still stands: one
  // the database has rolled back would let this row commit alone, without the wallet it pays.
  if (refused_ && refused_()) return false;
  auto refused = [&](const std::string& what) {
    const std::string why = what + ": " + sqlite3_errmsg(db_);
    if (writeFailed_) writeFailed_(why);
    else Log::Warning("history: could not record a turn in " + path_ + " (" + why + ")");
    return false;
  };
  // The number and the chain come from the rows before: a read that fails (an I/O error) is no
  // empty history, or the row would restart the numbers or the chain.
  int64_t next = 1;
  {
    Using u(st_->nextId);
    const int rc = sqlite3_step(u.st);
    if (rc == SQLITE_ROW) next = sqlite3_column_int64(u.st, 0);
    else if (rc != SQLITE_DONE) return refused("reading the next turn's number");
  }
  turn.id = turn.nonce >= next ? turn.nonce : next;
  // The chain goes on from the newest kept row, or from the newest row the window dropped.
  bool haveLast = false;
  {
    Using u(st_->last);
    const int rc = sqlite3_step(u.st);
    if (rc == SQLITE_ROW) turn.prevChain = Row(u.st).chain;
    else if (rc != SQLITE_DONE) return refused("reading the turn before");
    haveLast = rc == SQLITE_ROW;
  }
  if (!haveLast) {
    Using u(st_->dropped);
    const int rc = sqlite3_step(u.st);
    if (rc == SQLITE_ROW) turn.prevChain = ColumnText(u.st, 0);
    else if (rc == SQLITE_DONE) turn.prevChain = kChainStart;
    else return refused("reading the chain's start");
  }
  turn.chain = ChainOf(turn, turn.prevChain);
  {
    Using u(st_->insert);
    sqlite3_bind_int64(u.st, 1, turn.id);
    sqlite3_bind_int64(u.st, 2, turn.time);
    BindText(u.st, 3, turn.mode);
    BindText(u.st, 4, turn.result);
    sqlite3_bind_int(u.st, 5, turn.count);
    sqlite3_bind_int64(u.st, 6, turn.stakeEven);
    sqlite3_bind_int64(u.st, 7, turn.stakeOdd);
    sqlite3_bind_int64(u.st, 8, turn.net);
    sqlite3_bind_int64(u.st, 9, turn.wallet);
    sqlite3_bind_int64(u.st, 10, turn.riding);
    BindText(u.st, 11, turn.commitment);
    BindText(u.st, 12, turn.seed);
    BindText(u.st, 13, turn.faces);
    sqlite3_bind_int64(u.st, 14, turn.added);
    BindText(u.st, 15, turn.clientSeed);
    sqlite3_bind_int64(u.st, 16, turn.nonce);
    sqlite3_bind_int(u.st, 17, turn.scheme);
    BindText(u.st, 18, turn.prevChain);
    BindText(u.st, 19, turn.chain);
    BindText(u.st, 20, SideStakesText(turn.sideStakes));
    if (sqlite3_step(u.st) != SQLITE_DONE) return refused("a turn's history row");
  }
  // The newest row about to leave the window leaves its chain behind for the first kept row.
  const std::string keep = "INSERT INTO turns_dropped(one, chain) SELECT 1, chain FROM turns WHERE id = "
                           "(SELECT max(id) FROM turns WHERE id <= (SELECT max(id) FROM turns) - " +
                           std::to_string(kKeptTurns) + ") ON CONFLICT(one) DO UPDATE SET chain = excluded.chain";
  if (sqlite3_exec(db_, keep.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return refused("keeping the chain's start");
  Using u(st_->prune);
  sqlite3_bind_int(u.st, 1, kKeptTurns);
  if (sqlite3_step(u.st) != SQLITE_DONE) return refused("dropping old turns");
  return true;
}

std::vector<TurnRecord> SqliteTurnHistory::Recent(int limit) {
  std::vector<TurnRecord> out;
  Using u(st_->recent);
  sqlite3_bind_int(u.st, 1, limit > 0 ? limit : -1);  // a negative LIMIT means no limit
  while (sqlite3_step(u.st) == SQLITE_ROW) out.push_back(Row(u.st));
  return out;
}

// nullopt stands for an id never given, one already pruned, and a read that failed.
std::optional<TurnRecord> SqliteTurnHistory::Get(int64_t id) {
  Using u(st_->get);
  sqlite3_bind_int64(u.st, 1, id);
  if (sqlite3_step(u.st) != SQLITE_ROW) return std::nullopt;
  return Row(u.st);
}

}  // namespace tv
