#pragma once
// Small helpers for the prepared statements the SQLite stores keep: only the prefs folder's own
// SQLite files include this.
#include <sqlite3.h>

#include <cstddef>
#include <string>

namespace tv::sqlite {

/// Resets a cached statement and its bindings when the call that used it returns.
struct Using {
  sqlite3_stmt* st;
  explicit Using(sqlite3_stmt* s) : st(s) {}
  ~Using() {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
  }
  Using(const Using&) = delete;
  Using& operator=(const Using&) = delete;
};

inline void BindText(sqlite3_stmt* st, int index, const std::string& text) {
  sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

/// The column as text, "" for NULL.
inline std::string ColumnText(sqlite3_stmt* st, int col) {
  const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col))) : std::string();
}

}  // namespace tv::sqlite
