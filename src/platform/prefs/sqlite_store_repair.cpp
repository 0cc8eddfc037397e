#include "platform/prefs/sqlite_store_repair_internal.h"

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/prefs/sqlite_statement_internal.h"

namespace tv::sqlite {

namespace fs = std::filesystem;

namespace {

int64_t PragmaNumber(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  int64_t v = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    v = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return v;
}

std::string Quoted(const std::string& name) {
  std::string q = "\"";
  for (char c : name) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

// The columns of one of the fresh store's own tables.
std::vector<std::string> ColumnsOf(sqlite3* db, const std::string& table) {
  std::vector<std::string> cols;
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, ("PRAGMA table_info(" + Quoted(table) + ")").c_str(), -1, &st, nullptr) == SQLITE_OK)
    while (sqlite3_step(st) == SQLITE_ROW) cols.push_back(ColumnText(st, 1));
  sqlite3_finalize(st);
  return cols;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
  return buf;
}

}  // namespace

std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", static_cast<unsigned char>(c));
      uri += buf;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

std::string WholeFileProblem(sqlite3* db, const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  if (ec || size == 0) return "";
  const int64_t page = PragmaNumber(db, "PRAGMA page_size");
  if (page <= 0) return "";
  if (size % static_cast<uint64_t>(page) != 0)
    return "the file is cut short: " + std::to_string(size) + " bytes is no whole number of " +
           std::to_string(page) + "-byte pages";
  // The page count the file's header gives (SQLite's own reading of it). Pages still in a
  // write-ahead log may lie beyond the file's end: then the length cannot tell. The file is never
  // opened here other than through SQLite: closing another descriptor of it would drop the locks
  // SQLite holds on it, and another program could then take the store for unused.
  const auto wal = fs::file_size(path + "-wal", ec);
  const bool walHolds = !ec && wal > 0;
  const int64_t pages = PragmaNumber(db, "PRAGMA page_count");
  if (!walHolds && pages > 0 && static_cast<uint64_t>(pages) * static_cast<uint64_t>(page) > size)
    return "the file is cut short: its header counts " + std::to_string(pages) + " pages, it holds " +
           std::to_string(size / static_cast<uint64_t>(page));
  return "";
}

std::string IntegrityCheck(sqlite3* db, int* rc) {
  sqlite3_stmt* st = nullptr;
  std::string answer;
  *rc = sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &st, nullptr);
  if (*rc == SQLITE_OK) {
    *rc = sqlite3_step(st);
    if (*rc == SQLITE_ROW) {
      answer = ColumnText(st, 0);
      *rc = SQLITE_OK;
    } else if (*rc == SQLITE_DONE) {
      *rc = SQLITE_OK;
    }
  }
  if (*rc != SQLITE_OK) answer = sqlite3_errmsg(db);
  sqlite3_finalize(st);
  return answer;
}

std::string SetAsideWithTime(const std::string& path) {
  std::error_code ec;
  const std::string base = path + ".damaged-" + UtcStamp();
  for (int n = 1; n < 10000; ++n) {
    const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
    if (fs::exists(candidate, ec) || fs::exists(candidate + "-wal", ec)) continue;
    fs::rename(path, candidate, ec);
    if (ec) return "";
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (fs::exists(path + suffix, ec)) fs::rename(path + suffix, candidate + suffix, ec);
    }
    return candidate;
  }
  return "";
}

Recovered RecoverRows(const std::string& aside, sqlite3* fresh) {
  Recovered r;
  sqlite3* old = nullptr;
  // As it stands on disk, its log included; where that cannot be (no room for the log's index),
  // the main file alone.
  if (sqlite3_open_v2(aside.c_str(), &old, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close_v2(old);
    old = nullptr;
    if (sqlite3_open_v2(ImmutableUri(aside).c_str(), &old, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
      sqlite3_close_v2(old);
      return r;
    }
  }
  // The fresh store's own tables (prefs, the history's): only names it made itself are used.
  std::vector<std::string> tables;
  {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(fresh, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                           -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW) tables.push_back(ColumnText(st, 0));
    sqlite3_finalize(st);
  }
  sqlite3_exec(fresh, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  for (const std::string& table : tables) {
    const std::vector<std::string> want = ColumnsOf(fresh, table);
    if (want.empty()) continue;
    // A plain scan of the table's own pages: an index that lies is never asked.
    sqlite3_stmt* scan = nullptr;
    if (sqlite3_prepare_v2(old, ("SELECT * FROM " + Quoted(table) + " NOT INDEXED").c_str(), -1, &scan, nullptr) !=
        SQLITE_OK) {
      sqlite3_finalize(scan);
      if (table == "prefs") ++r.lost;
      continue;
    }
    // The columns both tables have, by name; the fresh table's own names go into the statement.
    std::vector<int> from;
    std::string names, marks;
    const std::set<std::string> fresh_cols(want.begin(), want.end());
    for (int c = 0; c < sqlite3_column_count(scan); ++c) {
      const std::string name = sqlite3_column_name(scan, c);
      if (!fresh_cols.count(name)) continue;
      from.push_back(c);
      names += (names.empty() ? "" : ", ") + Quoted(name);
      marks += marks.empty() ? "?" : ", ?";
    }
    sqlite3_stmt* put = nullptr;
    if (from.empty() || sqlite3_prepare_v2(fresh,
                                           ("INSERT OR REPLACE INTO " + Quoted(table) + "(" + names + ") VALUES(" +
                                            marks + ")")
                                               .c_str(),
                                           -1, &put, nullptr) != SQLITE_OK) {
      sqlite3_finalize(scan);
      sqlite3_finalize(put);
      continue;
    }
    if (table == "prefs") r.readable = true;
    int rc;
    while ((rc = sqlite3_step(scan)) == SQLITE_ROW) {
      for (size_t i = 0; i < from.size(); ++i)
        sqlite3_bind_value(put, static_cast<int>(i) + 1, sqlite3_column_value(scan, from[i]));
      if (sqlite3_step(put) == SQLITE_DONE) {
        ++r.rows;
      } else {
        ++r.lost;  // a value the fresh table refuses (a NULL where none may be): left behind
      }
      sqlite3_reset(put);
    }
    if (rc != SQLITE_DONE) ++r.lost;  // the scan met a page it cannot read: the rest is lost
    sqlite3_finalize(scan);
    sqlite3_finalize(put);
  }
  if (sqlite3_exec(fresh, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
    sqlite3_exec(fresh, "ROLLBACK", nullptr, nullptr, nullptr);
    r.rows = 0;
  }
  sqlite3_close_v2(old);
  return r;
}

}  // namespace tv::sqlite
