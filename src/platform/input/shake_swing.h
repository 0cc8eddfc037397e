#pragma once
// A swing of the phone played into the accelerometer, frame by frame, for scripts and for the
// keyboard shake on desktops without a motion sensor.
//
// The table's shake detector reads the Y axis quantised to tenths of g and negated, and counts a
// shake when that reading rises for 0.0125..0.5 s by at least 0.25 g and then stops rising; the
// quicker the rise, the stronger the shake (0.125 / rise seconds). The swing, in that reading
// (c = the held reading), one frame per entry:
//
//   c, c-0.3, c, c+0.1, c+0.2, ..., c+0.1*m, c
//   ^  ^      ^  \______ m rising frames ____/  ^
//   |  dip    dip over                          the rise ends: the detector evaluates
//   lets the detector settle on c
//
// The dip first makes the detector count exactly the m rising frames as the rise (m frame times),
// so one frame of rise is reachable for the strongest shakes. m is chosen so that 0.125 / (m * dt)
// is as close to the asked strength as whole frames allow; the rise never exceeds 0.48 s. With
// slow frames (one or two rising frames) each step is 0.3 or 0.2 g, so the rise still reaches the
// 0.25 g the detector needs.
// The device Y value is the negative of that reading; X and Z stay as held.
#include <deque>

#include "platform/core/math.h"

namespace tv {

class ShakeSwing {
 public:
  /// Weakest and strongest shake the swing aims at.
  static constexpr float kMinStrength = 0.25f;
  static constexpr float kMaxStrength = 10.0f;
  /// Longest rise it plays, seconds (the detector refuses rises over 0.5 s).
  static constexpr float kMaxRiseSeconds = 0.48f;

  /// Queues one swing of `strength` (clamped to 0.25..10), planned for frames of `frameSeconds`.
  /// Swings queued while one plays follow it.
  void Queue(float strength, float frameSeconds);

  /// True while a swing plays or waits.
  bool active() const { return !queue_.empty(); }

  /// This frame's reading: `held` with the swing's Y value while a swing plays, else `held`.
  /// Advances the swing by one frame.
  Vec3 Next(Vec3 held);

  /// Rising frames a swing of `strength` uses at frames of `frameSeconds`.
  static int RisingFrames(float strength, float frameSeconds);

 private:
  /// The reading's rise a frame: 0.1 g, more when fewer than three frames rise.
  static float RiseStep(int risingFrames);
  struct Planned {
    int risingFrames = 1;
    int frame = 0;       ///< frames of this swing already played
    float baseY = 0;     ///< device Y of the held reading, on a whole tenth, fixed at the swing's start
  };
  std::deque<Planned> queue_;
};

}  // namespace tv
