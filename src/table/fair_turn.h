#pragma once
// A turn against the computer, sealed before any input: when the table opens, and again as each
// turn settles, the next turn's 32-byte server seed is drawn and its commitment fixed and shown
// (SHA-256 of the seed and the turn's number). The turn's deal is the one the seed deals with the
// player's seed and the turn's number (seed_deal.h); the seed is shown once the result is out, so
// anyone can check that the deal was fixed before the first stake of the turn, and not chosen
// after the stakes. docs/FAIRNESS.md states every step to the byte.
#include <cstdint>
#include <string>

#include "platform/services/crypto.h"
#include "platform/services/turn_seeds.h"
#include "table/seed_deal.h"

namespace tv {

struct FairTurn {
  /// The turn's number: its row in the history, and the nonce of its deal. 0 until sealed.
  int64_t nonce = 0;
  Bytes32 serverSeed{};
  /// The player's seed in force when the turn was sealed.
  std::string clientSeed;
  /// SHA-256(server seed || the turn's number in decimal ASCII).
  Bytes32 commitment{};
  /// The result is out and the seed may be shown.
  bool revealed = false;

  bool sealed() const { return nonce > 0; }
  /// Seals turn `number`: a fresh server seed and its commitment; the seed stays hidden until
  /// Reveal().
  void Seal(int64_t number, std::string playerSeed) {
    nonce = number;
    clientSeed = std::move(playerSeed);
    serverSeed = TurnSeeds::Next();
    commitment = CommitmentOf(serverSeed, nonce);
    revealed = false;
  }
  void Reveal() { revealed = true; }
  Deal deal() const { return DealForTurn(serverSeed, clientSeed, nonce); }

  static Bytes32 CommitmentOf(const Bytes32& seed, int64_t number) {
    std::string material(reinterpret_cast<const char*>(seed.data()), seed.size());
    material += std::to_string(number);
    return Sha256(material.data(), material.size());
  }
  /// How many hex digits of the commitment the board shows: 128 bits, beyond any search for a
  /// second seed with the same shown seal.
  static constexpr size_t kSealDigits = 32;
};

}  // namespace tv
