#include "table/shake_detector.h"

#include <gtest/gtest.h>

#include <vector>

namespace tv {
namespace {

TEST(ShakeDetector, QuantisesToTenthsHalfToEvenAndNegates) {
  struct Case {
    float g, reading;
  } cases[] = {{0.25f, -0.2f}, {0.75f, -0.8f}, {-0.25f, 0.2f}, {0.0f, 0.0f}, {1.0f, -1.0f}, {0.34f, -0.3f},
               {-0.96f, 1.0f}};
  for (auto c : cases) EXPECT_FLOAT_EQ(ShakeDetector::Quantise(c.g), c.reading) << c.g;
}

// Feeds readings one frame each; answers the shakes detected.
std::vector<float> Feed(ShakeDetector& d, const std::vector<float>& readings, float frameTime) {
  std::vector<float> shakes;
  for (float r : readings)
    if (auto s = d.Update(r, frameTime)) shakes.push_back(*s);
  return shakes;
}

bool IsIdle(const ShakeDetector& d) {
  return !d.isShockDown && !d.isShockUP && !d.isMinY && !d.isMaxY && d._minY == 1 && d._maxY == -1 &&
         d._deltaTimeDown == 0;
}

TEST(ShakeDetector, ARiseOfATenthOfASecondAndSizePointThreeShakesAtOnePointTwoFive) {
  ShakeDetector d;
  // The first rising frame counts its time twice: 2 x 0.05 s = 0.1 s.
  auto shakes = Feed(d, {0.0f, 0.3f, 0.3f}, 0.05f);
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_FLOAT_EQ(shakes[0], 1.25f);  // 0.5 / (4 x 0.1); the table pushes 700 x 1.25 = 875
  EXPECT_FLOAT_EQ(d._deltaY, 0.3f);
  EXPECT_TRUE(IsIdle(d));
}

TEST(ShakeDetector, SwingsOutsideTheLimitsResetWithoutAShake) {
  struct Case {
    const char* what;
    std::vector<float> readings;
    float frameTime;
  } cases[] = {
      {"rise shorter than 0.0125 s", {0.0f, 0.3f, 0.3f}, 0.005f},
      {"rise longer than 0.5 s", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.5f}, 0.1f},
      {"swing smaller than 0.25", {0.0f, 0.2f, 0.2f}, 0.05f},
  };
  for (const auto& c : cases) {
    ShakeDetector d;
    EXPECT_TRUE(Feed(d, c.readings, c.frameTime).empty()) << c.what;
    EXPECT_TRUE(IsIdle(d)) << c.what;
  }
}

TEST(ShakeDetector, RisesOfExactlyTheShortestAndTheLongestTimeStillShake) {
  // The first rising frame counts twice, so one rising frame of half the limit is a rise of
  // exactly the limit (both are exact in binary).
  struct Case {
    float frameTime, strength;
  } cases[] = {{0.25f, 0.25f}, {0.00625f, 10.0f}};
  for (auto c : cases) {
    ShakeDetector d;
    auto shakes = Feed(d, {0.0f, 0.3f, 0.3f}, c.frameTime);
    ASSERT_EQ(shakes.size(), 1u) << "rise " << 2 * c.frameTime << " s";
    EXPECT_FLOAT_EQ(shakes[0], c.strength) << "rise " << 2 * c.frameTime << " s";
  }
}

TEST(ShakeDetector, TheSwingIsJudgedWhenTheRiseEnds) {
  ShakeDetector d;
  // Up from -0.1 to 0.4 over two frames; the first lower reading ends the swing (size 0.5).
  auto shakes = Feed(d, {-0.1f, 0.2f, 0.4f, 0.1f, -0.3f, -0.3f, -0.3f}, 1.0f / 60);
  ASSERT_EQ(shakes.size(), 1u);
  EXPECT_NEAR(shakes[0], 0.5f / (4 * 3.0f / 60), 1e-4f);  // rise counted over 3 frame times
}

}  // namespace
}  // namespace tv
