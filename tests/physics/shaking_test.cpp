// Four thin discs under the bowl, kicked upward hard and often for ten seconds: none may leave
// the plate or pass through the bowl, and the same seed must give the same table.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/engine.h"
#include "physics_table.h"

namespace tv::testing {
namespace {

constexpr int kShakeSteps = 500;   // 10 s of kicks
constexpr int kSettleSteps = 200;  // then 4 s to come to rest

class ShakenTable : public ::testing::TestWithParam<unsigned> {};

TEST_P(ShakenTable, DiscsStayOnThePlateUnderTheBowl) {
  PhysicsTable rig(GetParam(), kShakeSteps);
  rig.Run(kShakeSteps + kSettleSteps);
  for (GameObject* s : rig.seeds) {
    SCOPED_TRACE(s->name());
    const Vec3 p = s->transform().position();
    EXPECT_LT(std::hypot(p.x, p.z), kBowlRadius) << "outside the bowl";
    EXPECT_GT(p.y, kPlateTop) << "through the plate";
    EXPECT_LT(p.y, kPlateTop + 1.0f) << "not resting on the plate";
    EXPECT_LT(glm::length(s->GetComponent<Rigidbody>()->velocity()), 3.0f) << "still flying about";
    const auto* probe = s->GetComponent<ContactProbe>();
    EXPECT_GT(probe->enters.count("Plate"), 0u);
    EXPECT_GT(probe->stays.count("Plate"), 0u);
    EXPECT_GT(probe->enters.count("Bowl"), 0u) << "never thrown against the bowl";
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShakenTable, ::testing::Range(1u, 17u),
                         [](const ::testing::TestParamInfo<unsigned>& i) { return "Seed" + std::to_string(i.param); });

TEST(ShakenTableDeterminism, SameSeedGivesIdenticalTransforms) {
  auto finalPoses = [](unsigned seed) {
    PhysicsTable rig(seed, 150);
    rig.Run(250);
    std::vector<std::pair<Vec3, Quat>> poses;
    for (GameObject* s : rig.seeds) poses.emplace_back(s->transform().position(), s->transform().rotation());
    return poses;
  };
  const auto a = finalPoses(5), b = finalPoses(5), c = finalPoses(6);
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) {
    EXPECT_EQ(a[i].first, b[i].first) << "seed " << i;
    EXPECT_EQ(a[i].second, b[i].second) << "seed " << i;
  }
  EXPECT_NE(a[0].first, c[0].first) << "a different seed should give a different table";
}

}  // namespace
}  // namespace tv::testing
