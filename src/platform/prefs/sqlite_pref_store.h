#pragma once
// Preference store in one SQLite file: table prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL,
// value NOT NULL), type one of "string", "int", "float". Every set or delete is its own committed
// transaction (write-ahead log, full sync), so a kill or a power cut at any moment leaves the last
// committed value readable; Save() has nothing left to do.
//
// A file that cannot be opened as such a store (not a database, damaged, a foreign table) is
// renamed aside to "<path>.damaged-<n>", never deleted, and a fresh store is started in its place.
#include <memory>
#include <string>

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
  ~SqlitePrefStore() override;
  SqlitePrefStore(const SqlitePrefStore&) = delete;
  SqlitePrefStore& operator=(const SqlitePrefStore&) = delete;

  std::string GetString(const std::string& key, const std::string& def = "") override;
  int32_t GetInt(const std::string& key, int32_t def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) override;
  bool Transaction(const std::function<bool()>& writes) override;
  TurnHistory* history() override { return history_.get(); }
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}
  std::vector<PrefEntry> List() override;

  const std::string& path() const { return path_; }

 private:
  SqlitePrefStore(std::string path, sqlite3* db, std::unique_ptr<SqlitePrefStatements> st);

  /// Steps a write statement to its end; logs a failure naming `key`.
  void RunWrite(sqlite3_stmt* st, const std::string& key);

  std::string path_;
  sqlite3* db_ = nullptr;
  std::unique_ptr<SqlitePrefStatements> st_;
  std::unique_ptr<SqliteTurnHistory> history_;
  /// Open Transaction calls, and whether a write inside them was refused.
  int depth_ = 0;
  bool failed_ = false;
};

/// The game's store: `dataDir`/prefs.sqlite3, creating the folder when needed. When no file store
/// can be opened the game still runs, on a store in memory (and the log says so).
std::unique_ptr<PrefStore> OpenPrefStore(const std::string& dataDir);

}  // namespace tv
