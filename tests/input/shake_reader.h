#pragma once
// Feeds played accelerometer readings to the table's own shake detector and keeps the strength
// of every shake it takes, to check that swings are read as shakes of the intended strength.
#include <vector>

#include "platform/core/math.h"
#include "table/shake_detector.h"

namespace tv::testing {

struct ShakeReader {
  ShakeDetector detector;
  std::vector<float> shakes;  ///< strengths of the shakes taken, in order

  void Frame(Vec3 acceleration, float dt) {
    if (auto s = detector.Update(ShakeDetector::Quantise(acceleration.y), dt)) shakes.push_back(*s);
  }
};

}  // namespace tv::testing
