/*
 * Keeps a list of keys in time order and reads a value between two neighbours. Both key-taking
 * constructors and AddKey end in Normalize, so Evaluate can count on finite, sorted keys and
 * search by bisection.
 */
#include "platform/animation/animation_curve.h"

#include <algorithm>
#include <cmath>

namespace tv {

namespace {
float Shape(Ease ease, float u) {
  switch (ease) {
    case Ease::Linear: return u;
    // At a quarter of the segment, u = 0.25 gives 0.0625 * 2.5 = 0.156, well behind the straight
    // line.
    case Ease::Smooth: return u * u * (3 - 2 * u);
    case Ease::EaseIn: return u * u;
    case Ease::EaseOut: return 1 - (1 - u) * (1 - u);
    case Ease::Step: return 0;
  }
  return u;
}
}  // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Normalize(); }
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys_(std::move(keys)) { Normalize(); }

void AnimationCurve::AddKey(Keyframe key) {
  keys_.push_back(key);
  Normalize();
}

void AnimationCurve::Normalize() {
  // Must come before the sort: a NaN time compares false with everything and would break the
  // ordering the sort relies on.
  std::erase_if(keys_, [](const Keyframe& k) { return !std::isfinite(k.time) || !std::isfinite(k.value); });
  // Stable, so keys at one time keep the order they were given in. With values 5 then 9 both at
  // time 1, between other keys, Evaluate(1) starts from the 9.
  std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float t) const {
  if (keys_.empty()) return 0;
  if (!(t > keys_.front().time)) return keys_.front().value;  // also catches NaN
  if (t >= keys_.back().time) return keys_.back().value;
  // First key strictly after t; the segment runs from the key before it.
  auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& b = *it;
  const Keyframe& a = *(it - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  const float u = std::clamp((t - a.time) / span, 0.0f, 1.0f);
  return a.value + (b.value - a.value) * Shape(a.ease, u);
}

AnimationCurve AnimationCurve::Line(float duration, float a, float b, Ease ease) {
  return AnimationCurve({{0, a, ease}, {std::max(0.0f, duration), b}});
}

}  // namespace tv
