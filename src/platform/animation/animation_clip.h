#pragma once
// An animation clip: named curves, each moving one property of the animated object or of one of
// its descendants. The same clips serve the state machines (Animator) and the clip player
// (Animation).
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/core/math.h"

namespace tv {

class GameObject;

/// What a clip player does when the time runs past the clip's end.
enum class WrapMode {
  Default,       ///< the clip's own mode (on a clip: the same as Once)
  Once,          ///< plays to the end, holds the last pose and stops
  Loop,          ///< starts over from the beginning
  PingPong,      ///< runs back and forth
  ClampForever,  ///< holds the last pose and keeps playing
};

struct AnimationTrack {
  /// Object the track moves, relative to the animated object: "" itself, "Child/Grandchild" below.
  std::string path;
  /// Property name, see animation_properties.h ("localScale.x", "active", "Image.color.a"...).
  std::string property;
  AnimationCurve curve;
};

struct Vec3Key {
  float time = 0;
  Vec3 value{0};
  Ease ease = Ease::Linear;
};

struct AnimationClip {
  std::string name;
  /// Seconds; adding a track extends it to the track's last key.
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationTrack> tracks;

  AnimationClip() = default;
  explicit AnimationClip(std::string clipName, float clipLength = 0, WrapMode mode = WrapMode::Once)
      : name(std::move(clipName)), length(clipLength), wrapMode(mode) {}

  /// Adds one float track.
  AnimationClip& Add(const std::string& path, const std::string& property, AnimationCurve curve);
  /// Adds the three tracks ".x", ".y", ".z" of a vector property ("localScale", "localPosition",
  /// "localEulerAngles") from vector keys.
  AnimationClip& AddVec3(const std::string& path, const std::string& property, const std::vector<Vec3Key>& keys);

  /// Poses `root` (and the descendants the tracks name) as at `time` seconds into the clip; time
  /// outside [0, length] reads the first or last keys. Missing objects are skipped.
  void SampleAnimation(GameObject* root, float time) const;
};

/// Clip time for `time` seconds of play under a wrap mode (Default and Once clamp like ClampForever).
float WrapTime(float time, float length, WrapMode mode);

/// The descendant of `root` at a "A/B/C" path, `root` itself for "", nullptr when missing.
GameObject* FindByPath(GameObject* root, const std::string& path);

}  // namespace tv
