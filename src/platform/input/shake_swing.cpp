#include "platform/input/shake_swing.h"

#include <algorithm>
#include <cmath>

namespace tv {

int ShakeSwing::RisingFrames(float strength, float frameSeconds) {
  if (!(frameSeconds > 0) || !std::isfinite(frameSeconds)) frameSeconds = 1.0f / 60.0f;
  if (!std::isfinite(strength)) strength = 1;
  strength = std::clamp(strength, kMinStrength, kMaxStrength);
  const int most = std::max(1, static_cast<int>(std::floor(kMaxRiseSeconds / frameSeconds)));
  // The rise wanted is 0.125 / strength seconds: try the whole frame counts on either side of it
  // and keep the one whose strength is nearer by ratio.
  const double wanted = 0.125 / (strength * frameSeconds);
  const int lo = std::clamp(static_cast<int>(std::floor(wanted)), 1, most);
  const int hi = std::min(lo + 1, most);
  auto miss = [&](int m) { return std::abs(std::log(0.125 / (m * frameSeconds) / strength)); };
  return miss(hi) < miss(lo) ? hi : lo;
}

void ShakeSwing::Queue(float strength, float frameSeconds) {
  queue_.push_back(Planned{RisingFrames(strength, frameSeconds), 0, 0});
}

float ShakeSwing::RiseStep(int risingFrames) {
  // 0.1 g a frame, or, over fewer than three frames (slow frames), enough tenths that the rise
  // still reaches the 0.25 g the detector asks for.
  return risingFrames >= 3 ? 0.1f : std::ceil(3.0f / static_cast<float>(risingFrames)) / 10.0f;
}

Vec3 ShakeSwing::Next(Vec3 held) {
  if (queue_.empty()) return held;
  Planned& s = queue_.front();
  if (s.frame == 0) s.baseY = std::nearbyint(held.y * 10.0f) / 10.0f;  // the detector's own rounding
  // Offsets of the detector's reading (the negated device Y) for each frame of the swing.
  const int f = s.frame++;
  float rise = 0;
  if (f == 1)
    rise = -0.3f;
  else if (f >= 3 && f < 3 + s.risingFrames)
    rise = RiseStep(s.risingFrames) * static_cast<float>(f - 2);
  Vec3 out = held;
  out.y = s.baseY - rise;
  if (s.frame >= 4 + s.risingFrames) queue_.pop_front();
  return out;
}

}  // namespace tv
