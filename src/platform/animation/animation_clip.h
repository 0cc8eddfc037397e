#pragma once
// An animation clip: named curves, each moving one property of the animated object or of one of
// its descendants. The same clips serve the state machines (Animator) and the clip player
// (Animation).
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/animation/animation_curve.h"
#include "platform/animation/animation_properties.h"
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

struct ClipBinding;

struct AnimationClip {
  std::string name;
  /// Seconds; adding a track extends it to the track's last key.
  float length = 0;
  WrapMode wrapMode = WrapMode::Once;
  /// An idle decoration (a looping bob, a sway): it slows and stops with Time::idleMotion while
  /// nobody touches the game, and goes on from where it stopped at the next touch.
  bool restsWhenIdle = false;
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
  /// outside [0, length] reads the first or last keys. Missing objects are skipped. A player that
  /// samples the same clip on the same root frame after frame passes its own binding: the tracks'
  /// objects, channels and setters are then looked up once, not every frame.
  void SampleAnimation(GameObject* root, float time, ClipBinding* binding = nullptr) const;
};

/// What a clip's tracks move under one root: made by SampleAnimation, and made again when the
/// clip, the root, the number of tracks, the object tree (GameObject::TreeVersion) or the
/// registered properties change. A track's path or property edited in place is not noticed:
/// clips are built before they are played.
struct ClipBinding {
  const AnimationClip* clip = nullptr;
  const GameObject* root = nullptr;
  const AnimationTrack* tracks = nullptr;
  size_t trackCount = 0;
  uint64_t tree = 0, properties = 0;
  struct Track {
    GameObject* target = nullptr;  // nullptr: missing, skipped
    int channel = 0;
    const AnimationProperties::Setter* setter = nullptr;  // a custom property's
    int pose = -1;                 // which of `targets` gathers its transform channel
  };
  std::vector<Track> bound;
  std::vector<GameObject*> targets;  // objects whose transform the clip moves, each once
};

/// Clip time for `time` seconds of play under a wrap mode (Default and Once clamp like ClampForever).
float WrapTime(float time, float length, WrapMode mode);

/// The descendant of `root` at a "A/B/C" path, `root` itself for "", nullptr when missing.
GameObject* FindByPath(GameObject* root, const std::string& path);

}  // namespace tv
