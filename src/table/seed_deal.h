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
// the turn's seed: the same seed always deals the same seeds, which is what lets a player check a
// turn after the fact.
#include <array>
#include <cstdint>
#include <functional>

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

/// The stream of a turn: ChaCha20 keyed by the turn seed, read as 32-bit words; whole numbers by
/// rejection, so every outcome of a range is exactly equally likely.
class DealStream {
 public:
  explicit DealStream(const Bytes32& turnSeed);
  int Range(int a, int b);

 private:
  uint32_t Word();
  void Refill();
  Bytes32 key_;
  uint32_t block_ = 0;  ///< blocks used so far; block n > 0 is keyed by SHA-256(seed, n)
  std::array<uint8_t, 256> buffer_{};
  size_t at_ = 0;
};

/// The deal of a turn seed: what the table lays when the bowl is first lifted after the shake.
Deal DealFromTurnSeed(const Bytes32& turnSeed);

}  // namespace tv
