#pragma once
// Typed key-value preference store: string, 32-bit integer and 32-bit float values under string
// keys. A typed get of a key stored with another type answers the default.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tv {

class TurnHistory;

enum class PrefType { String, Int, Float };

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
  virtual void SetStrings(const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [key, value] : entries) SetString(key, value);
  }
  /// Runs `work` so that every write inside it (sets, deletes, history rows) lands together: after
  /// a crash either all of them or none are there, and when any of them is refused none is kept
  /// (the answer is then false), as when `writes` answers false. Calls nest: only the outermost
  /// one commits.
  virtual bool Transaction(const std::function<bool()>& writes) { return writes(); }
  /// The history of settled turns kept in the same store; nullptr when the store keeps none.
  virtual TurnHistory* history() { return nullptr; }
  virtual bool HasKey(const std::string& key) = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual void DeleteAll() = 0;
  /// Makes every write so far durable.
  virtual void Save() = 0;
  virtual std::vector<PrefEntry> List() = 0;
};

}  // namespace tv
