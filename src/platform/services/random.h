#pragma once
// The game's random numbers, process-wide as the game code expects them (Random::Range(0, 2)).
// The distributions are our own over std::mt19937, whose output the C++ standard fixes, so a seed
// gives the same draws on every standard library; the float arithmetic may still differ between
// compilers, so exact sameness is promised for one binary.
#include <cstdint>

namespace tv {

class Random {
 public:
  Random() = delete;

  /// Restarts the sequence. The same seed gives the same draws.
  static void Seed(uint64_t seed);
  /// Seeds from the system's entropy source and answers the seed used (log it to replay a run).
  static uint64_t SeedRandomly();

  /// Whole number in [a, b), each equally likely; `a` when b <= a.
  static int Range(int a, int b);
  /// Real number between a and b, both ends included (either order).
  static float Range(float a, float b);
  /// Real number in [0, 1], both ends included.
  static float value();
};

}  // namespace tv
