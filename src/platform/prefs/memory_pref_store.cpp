/*
 * Keeps each value in a map, tagged with the type it was last set as, and makes groups of writes
 * all-or-nothing. The outermost Transaction copies the map, lets the writes change it directly and
 * puts the copy back if any level gave up. Callbacks handed over meanwhile wait in a queue that is
 * run only on success.
 */
#include "platform/prefs/memory_pref_store.h"

#include "platform/prefs/pref_text_internal.h"

namespace tv {

std::string MemoryPrefStore::GetString(const std::string& key, const std::string& def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefType::String ? it->second.text : def;
}

int32_t MemoryPrefStore::GetInt(const std::string& key, int32_t def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefType::Int ? it->second.i : def;
}

float MemoryPrefStore::GetFloat(const std::string& key, float def) {
  const auto it = values_.find(key);
  return it != values_.end() && it->second.type == PrefType::Float ? it->second.f : def;
}

void MemoryPrefStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = Value{PrefType::String, value, 0, 0};
}

void MemoryPrefStore::SetInt(const std::string& key, int32_t value) {
  // The text is stored beside the number because List() answers from it: 7 is kept both as 7 and
  // as "7".
  values_[key] = Value{PrefType::Int, FormatPrefInt(value), value, 0};
}

void MemoryPrefStore::SetFloat(const std::string& key, float value) {
  values_[key] = Value{PrefType::Float, FormatPrefFloat(value), 0, value};
}

bool MemoryPrefStore::HasKey(const std::string& key) { return values_.count(key) != 0; }

void MemoryPrefStore::DeleteKey(const std::string& key) { values_.erase(key); }

void MemoryPrefStore::DeleteAll() { values_.clear(); }

bool MemoryPrefStore::Transaction(const std::function<bool()>& writes) {
  if (depth_ > 0) {
    const bool ok = writes();
    // Remembered past this call: an outer function that ignores the inner false and answers true
    // is still rolled back.
    innerGaveUp_ = innerGaveUp_ || !ok;
    return ok;
  }
  // Nothing here can refuse a write, but `writes` (or one inside it) may give up: then every
  // value comes back.
  const auto before = values_;
  innerGaveUp_ = false;
  afterCommit_.clear();
  ++depth_;
  const bool ok = writes() && !innerGaveUp_;
  --depth_;
  std::vector<std::function<void()>> done;
  // The queue is emptied into a local, with depth_ already lowered, so a callback may start a
  // transaction of its own, which clears afterCommit_, without disturbing the loop below.
  done.swap(afterCommit_);
  if (!ok) {
    values_ = before;
    return false;
  }
  for (auto& f : done) f();
  return true;
}

void MemoryPrefStore::AfterCommit(std::function<void()> done) {
  if (depth_ == 0) {
    done();
    return;
  }
  afterCommit_.push_back(std::move(done));
}

std::vector<PrefEntry> MemoryPrefStore::List() {
  std::vector<PrefEntry> out;
  out.reserve(values_.size());
  for (const auto& [key, v] : values_) out.push_back(PrefEntry{key, v.type, v.text});
  return out;
}

}  // namespace tv
