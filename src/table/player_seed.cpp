#include "table/player_seed.h"

#include <cstdint>

#include "platform/prefs/pref_store.h"
#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"

namespace tv {

bool PlayerSeed::IsValid(const std::string& text) {
  if (text.empty() || text.size() > kMaxLength) return false;
  for (char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

std::string PlayerSeed::Fresh() {
  // A run with --seed plays the same again: its player's seed comes from the same chain.
  if (TurnSeeds::reproducible()) return ToHex(TurnSeeds::Next().data(), 16);
  uint8_t bytes[16];
  EntropyBytes(bytes, sizeof bytes);
  return ToHex(bytes, sizeof bytes);
}

std::string PlayerSeed::Current(PrefStore& store) {
  std::string seed = store.GetString(kKey, "");
  if (IsValid(seed)) return seed;
  const bool known = store.lastRead() != ReadState::Unreadable;
  seed = Fresh();
  // A seed the store could not read is not replaced: this one serves until it can be read.
  if (known) store.SetString(kKey, seed);
  return seed;
}

bool PlayerSeed::Set(PrefStore& store, const std::string& text) {
  if (!IsValid(text)) return false;
  return store.Transaction([&] {
    store.SetString(kKey, text);
    return true;
  });
}

}  // namespace tv
