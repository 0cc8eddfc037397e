#pragma once
// Decorations that act on their own clock: a sound played a while after start (PlayAudioTime) and
// an effect that plays its sound and removes itself when its particles are done (DestroyParticle).
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"

namespace tv {

class PlayAudioTime : public Component {
  TV_COMPONENT(PlayAudioTime)
 public:
  std::shared_ptr<AudioClip> sound;
  /// Seconds after start.
  float timeBegin = 1;
  void Start() override;
  /// Plays `sound` at the object (reached by name from the timer).
  void PlayAudio();
};

class DestroyParticle : public Component {
  TV_COMPONENT(DestroyParticle)
 public:
  /// Played at the object when it starts (may be unset).
  std::shared_ptr<AudioClip> sound;
  /// Seconds the object outlives its particle system.
  float timeMore = 0;
  void Start() override;
};

}  // namespace tv
