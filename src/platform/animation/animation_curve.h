#pragma once
// A keyframed curve of one float over time (seconds), the unit every animation track is made of.
#include <initializer_list>
#include <vector>

namespace tv {

/// How a curve moves from one key to the next; set on the key a segment starts from.
enum class Ease {
  Linear,   ///< straight line
  Smooth,   ///< ease in and out (smoothstep): flat at both keys
  EaseIn,   ///< starts slow
  EaseOut,  ///< ends slow
  Step,     ///< holds the key's value until the next key
};

struct Keyframe {
  float time = 0;   ///< seconds from the clip's start
  float value = 0;
  Ease ease = Ease::Linear;  ///< shape of the segment from this key to the next
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  /// Keys in any order; they are sorted by time, keys with a non-finite time or value are dropped.
  AnimationCurve(std::initializer_list<Keyframe> keys);
  explicit AnimationCurve(std::vector<Keyframe> keys);

  void AddKey(Keyframe key);
  const std::vector<Keyframe>& keys() const { return keys_; }
  bool empty() const { return keys_.empty(); }
  /// Time of the last key (0 for an empty curve).
  float length() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  /// Value at `t`: the first key's value before it, the last key's after it, 0 when empty.
  float Evaluate(float t) const;

  /// A curve from `a` at 0 to `b` at `duration`.
  static AnimationCurve Line(float duration, float a, float b, Ease ease = Ease::Linear);
  static AnimationCurve Constant(float value) { return AnimationCurve({{0, value}}); }

 private:
  void Normalize();
  std::vector<Keyframe> keys_;
};

}  // namespace tv
