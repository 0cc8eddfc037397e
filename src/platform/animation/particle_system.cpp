/*
 * Stamps the engine time when the object starts, plays the Animation beside it if there is one,
 * and derives isPlaying from that stamp.
 */
#include "platform/animation/particle_system.h"

#include "platform/animation/animation.h"
#include "platform/core/engine.h"

namespace tv {

void ParticleSystem::Start() {
  if (!playOnAwake) return;
  startedAt_ = engine().time().time;
  if (Animation* a = gameObject()->GetComponent<Animation>()) a->Play();
}

bool ParticleSystem::isPlaying() const {
  // A negative stamp means the effect never started.
  return startedAt_ >= 0 && engine().time().time < startedAt_ + duration;
}

}  // namespace tv
