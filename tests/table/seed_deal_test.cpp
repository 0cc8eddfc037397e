// The computer's deal: every seed on a grid point of its own, each face with chance 1/2, and the
// same turn seed always dealing the same seeds.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "app/fairness_stats.h"
#include "platform/services/random.h"
#include "platform/services/turn_seeds.h"
#include "table/seed_deal.h"
#include "table/seed_faces.h"

namespace tv {
namespace {

constexpr double kSeedDiameter = 1.0;  // seeds are one unit wide

// 100,000 deals of either source: no two seeds closer than a seed's diameter, every seed on the
// plate's grid, and the counts and the 16 face patterns as a fair table's (chi-square).
TEST(SeedDeal, NoSeedLiesOnAnotherAndTheFacesStayFair) {
  struct Source {
    const char* name;
    std::function<Deal()> deal;
  };
  Random::Seed(11);
  TurnSeeds::Reproducible(12);
  const Source sources[] = {
      {"table's random numbers", [] { return DealSeeds([](int a, int b) { return Random::Range(a, b); }); }},
      {"turn seeds", [] { return DealForTurn(TurnSeeds::Next(), "player", 7); }}};
  for (const Source& src : sources) {
    std::vector<uint8_t> faces;
    double closest = 1e9;
    for (int n = 0; n < 100000; ++n) {
      const Deal d = src.deal();
      for (size_t i = 0; i < 4; ++i) {
        ASSERT_GE(d.seeds[i].x, -3);
        ASSERT_LE(d.seeds[i].x, 2);
        ASSERT_GE(d.seeds[i].z, -3);
        ASSERT_LE(d.seeds[i].z, 2);
        for (size_t j = 0; j < i; ++j)
          closest = std::min(closest, std::hypot(d.seeds[i].x - d.seeds[j].x, d.seeds[i].z - d.seeds[j].z));
      }
      faces.push_back(static_cast<uint8_t>(d.faces()));
    }
    EXPECT_GE(closest, kSeedDiameter) << src.name;
    const AuditReport r = Analyse(faces);
    for (const AuditTest& t : r.tests)
      if (t.name == "counts" || t.name == "patterns") {
        EXPECT_TRUE(t.pass()) << src.name << ": " << t.name << " " << t.detail;
      }
  }
}

// What the deal says about a seed's face is what the table reads back from its orientation.
TEST(SeedDeal, AFaceIsWhatTheTableReadsFromTheOrientation) {
  for (int u = 0; u < 2; ++u)
    for (int v = 0; v < 2; ++v)
      for (int w = 0; w < 360; ++w) {
        SeedPlacement s;
        s.u = u, s.v = v, s.w = w;
        EXPECT_EQ(IsTurnedOver(QuatToEuler(EulerToQuat(s.euler()))), s.turnedOver()) << u << " " << w << " " << v;
      }
}

TEST(SeedDeal, TheSameServerSeedPlayerSeedAndTurnAlwaysDealTheSameSeeds) {
  TurnSeeds::Reproducible(3);
  const Bytes32 a = TurnSeeds::Next(), b = TurnSeeds::Next();
  ASSERT_NE(a, b);
  auto same = [](const Deal& x, const Deal& y) {
    for (size_t i = 0; i < 4; ++i) {
      const SeedPlacement &p = x.seeds[i], &q = y.seeds[i];
      if (p.x != q.x || p.z != q.z || p.u != q.u || p.v != q.v || p.w != q.w) return false;
    }
    return true;
  };
  EXPECT_TRUE(same(DealForTurn(a, "mine", 4), DealForTurn(a, "mine", 4)));
  // Each of the three decides: another server seed, another player's seed, another turn.
  EXPECT_FALSE(same(DealForTurn(a, "mine", 4), DealForTurn(b, "mine", 4)));
  EXPECT_FALSE(same(DealForTurn(a, "mine", 4), DealForTurn(a, "yours", 4)));
  EXPECT_FALSE(same(DealForTurn(a, "mine", 4), DealForTurn(a, "mine", 5)));
  // Other random numbers drawn in between change nothing.
  Random::Seed(1);
  const Deal before = DealForTurn(a, "mine", 4);
  for (int i = 0; i < 1000; ++i) Random::Range(0, 100);
  EXPECT_TRUE(same(before, DealForTurn(a, "mine", 4)));
}

// A stream read far past its first block (a deal that keeps redrawing) stays uniform.
TEST(SeedDeal, TheStreamStaysUniformPastItsFirstBlock) {
  TurnSeeds::Reproducible(5);
  DealStream s(TurnSeeds::Next(), "player", 1);
  int64_t hits[6] = {};
  for (int i = 0; i < 60000; ++i) ++hits[s.Range(0, 6)];
  EXPECT_GT(s.blocks(), 7000u);
  const double share[6] = {1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0, 1 / 6.0};
  double x2 = 0;
  for (int i = 0; i < 6; ++i) x2 += std::pow(hits[i] - share[i] * 60000, 2) / (share[i] * 60000);
  EXPECT_GT(ChiSquareSurvival(x2, 5), 0.01);
}

}  // namespace
}  // namespace tv
