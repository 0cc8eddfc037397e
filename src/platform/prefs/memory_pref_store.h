#pragma once
// Preference store held in memory only: for tests, and the fallback when no file store can be
// opened at all (the game then plays on, says on screen that progress cannot be saved, and
// forgets its settings at exit).
#include <map>

#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"

namespace tv {

class MemoryPrefStore : public PrefStore {
 public:
  std::string GetString(const std::string& key, const std::string& def = "") override;
  int32_t GetInt(const std::string& key, int32_t def = 0) override;
  float GetFloat(const std::string& key, float def = 0) override;
  void SetString(const std::string& key, const std::string& value) override;
  void SetInt(const std::string& key, int32_t value) override;
  void SetFloat(const std::string& key, float value) override;
  bool HasKey(const std::string& key) override;
  void DeleteKey(const std::string& key) override;
  void DeleteAll() override;
  void Save() override {}
  std::vector<PrefEntry> List() override;
  TurnHistory* history() override { return &history_; }
  bool Transaction(const std::function<bool()>& writes) override;
  void AfterCommit(std::function<void()> done) override;
  bool canSave() const override { return persistent_; }

  /// Marks a store that stands in for a file that could not be opened: canSave() answers false.
  void SetStandIn() { persistent_ = false; }

 private:
  struct Value {
    PrefType type = PrefType::String;
    std::string text;
    int32_t i = 0;
    float f = 0;
  };
  std::map<std::string, Value> values_;
  MemoryTurnHistory history_;
  bool persistent_ = true;
  int depth_ = 0;
  bool innerGaveUp_ = false;
  std::vector<std::function<void()>> afterCommit_;
};

}  // namespace tv
