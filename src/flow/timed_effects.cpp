/*
 * Starts everything from Start, once per object, so neither component needs a per-frame update.
 */
#include "flow/timed_effects.h"

#include "platform/animation/particle_system.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "flow/modules.h"

namespace tv {

void PlayAudioTime::Start() {
  Bind("PlayAudio", [this] { PlayAudio(); });
  if (sound) Invoke("PlayAudio", timeBegin);
}

void PlayAudioTime::PlayAudio() {
  if (sound) PlayClipAtPoint(engine(), sound, transform().position(), Modules::volumeA);
}

void DestroyParticle::Start() {
  if (sound) PlayClipAtPoint(engine(), sound, transform().position(), Modules::volumeA);
  // Without a ParticleSystem no removal is scheduled; a duration of 2 with timeMore 0.5 removes
  // the object 2.5 seconds after start.
  if (const auto* particles = gameObject()->GetComponent<ParticleSystem>())
    engine().Destroy(gameObject(), particles->duration + timeMore);
}

}  // namespace tv
