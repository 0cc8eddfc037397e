#pragma once
// ParticleSystem: a short effect that plays once when its object starts: the burst's pictures
// are moved by the Animation on the same object, and `duration` says how long the effect lasts
// (what clean-up components wait for).
#include "platform/core/component.h"

namespace tv {

class ParticleSystem : public Component {
  TV_COMPONENT(ParticleSystem)
 public:
  /// Seconds the effect plays.
  float duration = 1;
  /// Starts the object's animation when the object starts.
  bool playOnAwake = true;

  void Start() override;
  /// True until `duration` seconds after it started playing.
  bool isPlaying() const;

 private:
  double startedAt_ = -1;
};

}  // namespace tv
