/*
 * Keeps committed rows in one map and the open transaction's writes in an ordered list beside it.
 * Commit replays that list onto the map, oldest first, while Rollback just drops it. Reads lay the
 * list over the map and change neither.
 */
#include "platform/prefs/known_prefs_internal.h"

namespace tv {

void KnownPrefs::Saw(const std::string& key, std::optional<Row> row) {
  if (row) {
    rows_[key] = std::move(*row);
  } else {
    rows_.erase(key);
  }
}

void KnownPrefs::SawAll(std::map<std::string, Row> rows) { rows_ = std::move(rows); }

void KnownPrefs::Wrote(const std::string& key, std::optional<Row> row) { pending_.push_back({key, std::move(row)}); }

void KnownPrefs::WroteNothingLeft() { pending_.push_back({{}, std::nullopt, true}); }

void KnownPrefs::Commit() {
  for (Pending& p : pending_) {
    if (p.everything) {
      rows_.clear();
    } else {
      Saw(p.key, std::move(p.row));
    }
  }
  pending_.clear();
}

void KnownPrefs::Rollback() { pending_.clear(); }

const KnownPrefs::Row* KnownPrefs::Find(const std::string& key) const {
  // Newest first, so the last write of a key decides: after a is written and then deleted, the
  // walk meets the deletion first and answers nullptr without falling through to rows_.
  for (auto p = pending_.rbegin(); p != pending_.rend(); ++p) {
    if (p->everything) return nullptr;
    if (p->key == key) return p->row ? &*p->row : nullptr;
  }
  const auto it = rows_.find(key);
  return it == rows_.end() ? nullptr : &it->second;
}

std::map<std::string, KnownPrefs::Row> KnownPrefs::All() const {
  std::map<std::string, Row> all = rows_;
  for (const Pending& p : pending_) {
    if (p.everything) {
      all.clear();
    } else if (p.row) {
      all[p.key] = *p.row;
    } else {
      all.erase(p.key);
    }
  }
  return all;
}

}  // namespace tv
