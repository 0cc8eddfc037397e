#pragma once
// KnownPrefs: what a store last read from its file or wrote to it, key by key. While the file
// cannot be read (another program holds it locked, an I/O error) the store answers from here, so
// that a moment's lock never turns the player's wallet into a missing key. A write counts here
// only once its transaction has committed; one rolled back leaves what was known before.
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/prefs/pref_store.h"

namespace tv {

class KnownPrefs {
 public:
  /// A row as the file holds it: its type (nullopt for a type no reader knows, which reads as
  /// missing everywhere) and its value as text (numbers in forms that read back exactly).
  struct Row {
    std::optional<PrefType> type;
    std::string text;
    bool operator==(const Row&) const = default;
  };

  /// The file answered for `key` outside any transaction: `row`, or nullopt for no such key.
  void Saw(const std::string& key, std::optional<Row> row);
  /// The file answered with all of its rows.
  void SawAll(std::map<std::string, Row> rows);

  /// A write of the open transaction (nullopt: `key` deleted), counted once Commit() runs.
  void Wrote(const std::string& key, std::optional<Row> row);
  /// Every key deleted, in the open transaction.
  void WroteNothingLeft();
  void Commit();
  void Rollback();

  /// What is known of `key`, the open transaction's writes first; nullptr when nothing is known
  /// of it (never read or written, or known to be missing: either way no value to keep).
  const Row* Find(const std::string& key) const;
  /// Every row known, by key, the open transaction's writes included.
  std::map<std::string, Row> All() const;

 private:
  struct Pending {
    std::string key;
    std::optional<Row> row;
    bool everything = false;  ///< every key deleted
  };
  std::map<std::string, Row> rows_;
  std::vector<Pending> pending_;
};

}  // namespace tv
