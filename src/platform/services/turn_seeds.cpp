#include "platform/services/turn_seeds.h"

#include <cstring>
#include <optional>
#include <string>

namespace tv {

namespace {
// The chain's state; empty while seeds come from the system.
std::optional<Bytes32>& Chain() {
  static std::optional<Bytes32> state;
  return state;
}
}  // namespace

void TurnSeeds::Reproducible(uint64_t seed) {
  // The chain's first key: SHA-256 of a fixed label and the seed's eight bytes, low byte first.
  std::string material = "tarvona turn seeds/";
  for (int i = 0; i < 8; ++i) material += static_cast<char>((seed >> (8 * i)) & 0xff);
  Chain() = Sha256(material.data(), material.size());
}

void TurnSeeds::FromSystem() { Chain().reset(); }

bool TurnSeeds::reproducible() { return Chain().has_value(); }

Bytes32 TurnSeeds::Next() {
  Bytes32 out{};
  if (!Chain()) {
    EntropyBytes(out.data(), out.size());
    return out;
  }
  // 64 bytes of the stream keyed by the chain: the first half is the seed, the second the next key.
  uint8_t block[64];
  SeededBytes(*Chain(), block, sizeof block);
  std::memcpy(out.data(), block, 32);
  std::memcpy(Chain()->data(), block + 32, 32);
  return out;
}

}  // namespace tv
