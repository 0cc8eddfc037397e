#pragma once
// The shake detector: watches the device's quantised Y reading for a swing (a rise of the reading
// followed by its end) and answers the strength of a shake when the swing was quick and large
// enough. It keeps its state across frames and turns; only its own evaluation resets it.
#include <optional>

namespace tv {

struct ShakeDetector {
  /// Smallest swing that counts as a shake, in g.
  static constexpr float _deltaYDura = 0.25f;
  /// Shortest and longest rising phase that count, in seconds.
  static constexpr float _deltaTimeMin = 0.0125f;
  static constexpr float _deltaTimeMax = 0.5f;

  float _minY = 1;           ///< highest reading of the rising phase; 1 = not yet set
  float _maxY = -1;          ///< lowest reading of the falling phase; -1 = not yet set
  float _deltaY = 0;         ///< size of the last completed swing
  float _deltaTimeDown = 0;  ///< time spent in the rising phase
  bool isShockDown = false;  ///< the rising phase is being tracked
  bool isShockUP = false;    ///< the falling phase is being tracked
  bool isMinY = false;       ///< the rising phase has ended
  bool isMaxY = false;       ///< the falling phase has ended

  /// One frame: `accY` is the quantised reading, `frameTime` the frame's duration. Answers the
  /// shake strength (0.25 .. 10, larger for quicker rises) when a swing completes and counts.
  std::optional<float> Update(float accY, float frameTime);

  /// Device acceleration in g to the reading the table uses: tenths, rounded half to even, negated.
  static float Quantise(float g);
};

}  // namespace tv
