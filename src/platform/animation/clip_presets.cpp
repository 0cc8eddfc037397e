/*
 * Builds animation clips from a handful of keys: each function creates a new named clip, places
 * keys at fractions of the duration, adds them as tracks under the given path and returns the
 * clip. The pop, press and shake builders raise the duration to at least 0.01 s, which keeps their
 * key times distinct and rising even for a zero or negative duration. Nothing is shared between
 * calls, so a caller can extend its clip without touching another.
 */
#include "platform/animation/clip_presets.h"

#include <algorithm>

namespace tv {

std::shared_ptr<AnimationClip> MakePopOpenClip(const std::string& name, float duration, float overshoot,
                                               const std::string& path, const std::string& alphaProperty) {
  auto clip = std::make_shared<AnimationClip>(name);
  const float d = std::max(0.01f, duration);
  const float peak = 1 + overshoot;
  // With duration 0.3 and overshoot 0.1 the scale runs from 0 to 1.1 at 0.21 s, then settles to 1
  // at 0.3 s.
  clip->AddVec3(path, "localScale",
                {{0, Vec3(0), Ease::EaseOut}, {d * 0.7f, Vec3(peak), Ease::Smooth}, {d, Vec3(1)}});
  if (!alphaProperty.empty()) clip->Add(path, alphaProperty, AnimationCurve::Line(d * 0.5f, 0, 1, Ease::Smooth));
  clip->length = d;
  return clip;
}

std::shared_ptr<AnimationClip> MakePopCloseClip(const std::string& name, float duration, const std::string& path,
                                                const std::string& alphaProperty) {
  auto clip = std::make_shared<AnimationClip>(name);
  const float d = std::max(0.01f, duration);
  clip->AddVec3(path, "localScale", {{0, Vec3(1), Ease::EaseIn}, {d, Vec3(0)}});
  if (!alphaProperty.empty()) clip->Add(path, alphaProperty, AnimationCurve::Line(d, 1, 0, Ease::Smooth));
  return clip;
}

std::shared_ptr<AnimationClip> MakePressClip(const std::string& name, float duration, float depth, Vec3 restScale,
                                             const std::string& path) {
  auto clip = std::make_shared<AnimationClip>(name);
  const float d = std::max(0.01f, duration);
  // Depth multiplies the rest scale, so a button resting at 2 with depth 0.85 dips to 1.7. First
  // and last keys are equal, so repeated presses do not drift.
  clip->AddVec3(path, "localScale",
                {{0, restScale, Ease::EaseOut}, {d * 0.4f, restScale * depth, Ease::Smooth}, {d, restScale}});
  return clip;
}

std::shared_ptr<AnimationClip> MakeShakeClip(const std::string& name, float duration, int cycles, Vec3 offset,
                                             Vec3 degrees, Vec3 restPosition, Vec3 restEuler,
                                             const std::string& path) {
  auto clip = std::make_shared<AnimationClip>(name);
  const float d = std::max(0.01f, duration);
  // Zero or negative cycles still give one swing; the upper bound limits a track to 400 swing
  // keys.
  const int n = std::clamp(cycles, 1, 200);
  // Two keys per swing (out one way, out the other), the swing shrinking linearly to nothing.
  std::vector<Vec3Key> pos{{0, restPosition, Ease::Smooth}};
  std::vector<Vec3Key> rot{{0, restEuler, Ease::Smooth}};
  for (int i = 0; i < 2 * n; ++i) {
    // Dividing by 2n + 1 leaves the last slot for the rest key at d. With n = 2 and d = 0.5 the
    // swings fall at 0.1, 0.2, 0.3 and 0.4 s with factors 1, -0.75, 0.5 and -0.25.
    const float t = d * static_cast<float>(i + 1) / static_cast<float>(2 * n + 1);
    const float fade = 1 - static_cast<float>(i) / static_cast<float>(2 * n);
    const float sign = (i % 2 == 0) ? 1.0f : -1.0f;
    pos.push_back({t, restPosition + offset * (sign * fade), Ease::Smooth});
    rot.push_back({t, restEuler + degrees * (sign * fade), Ease::Smooth});
  }
  pos.push_back({d, restPosition});
  rot.push_back({d, restEuler});
  // A zero offset or zero degrees adds no track, so the clip leaves that property alone.
  if (offset != Vec3(0)) clip->AddVec3(path, "localPosition", pos);
  if (degrees != Vec3(0)) clip->AddVec3(path, "localEulerAngles", rot);
  // Set explicitly because both tracks may have been left out.
  clip->length = d;
  return clip;
}

std::shared_ptr<AnimationClip> MakeFadeClip(const std::string& name, const std::string& property, float from,
                                            float to, float duration, const std::string& path, Ease ease) {
  auto clip = std::make_shared<AnimationClip>(name);
  // A zero duration is allowed here; only negative ones are raised.
  clip->Add(path, property, AnimationCurve::Line(std::max(0.0f, duration), from, to, ease));
  return clip;
}

std::shared_ptr<AnimationClip> MakeHoldScaleClip(const std::string& name, Vec3 scale, const std::string& path) {
  auto clip = std::make_shared<AnimationClip>(name);
  clip->AddVec3(path, "localScale", {{0, scale}});
  return clip;
}

}  // namespace tv
