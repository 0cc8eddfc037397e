#include "platform/services/random.h"

#include <algorithm>
#include <random>

namespace tv {

namespace {

std::mt19937& Engine() {
  static std::mt19937 engine(5489u);
  return engine;
}

// One 32-bit draw as a real in [0, 1]: 2^32 evenly spaced values, 0 and 1 included.
double Unit() { return static_cast<double>(Engine()()) / 4294967295.0; }

}  // namespace

void Random::Seed(uint64_t seed) {
  // seed_seq's mixing is fixed by the standard: both halves of the seed count.
  std::seed_seq seq{static_cast<uint32_t>(seed), static_cast<uint32_t>(seed >> 32)};
  Engine().seed(seq);
}

uint64_t Random::SeedRandomly() {
  std::random_device device;
  const uint64_t seed = (static_cast<uint64_t>(device()) << 32) | device();
  Seed(seed);
  return seed;
}

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Rejection keeps every outcome equally likely: draws at or above the last whole multiple of
  // the span are thrown back.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
  uint64_t draw;
  do {
    draw = Engine()();
  } while (draw >= limit);
  return static_cast<int>(static_cast<int64_t>(a) + static_cast<int64_t>(draw % span));
}

float Random::Range(float a, float b) {
  if (a != a || b != b) return a;  // NaN ends: nothing sensible to draw
  const double r = static_cast<double>(a) + (static_cast<double>(b) - a) * Unit();
  // Rounding to float may step just past an end: hold it inside.
  return std::clamp(static_cast<float>(r), std::min(a, b), std::max(a, b));
}

float Random::value() { return static_cast<float>(Unit()); }

}  // namespace tv
