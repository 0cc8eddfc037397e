#pragma once
// The player's own seed: a text of theirs that goes into every deal against the computer beside
// the game's sealed server seed, so that neither side alone decides a deal. It is kept in the
// store under "clientSeed"; a table seals each turn with the seed in force at that moment, so a
// change applies from the next sealed turn.
#include <optional>
#include <string>
#include "storage/stored_keys.h"

namespace tv {

class PrefStore;

class PlayerSeed {
 public:
  PlayerSeed() = delete;
  static constexpr const char* kKey = stored::kClientSeed.name;
  static constexpr size_t kMaxLength = 64;

  /// 1 to kMaxLength characters of printable ASCII (space to tilde): no line break, nothing a
  /// verifier could read two ways.
  static bool IsValid(const std::string& text);
  /// A fresh seed: 32 hexadecimal digits from the operating system's entropy source.
  static std::string Fresh();
  /// The stored seed; a missing or unusable one is replaced by a fresh one (and stored).
  static std::string Current(PrefStore& store);
  /// Stores `text` as the seed; false (nothing stored) when it is not valid or the store refuses.
  static bool Set(PrefStore& store, const std::string& text);
};

}  // namespace tv
