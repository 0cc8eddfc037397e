// The seeds under the covered bowl of the real table survive every shake:
// hundreds of swings at every strength, and the strongest push the table can
// give, leave all four resting on the plate.
#include <gtest/gtest.h>

#include <random>

#include "assets/meshes.h"
#include "support/table_rig.h"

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

}  // namespace
}  // namespace tv
