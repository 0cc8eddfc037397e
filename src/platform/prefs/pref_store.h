#pragma once
// Typed key-value preference store: string, 32-bit integer and 32-bit float values under string
// keys. A typed get of a key stored with another type answers the default.
//
// A store whose file cannot be read for a moment (another program holds it locked past the
// store's wait, an I/O error) answers what it last read or wrote under the key, and says so in
// lastRead(): a read that failed is never taken for a missing key. Whatever writes a value it
// worked out from a read (the wallet above all) asks lastRead() first, and writes nothing on the
// strength of a default the store could not check (ReadState::Unreadable).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class TurnHistory;

enum class PrefType { String, Int, Float };

/// What the player must be told about the store at launch.
enum class StoreNotice {
  None,
  Recovered,   ///< the file was damaged; a copy is kept and what could be read was recovered
  Unreadable,  ///< the file could not be read at all; a copy is kept and the store starts afresh
};

/// How the latest read (GetString, GetInt, GetFloat, HasKey, Find, List) went.
enum class ReadState {
  Read,        ///< the file answered: the value stored now, or the default for a key missing now
  Kept,        ///< the file could not be read: the answer is what this store last read or wrote there
  Unreadable,  ///< the file could not be read and this store holds nothing of the key: the default
               ///< answered is no knowledge, and nothing may be stored on its strength
};

struct PrefEntry {
  std::string key;
  PrefType type;
  std::string text;  ///< the value written as text (floats with enough digits to read back)
};

class PrefStore {
 public:
  virtual ~PrefStore() = default;
  virtual std::string GetString(const std::string& key, const std::string& def = "") = 0;
  virtual int32_t GetInt(const std::string& key, int32_t def = 0) = 0;
  virtual float GetFloat(const std::string& key, float def = 0) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetInt(const std::string& key, int32_t value) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  /// Writes several string values at once: after a crash either all of them or none are there.
  /// Answers whether they were stored.
  virtual bool SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    return Transaction([&] {
      for (const auto& [key, value] : entries) SetString(key, value);
      return true;
    });
  }

  /// Runs `writes` as one transaction: every write made inside it (this store's setters and
  /// deletes, and statements of other tables of the same file, see SqlitePrefStore) is stored
  /// together with the others, or, when one of them is refused or `writes` answers false, none
  /// is and every value stays as it was before. Answers whether it was all stored. A Transaction
  /// inside another joins the outer one (the outer one then fails with it).
  virtual bool Transaction(const std::function<bool()>& writes) = 0;
  /// Runs `done` once the transaction open now has committed, or at once when none is open. When
  /// that transaction is rolled back instead, `done` never runs. Whatever claims that something
  /// was stored (a trace line, a pending row dropped) belongs here, not inside the transaction.
  virtual void AfterCommit(std::function<void()> done) { done(); }

  /// False while writes cannot be stored: the store was opened read-only (read-only folder, full
  /// disk, a file locked by another program), it lives in memory only, or the last write was
  /// refused. The game says so on screen; the store keeps trying at each later write.
  virtual bool canSave() const { return true; }
  /// How the latest read went (see ReadState); a store in memory always reads.
  virtual ReadState lastRead() const { return ReadState::Read; }
  /// Said once on screen (then cleared): the store found its file damaged when it opened.
  virtual StoreNotice notice() const { return StoreNotice::None; }
  virtual void ClearNotice() {}
  /// The history of settled turns kept in the same store; nullptr when the store keeps none.
  virtual TurnHistory* history() { return nullptr; }
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  /// Makes every write so far durable.
  virtual void Save() = 0;
  virtual std::vector<PrefEntry> List() = 0;
  /// One key's entry, whatever its type; nullopt when missing.
  virtual std::optional<PrefEntry> Find(const std::string& key) {
    if (!HasKey(key)) return std::nullopt;
    for (PrefEntry& e : List())
      if (e.key == key) return std::move(e);
    return std::nullopt;
  }
};

}  // namespace tv
