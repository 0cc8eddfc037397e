#include <gtest/gtest.h>

#include "platform/core/math.h"

namespace tv {
namespace {

// Two rotations are the same when they turn the three axes the same way.
void ExpectSameRotation(Quat a, Quat b) {
  for (Vec3 axis : {Vec3(1, 0, 0), Vec3(0, 1, 0), Vec3(0, 0, 1)}) {
    const Vec3 ra = a * axis, rb = b * axis;
    EXPECT_NEAR(ra.x, rb.x, 1e-4f);
    EXPECT_NEAR(ra.y, rb.y, 1e-4f);
    EXPECT_NEAR(ra.z, rb.z, 1e-4f);
  }
}

TEST(Euler, ZThenXThenYAboutWorldAxes) {
  // Z 90 turns +X to +Y; X 90 then turns +Y to +Z; Y 90 then turns +Z to +X.
  const Quat q = EulerToQuat(Vec3(90, 90, 90));
  const Vec3 v = q * Vec3(1, 0, 0);
  EXPECT_NEAR(v.x, 1, 1e-5f);
  EXPECT_NEAR(v.y, 0, 1e-5f);
  EXPECT_NEAR(v.z, 0, 1e-5f);
}

TEST(Euler, ReadBackTable) {
  struct Case {
    Vec3 in;
    Vec3 expected;  // as read back: X in -90..90 before wrapping, all in [0, 360)
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},
      {{30, 40, 50}, {30, 40, 50}},
      {{-30, -40, -50}, {330, 320, 310}},
      {{180, 0, 0}, {0, 180, 180}},
      {{0, 0, 180}, {0, 0, 180}},
      {{90.5f, 0, 0}, {89.5f, 180, 180}},
      {{270, 0, 0}, {270, 0, 0}},
      {{0, 270, 0}, {0, 270, 0}},
      {{10, 0, 270}, {10, 0, 270}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "in " << c.in.x << "," << c.in.y << "," << c.in.z);
    const Vec3 out = QuatToEuler(EulerToQuat(c.in));
    EXPECT_NEAR(out.x, c.expected.x, 1e-2f);
    EXPECT_NEAR(out.y, c.expected.y, 1e-2f);
    EXPECT_NEAR(out.z, c.expected.z, 1e-2f);
    for (float a : {out.x, out.y, out.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    ExpectSameRotation(EulerToQuat(out), EulerToQuat(c.in));
  }
}

TEST(Euler, GimbalLockAtNinetyStillRoundTrips) {
  for (Vec3 in : {Vec3(90, 30, 20), Vec3(-90, 45, 10), Vec3(90, 0, 0)}) {
    const Vec3 out = QuatToEuler(EulerToQuat(in));
    ExpectSameRotation(EulerToQuat(out), EulerToQuat(in));
    EXPECT_NEAR(std::fmod(out.x, 180.0f), 90.0f, 1e-2f);
  }
}

}  // namespace
}  // namespace tv
