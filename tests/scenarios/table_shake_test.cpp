// The seeds under the covered bowl of the real table survive every shake:
// hundreds of swings at every strength, and the strongest push the table can
// give, leave all four resting on the plate.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "assets/meshes.h"
#include "support/table_rig.h"
#include "table/seed_faces.h"

namespace tv {
namespace {

using Table = testing::TableRig;
using S = TableShapes;

// Where a seed lies: on the plate's floor, inside the bowl, not in the air.
::testing::AssertionResult OnThePlate(GameObject* seed) {
  const Vec3 p = seed->transform().position();
  const float r = std::sqrt(p.x * p.x + p.z * p.z);
  if (r > S::kShellRadius) return ::testing::AssertionFailure() << seed->name() << " outside the bowl, r " << r;
  if (p.y < S::kPlateFloorY - 0.05f)
    return ::testing::AssertionFailure() << seed->name() << " under the plate, y " << p.y << " r " << r;
  if (p.y > S::kPlateFloorY + 1.0f) return ::testing::AssertionFailure() << seed->name() << " not resting, y " << p.y << " r " << r;
  return ::testing::AssertionSuccess();
}

TEST(TableShake, SeedsStayOnThePlateThroughEveryShake) {
  for (uint64_t seed : {99u, 7u, 123u}) {
    Table t(false, seed);
    GameMain* g = t.game();
    std::mt19937 rng(static_cast<unsigned>(seed));
    std::uniform_real_distribution<float> strength(0.25f, 10);
    for (int round = 0; round < 250; ++round) {
      if (round % 3 == 0) {
        g->ShockUP(10);  // the strongest shake there is
      } else {
        t.input().Shake(strength(rng));  // a swing of the phone, as the detector reads it
      }
      t.Seconds(round % 5 == 0 ? 0.15f : 1.6f);  // now and then shaken again before they settle
      if (round % 5 == 0) continue;
      for (GameObject* s : {g->m1Object, g->m2Object, g->m3Object, g->m4Object})
        EXPECT_TRUE(OnThePlate(s)) << "seed " << seed << " round " << round;
    }
  }
}

// With friends the lift lays the seeds flat where they came to rest. One that came to rest leaning
// on the bowl's wall lies flat on the floor just inside the wall, not with its rim in the wall,
// and stays in the bowl through the shakes that follow.
TEST(TableShake, ASeedLeaningOnTheBowlsWallIsLaidFlatInsideIt) {
  Table t(false, 5);
  GameMain* g = t.game();
  t.ShakeAndSettle(1);
  Transform& leaning = g->m1Object->transform();
  const Vec3 at(3.4f, S::kPlateFloorY + 0.35f, 3.4f);  // 4.81 from the centre, tipped 30 degrees
  leaning.SetPosition(at);
  leaning.SetEulerAngles(Vec3(30, 45, 0));
  t.OpenBowl();
  ASSERT_TRUE(t.WaitForResult());
  const Vec3 p = leaning.position();
  EXPECT_LE(std::hypot(p.x, p.z) + S::kSeedRadius, S::kShellRadius) << "laid flat with its rim in the wall";
  EXPECT_GT(std::hypot(p.x, p.z), 4.0f) << "laid flat far from where it lay";
  EXPECT_NEAR(std::atan2(p.z, p.x), std::atan2(at.z, at.x), 0.05f) << "moved round the plate";
  t.CloseBowl();
  for (int shake = 0; shake < 5; ++shake) {
    t.ShakeAndSettle(1);
    for (GameObject* s : {g->m1Object, g->m2Object, g->m3Object, g->m4Object})
      EXPECT_TRUE(OnThePlate(s)) << "shake " << shake;
  }
}

// Shaken with friends at the default strength, put back and shaken again as a player does, a seed
// comes out on the face it showed before about as often as not: the shake throws it, it does not
// just lift it and set it down again.
TEST(TableShake, ShakesWithFriendsLeaveASeedOnEitherFaceAsOftenAsNot) {
  Table t(false, 11);
  GameMain* g = t.game();
  GameObject* seeds[] = {g->m1Object, g->m2Object, g->m3Object, g->m4Object};
  bool before[4];
  for (int i = 0; i < 4; ++i) before[i] = IsTurnedOver(seeds[i]->transform().eulerAngles());
  constexpr int kShakes = 300;
  int kept = 0;
  for (int shake = 0; shake < kShakes; ++shake) {
    t.input().Shake(1);
    t.Frames(102);  // the seeds settle under the bowl
    for (GameObject* s : seeds) ASSERT_TRUE(OnThePlate(s)) << "shake " << shake;
    t.OpenBowl();
    ASSERT_TRUE(t.WaitForResult()) << "shake " << shake;
    for (int i = 0; i < 4; ++i) {
      const bool now = IsTurnedOver(seeds[i]->transform().eulerAngles());
      kept += now == before[i];
      before[i] = now;
    }
    t.CloseBowl();
    t.Frames(1);
  }
  // 1,200 looks at a seed: the share of a fair throw strays past 0.5 +- 0.06 (four standard
  // errors) about once in 30,000 runs.
  const double share = kept / (4.0 * kShakes);
  EXPECT_GT(share, 0.44) << "the seeds mostly land on the other face";
  EXPECT_LT(share, 0.56) << "the seeds mostly land on the face they showed before the shake";
}

}  // namespace
}  // namespace tv
