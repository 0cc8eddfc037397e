#pragma once
// The table's shake detector, arithmetic for arithmetic, to check that played swings are taken as
// shakes of the intended strength. It reads the quantised, negated Y axis and reports each shake's
// strength.
#include <cmath>
#include <vector>

#include "platform/core/math.h"

namespace tv::testing {

struct ShakeDetectorCopy {
  float _minY = 1, _maxY = -1, _deltaY = 0, _deltaTimeDown = 0;
  bool isShockDown = false, isShockUP = false, isMinY = false, isMaxY = false;
  std::vector<float> shakes;  ///< strengths passed to the shake, in order

  static float Quantise(float v) { return -std::nearbyint(10.0f * v) / 10.0f; }

  void Frame(Vec3 acceleration, float dt) {
    const float _accY = Quantise(acceleration.y);
    if (!isShockDown && !isShockUP && !isMinY && !isMaxY) {
      if (_minY == 1) _minY = _accY;
      if (_maxY == -1) _maxY = _accY;
      if (_minY < _accY) {
        isShockDown = true;
        _deltaTimeDown += dt;
      }
      if (_maxY > _accY) isShockUP = true;
    }
    if (isShockDown) {
      if (_minY < _accY) {
        _minY = _accY;
        _deltaTimeDown += dt;
      } else {
        isMinY = true;
        isShockDown = false;
        isShockUP = !isMaxY;
      }
    }
    if (isShockUP) {
      if (_maxY > _accY) {
        _maxY = _accY;
      } else {
        isMaxY = true;
        isShockUP = false;
        isShockDown = !isMinY;
      }
    }
    if (isMinY && isMaxY) {
      _deltaY = std::fabs(_maxY - _minY);
      if (0.0125f <= _deltaTimeDown && _deltaTimeDown <= 0.5f && _deltaY >= 0.25f)
        shakes.push_back(0.5f / (4 * _deltaTimeDown));
      _deltaTimeDown = 0;
      isShockDown = isShockUP = isMinY = isMaxY = false;
      _minY = 1;
      _maxY = -1;
    }
  }
};

}  // namespace tv::testing
