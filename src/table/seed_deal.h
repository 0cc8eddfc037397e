#pragma once
// The computer's deal: where each of the four seeds lies and which face it shows.
//
// Each seed, in the order 1, 2, 3, 4, gets a grid point (x, z), x and z whole numbers from -3 to 2,
// and two independent half-turns, about X (u) and about Z (v), with a turn about the vertical (w,
// 0..359 degrees) between them: it lies turned over exactly when one half-turn is taken, so each
// seed shows either face with chance 1/2, independently of the others. A grid point already taken
// by an earlier seed is drawn again, so no seed ever lies on another; the faces are drawn apart
// from the points, so redrawing a point changes no face's chance.
//
// Against the computer a turn's deal draws only from the turn's own stream (DealStream), keyed by
// the turn's server seed over the player's seed and the turn's number: the same three always deal
// the same seeds, which is what lets a player check a turn after the fact, and neither the game's
// seed alone nor the player's decides it.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/math.h"
#include "platform/services/crypto.h"

namespace tv {

/// One seed of a deal.
struct SeedPlacement {
  int x = 0, z = 0;  ///< grid point on the plate, each in -3..2
  int u = 0, v = 0;  ///< half-turns about X and about Z, 0 or 1
  int w = 0;         ///< turn about the vertical, whole degrees 0..359
  /// Local Euler angles the seed is laid at.
  Vec3 euler() const { return Vec3(180.0f * u, static_cast<float>(w), 180.0f * v); }
  bool turnedOver() const { return u != v; }
};

struct Deal {
  std::array<SeedPlacement, 4> seeds;
  /// Turned-over seeds, 0..4: odd is ODD, even is EVEN.
  int count() const;
  /// Which seeds lie turned over: bit i for seed i + 1 (16 patterns).
  int faces() const;
  bool odd() const { return count() % 2 == 1; }
};

/// Whole numbers in [a, b), each equally likely.
using DrawWhole = std::function<int(int a, int b)>;

/// Deals the four seeds with the given draws.
Deal DealSeeds(const DrawWhole& range);

/// The keyed stream of a turn (docs/FAIRNESS.md states it to the byte): block i (0, 1, 2...) is
/// HMAC-SHA-256 keyed by the 32-byte server seed over the text "<client seed>:<turn>:<i>", read as
/// eight 32-bit words, most significant byte first. A whole number in [a, b) is a + w mod (b - a)
/// for the first word w below the largest multiple of b - a that fits in 32 bits; words at or
/// above it are thrown back, so every outcome of a range is exactly equally likely.
class DealStream {
 public:
  DealStream(const Bytes32& serverSeed, std::string clientSeed, int64_t nonce);
  int Range(int a, int b);
  /// Blocks used so far.
  uint32_t blocks() const { return block_; }

 private:
  uint32_t Word();
  void Refill();
  Bytes32 key_;
  std::string prefix_;  ///< "<client seed>:<turn>:"
  uint32_t block_ = 0;
  Bytes32 buffer_{};
  size_t at_ = 0;
};

/// The deal of a turn: what the table lays when the bowl is first lifted after the shake.
Deal DealForTurn(const Bytes32& serverSeed, const std::string& clientSeed, int64_t nonce);

/// The deal of a turn recorded before the player had a seed of their own (history rows of the
/// first scheme): libsodium's seeded ChaCha20 stream keyed by the turn seed alone, read as 32-bit
/// words low byte first, 64 words a block, block n > 0 keyed by SHA-256(seed, n as 4 bytes low
/// first). Kept only so that `verify` can still check those rows.
Deal FirstSchemeDeal(const Bytes32& turnSeed);

}  // namespace tv
