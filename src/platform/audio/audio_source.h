#pragma once
// AudioSource: a sound player on a scene object (music, button clicks). Its sounds are not placed
// in the world. AudioListener marks where the ears are for one-shots played at a point (put it on
// the main camera); without one the ears are at the world origin.
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace tv {

class AudioSource : public Component {
  TV_COMPONENT(AudioSource)
 public:
  AudioSource() = default;
  /// A copy keeps the settings; it plays nothing until played.
  AudioSource(const AudioSource& other);

  std::shared_ptr<const AudioClip> clip;
  /// 0..1; a change applies to the sound playing within the frame.
  float volume = 1;
  bool loop = false;
  /// Play `clip` as soon as the source wakes and each time it is enabled again.
  bool playOnAwake = true;
  /// Plays at volume 0 (still "playing").
  bool mute = false;

  /// Plays `clip` from its start, cutting what this source played before.
  void Play();
  void Stop();
  /// A one-shot of another clip at volume × volumeScale, beside what is playing.
  void PlayOneShot(const std::shared_ptr<const AudioClip>& shot, float volumeScale = 1);
  bool isPlaying() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;

 private:
  float EffectiveVolume() const;
  AudioBackend* Backend() const;
  VoiceId voice_ = kNoVoice;
  float appliedVolume_ = -1;
};

class AudioListener : public Component {
  TV_COMPONENT(AudioListener)
 public:
  /// Listed with the engine (engine.Registered<AudioListener>()) while it lives: a sound played at
  /// a point finds the ears without searching the scene.
  void Enroll(bool joining) override;
};

}  // namespace tv
