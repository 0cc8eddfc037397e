#include "table/shake_detector.h"

#include <cmath>

namespace tv {

float ShakeDetector::Quantise(float g) {
  // nearbyint rounds halfway cases to the even neighbour in the default rounding mode.
  return -std::nearbyint(10.0f * g) / 10.0f;
}

std::optional<float> ShakeDetector::Update(float accY, float frameTime) {
  // 1. Arming, only while idle. The unset markers 1 and -1 are ordinary readings too.
  if (!isShockDown && !isShockUP && !isMinY && !isMaxY) {
    if (_minY == 1) _minY = accY;
    if (_maxY == -1) _maxY = accY;
    if (_minY < accY) {
      isShockDown = true;
      _deltaTimeDown += frameTime;
    }
    if (_maxY > accY) isShockUP = true;
  }
  // 2. Rising phase (on the first rising frame the frame time is counted twice).
  if (isShockDown) {
    if (_minY < accY) {
      _minY = accY;
      _deltaTimeDown += frameTime;
    } else {
      isMinY = true;
      isShockDown = false;
      isShockUP = !isMaxY;
    }
  }
  // 3. Falling phase.
  if (isShockUP) {
    if (_maxY > accY) {
      _maxY = accY;
    } else {
      isMaxY = true;
      isShockUP = false;
      isShockDown = !isMinY;
    }
  }
  // 4. Evaluation once both phases have ended; the detector resets either way.
  std::optional<float> shake;
  if (isMinY && isMaxY) {
    _deltaY = std::fabs(_maxY - _minY);
    if (_deltaTimeMin <= _deltaTimeDown && _deltaTimeDown <= _deltaTimeMax && _deltaY >= _deltaYDura)
      shake = _deltaTimeMax / (4 * _deltaTimeDown);
    _deltaTimeDown = 0;
    isShockDown = isShockUP = isMinY = isMaxY = false;
    _minY = 1;
    _maxY = -1;
  }
  return shake;
}

}  // namespace tv
