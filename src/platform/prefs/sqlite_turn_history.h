#pragma once
// The turn history as a table of its own in the store's SQLite file, beside prefs:
//   turns(id INTEGER PRIMARY KEY AUTOINCREMENT, time, mode, result, count, stake_even, stake_odd,
//         net, wallet, riding, commitment, seed, faces, added, client_seed, nonce, scheme,
//         prev_chain, chain)
//   turns_dropped(one = 1, chain): the chain of the newest row dropped from the window
// A turns table of the first shape (up to seed) gains the later columns when the store opens, its
// rows keeping every value, and the chain is laid over them.
// It shares the store's connection, so a row appended inside the store's Transaction commits (or
// rolls back) with the wallet written there.
#include <functional>
#include <memory>
#include <string>

#include "platform/prefs/turn_history.h"

struct sqlite3;

namespace tv {

struct SqliteTurnStatements;

class SqliteTurnHistory : public TurnHistory {
 public:
  /// nullptr (with one log line) when the file holds a turns table of another shape: the
  /// preferences then carry on without a history, and that table is left as it is.
  /// `writeFailed` is told of every refused write (with why), so the store's transaction rolls
  /// back and the store says so in its one line. While `refused` answers true (the store's open
  /// transaction has already failed, and may be gone), Append writes nothing. With `waits`, a
  /// file that is locked or not writable yet gives nullptr silently and sets *waits: try later.
  static std::unique_ptr<SqliteTurnHistory> Open(sqlite3* db, std::string path,
                                                 std::function<void(const std::string&)> writeFailed,
                                                 std::function<bool()> refused = {}, bool* waits = nullptr);
  ~SqliteTurnHistory() override;

  bool Append(TurnRecord& turn) override;
  int64_t NextId() override;
  std::optional<TurnRecord> Last(const std::string& mode = "") override;
  std::vector<TurnRecord> Recent(int limit) override;
  std::optional<TurnRecord> Get(int64_t id) override;

 private:
  SqliteTurnHistory(sqlite3* db, std::string path, std::function<void(const std::string&)> writeFailed,
                    std::unique_ptr<SqliteTurnStatements> st, std::function<bool()> refused);
  sqlite3* db_;
  std::string path_;
  std::function<void(const std::string&)> writeFailed_;
  std::function<bool()> refused_;
  std::unique_ptr<SqliteTurnStatements> st_;
};

}  // namespace tv
