// The audit's statistics: known values of the distributions, and tables that are not fair.
#include <gtest/gtest.h>

#include <random>

#include "app/fairness_stats.h"

namespace tv {
namespace {

TEST(FairnessStats, DistributionsAtKnownPoints) {
  EXPECT_NEAR(ChiSquareSurvival(9.4877, 4), 0.05, 1e-4);
  EXPECT_NEAR(ChiSquareSurvival(13.2767, 4), 0.01, 1e-4);
  EXPECT_NEAR(ChiSquareSurvival(30.5779, 15), 0.01, 1e-4);
  EXPECT_NEAR(ChiSquareSurvival(2.0, 2), std::exp(-1.0), 1e-9);
  EXPECT_NEAR(NormalTwoSided(2.5758293), 0.01, 1e-6);
  EXPECT_NEAR(NormalTwoSided(-1.959964), 0.05, 1e-6);
}

bool Passes(const AuditReport& r, const std::string& name) {
  for (const AuditTest& t : r.tests)
    if (t.name == name) return t.pass();
  ADD_FAILURE() << "no test " << name;
  return false;
}

TEST(FairnessStats, AFairTablePassesAndEachUnfairOneFailsItsTest) {
  std::mt19937 rng(9);
  std::vector<uint8_t> fair;
  for (int i = 0; i < 20000; ++i) fair.push_back(static_cast<uint8_t>(rng() & 15));
  EXPECT_TRUE(Analyse(fair).passed()) << Analyse(fair).Text();

  // Seed 1 turned over 55% of the time.
  std::vector<uint8_t> heavy = fair;
  for (auto& f : heavy)
    if (rng() % 10 == 0) f |= 1;
  EXPECT_FALSE(Passes(Analyse(heavy), "seed 1"));
  // Seeds that keep their faces: each turn copies the last one 30% of the time.
  std::vector<uint8_t> sticky = fair;
  for (size_t i = 1; i < sticky.size(); ++i)
    if (rng() % 10 < 3) sticky[i] = sticky[i - 1];
  const AuditReport s = Analyse(sticky);
  EXPECT_FALSE(Passes(s, "keeps 2"));
  EXPECT_FALSE(Passes(s, "lag-1"));
  EXPECT_FALSE(Passes(s, "runs"));
  EXPECT_FALSE(s.passed());
  // Even and odd strictly alternating, with fair-looking marginals.
  std::vector<uint8_t> alternate;
  for (int i = 0; i < 20000; ++i) alternate.push_back(i % 2 ? 1 : 0);
  EXPECT_FALSE(Passes(Analyse(alternate), "runs"));
  EXPECT_FALSE(Passes(Analyse(alternate), "counts"));
}

}  // namespace
}  // namespace tv
