#include "table/seed_faces.h"

#include <gtest/gtest.h>

namespace tv {
namespace {

// Orientations as the engine would read them back from a seed.
Vec3 ReadBack(Vec3 euler) { return QuatToEuler(EulerToQuat(euler)); }

TEST(SeedFaces, TurnedOverWhenTheLocalUpPointsDown) {
  struct Case {
    Vec3 set;
    bool turned;
  } cases[] = {
      {{0, 0, 0}, false},      {{0, 123, 0}, false},   {{180, 0, 0}, true},  {{0, 0, 180}, true},
      {{180, 40, 180}, false}, {{20, 0, 170}, true},   {{0, 0, 90}, false},  {{0, 0, 270}, false},
      {{90, 0, 0}, false},     {{270, 0, 0}, false},   {{0, 0, 95}, true},   {{0, 300, 265}, true},
  };
  for (auto c : cases) {
    const Vec3 e = ReadBack(c.set);
    EXPECT_EQ(IsTurnedOver(e), c.turned) << c.set.x << "," << c.set.y << "," << c.set.z;
    // The rule is the geometric one: the seed's up axis points below the horizontal.
    const float upY = (EulerToQuat(c.set) * Vec3(0, 1, 0)).y;
    if (std::abs(upY) > 1e-3f) {
      EXPECT_EQ(IsTurnedOver(e), upY < 0);
    }
  }
}

TEST(SeedFaces, LayingFlatKeepsTheFace) {
  struct Case {
    Vec3 read;
    Vec3 flat;
  } cases[] = {
      {{270, 10, 0}, {180, 10, 0}},   // on its edge at X = 270: laid flat turned over
      {{0, 10, 90.5f}, {0, 10, 0}},   // Z = 90.5 lies face up
      {{0, 10, 91}, {0, 10, 180}},
      {{45, 10, 200}, {0, 10, 180}},
      {{300, 10, 271}, {0, 10, 0}},
  };
  for (auto c : cases) {
    const Vec3 f = LayFlat(c.read);
    EXPECT_EQ(f, c.flat);
  }
  EXPECT_TRUE(IsTurnedOver(ReadBack(LayFlat({270, 10, 0}))));
  EXPECT_FALSE(IsTurnedOver(ReadBack(LayFlat({0, 10, 90.5f}))));
}

}  // namespace
}  // namespace tv
