#pragma once
// Animation: the clip player. It holds clips by name and plays one at a time; each clip's state
// has a wrap mode, a speed and a time. The AnimationSystem advances it once a frame.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"
#include "platform/core/component.h"

namespace tv {

/// One clip as the player holds it.
struct AnimationState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;
  /// Default: the player's wrap mode, and if that is Default too, the clip's.
  WrapMode wrapMode = WrapMode::Default;
  float speed = 1;           ///< playback rate, 0 or more
  float time = 0;            ///< seconds into the clip
  bool playing = false;
  float length() const { return clip ? clip->length : 0.0f; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0.0f; }
};

class Animation : public Component {
  TV_COMPONENT(Animation)
 public:
  Animation() = default;
  /// A copy keeps the clips and settings; nothing plays until it starts.
  Animation(const Animation& other);

  /// Default clip: played by Play() and, with playAutomatically, at start.
  std::shared_ptr<const AnimationClip> clip;
  bool playAutomatically = true;
  /// Wrap mode for clips whose state says Default.
  WrapMode wrapMode = WrapMode::Default;

  /// Adds (or replaces) a clip under `name` ("" = the clip's own name).
  void AddClip(std::shared_ptr<const AnimationClip> newClip, const std::string& name = "");
  void RemoveClip(const std::string& name);
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  /// The clip's state (wrap mode, speed, time), or nullptr for an unknown name.
  AnimationState* operator[](const std::string& name) { return Find(name); }
  AnimationState* GetState(const std::string& name) { return Find(name); }

  /// Plays the default clip; false when there is none.
  bool Play();
  /// Plays the named clip and stops the others. A clip already playing goes on without
  /// rewinding; a stopped one starts from the beginning. False (and a warning) for an unknown name.
  bool Play(const std::string& name);
  /// Same as Play: clips are switched without blending.
  bool CrossFade(const std::string& name) { return Play(name); }
  void Stop();
  void Stop(const std::string& name);
  void Rewind(const std::string& name);
  bool IsPlaying(const std::string& name) const;
  bool isPlaying() const { return current_ >= 0 && states_[static_cast<size_t>(current_)].playing; }
  /// Name of the clip playing (or last played); "" when none.
  const std::string& currentClip() const;
  /// The wrap mode in force for a state.
  WrapMode EffectiveWrapMode(const AnimationState& s) const;

  /// One frame of `dt` seconds: time moves, the wrap mode applies, the pose is written.
  void Advance(float dt);

  void Awake() override;
  void Start() override;
  void Enroll(bool joining) override;
  void DumpState(nlohmann::json& out) const override;

 private:
  AnimationState* Find(const std::string& name);
  const AnimationState* Find(const std::string& name) const;
  void EnsureDefaultClip();
  std::vector<AnimationState> states_;
  ClipBinding binding_;  // the playing clip on this object
  int current_ = -1;
  bool resting_ = false;  // an idle decoration stopped, its last pose written
  float idleTime_ = 0;    // an idle decoration's time not yet stepped (Time::idleStep)
};

}  // namespace tv
