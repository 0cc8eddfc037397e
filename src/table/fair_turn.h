#pragma once
// A turn against the computer, committed before the lift: each shake draws a 32-byte turn seed
// and the table shows a short fingerprint of its SHA-256 commitment; the turn's deal is the one
// that seed deals (seed_deal.h), and the seed itself is shown once the result is out, so anyone
// can check that the deal was fixed before the bowl was lifted and not chosen after the stakes.
#include <string>

#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"

namespace tv {

struct FairTurn {
  Bytes32 seed{};
  /// SHA-256 of the seed.
  Bytes32 commitment{};
  /// The result is out and the seed may be shown.
  bool revealed = false;

  /// A new turn: a fresh seed and its commitment; the seed stays hidden until Reveal().
  void Draw() {
    seed = TurnSeeds::Next();
    commitment = Sha256(seed);
    revealed = false;
  }
  void Reveal() { revealed = true; }
  /// The first 8 hex digits of the commitment, as the table shows it.
  std::string fingerprint() const { return ToHex(commitment).substr(0, kFingerprintDigits); }
  static constexpr size_t kFingerprintDigits = 8;
};

}  // namespace tv
