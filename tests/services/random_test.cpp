/*
 * Draws from the process-wide generator and checks repeatability, bounds and coverage for whole
 * and real ranges. Each test seeds first, so its draws do not depend on which tests ran before,
 * and the statistical checks give the same answer on every run.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "platform/services/random.h"

namespace tv {
namespace {

TEST(Random, SameSeedSameDrawsOtherSeedOtherDraws) {
  // Seeds on entry, so two calls with one seed can be compared; mixing the three kinds of draw
  // also catches a change in how much of the stream each uses.
  auto draws = [](uint64_t seed) {
    Random::Seed(seed);
    std::vector<double> v;
    for (int i = 0; i < 50; ++i) {
      v.push_back(Random::Range(0, 1000));
      v.push_back(Random::Range(-1.5f, 1.5f));
      v.push_back(Random::value());
    }
    return v;
  };
  EXPECT_EQ(draws(42), draws(42));
  EXPECT_NE(draws(42), draws(43));
  // The high half of a 64-bit seed counts too.
  EXPECT_NE(draws(7), draws(7 + (uint64_t{1} << 32)));
}

TEST(Random, WholeRangeStaysInHalfOpenIntervalAndReachesEveryValue) {
  Random::Seed(1);
  struct Case {
    int a, b;
  };
  // The widest case has 360 values, so 20000 draws give each about 55 hits and an empty slot means
  // a value that cannot be reached.
  for (const Case c : {Case{0, 2}, Case{1, 3}, Case{-5, 5}, Case{0, 360}}) {
    std::vector<int> seen(c.b - c.a, 0);
    for (int i = 0; i < 20000; ++i) {
      const int r = Random::Range(c.a, c.b);
      ASSERT_GE(r, c.a);
      ASSERT_LT(r, c.b);
      // Shifts the range to start at slot 0: with a = -5, a draw of -5 counts in slot 0 and 4 in
      // slot 9.
      ++seen[r - c.a];
    }
    for (int n : seen) EXPECT_GT(n, 0) << "range [" << c.a << ", " << c.b << ")";
  }
  // Degenerate and huge spans.
  EXPECT_EQ(Random::Range(4, 4), 4);
  // A reversed whole range answers its first argument, while the reversed real range below draws
  // between its ends.
  EXPECT_EQ(Random::Range(9, 3), 9);
  for (int i = 0; i < 1000; ++i) {
    // This span is 2^32 - 1, too wide for an int, so the subtraction must not be done in int.
    const int r = Random::Range(INT_MIN, INT_MAX);
    ASSERT_LT(r, INT_MAX);
  }
}

TEST(Random, RealRangesIncludeBothEndsAndStayInside) {
  Random::Seed(3);
  // Each minimum starts high and each maximum low, so only real draws can carry them to the limits
  // tested after the loop.
  float lo = 1, hi = 0, rLo = 0, rHi = 0, revLo = 10, revHi = 2;
  for (int i = 0; i < 20000; ++i) {
    const float r = Random::Range(-1.5f, 1.5f);
    ASSERT_GE(r, -1.5f);
    ASSERT_LE(r, 1.5f);
    rLo = std::min(rLo, r);
    rHi = std::max(rHi, r);
    const float rev = Random::Range(10.0f, 2.0f);
    ASSERT_GE(rev, 2.0f);
    ASSERT_LE(rev, 10.0f);
    revLo = std::min(revLo, rev);
    revHi = std::max(revHi, rev);
    const float v = Random::value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
  EXPECT_LT(rLo, -1.49f);
  EXPECT_GT(rHi, 1.49f);
  EXPECT_LT(revLo, 2.01f);
  EXPECT_GT(revHi, 9.99f);
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace tv
