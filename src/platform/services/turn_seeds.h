#pragma once
// Where each turn's 32-byte seed comes from. By default from the operating system's entropy
// source; after Reproducible(n) from a chain of its own derived from n, so a run with --seed deals
// the same turns again. The chain is apart from the game's other random numbers: how many notes
// were laid, or which sounds played, never changes a turn seed.
#include <cstdint>

#include "platform/services/crypto.h"

namespace tv {

class TurnSeeds {
 public:
  TurnSeeds() = delete;
  /// Turn seeds from a chain keyed by `seed`: the same number gives the same seeds in order.
  static void Reproducible(uint64_t seed);
  /// Turn seeds from the operating system's entropy source (the default).
  static void FromSystem();
  /// The next turn seed.
  static Bytes32 Next();
  /// Seeds come from the --seed chain (a reproducible run).
  static bool reproducible();
};

}  // namespace tv
