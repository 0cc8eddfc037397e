/*
 * Answers the start of a collision with a sound or an effect copy, each handler filtering by the
 * other object's tag before it acts. The sound handler also remembers when it last accepted a hit,
 * while the effect handler keeps no state between collisions.
 */
#include "flow/collider_effects.h"

#include <algorithm>

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "flow/modules.h"

namespace tv {

void PlayAudioCollider::OnCollisionEnter(const Collision& c) {
  if (listAudio.empty() || std::find(listTag.begin(), listTag.end(), c.tag()) == listTag.end()) return;
  const double now = engine().time().time;
  if (now - lastPlayed_ < quietSeconds) return;
  // The quiet period starts before the clip is checked, so drawing a null entry is silent yet
  // still holds off the next sound.
  lastPlayed_ = now;
  const auto& clip = listAudio[static_cast<size_t>(Random::Range(0, static_cast<int>(listAudio.size())))];
  const Camera* cam = Camera::main();
  const Vec3 at = cam ? cam->transform().position() : transform().position();
  if (clip) PlayClipAtPoint(engine(), clip, at, Modules::volumeA);
}

void PlayParticleCollider::OnCollisionEnter(const Collision& c) {
  GameObject* other = c.gameObject;
  if (!other) return;
  for (const InputEffectCollider& entry : listEffect) {
    if (entry.tag != other->tag()) continue;
    // Templates wait inactive in the scene; the copy comes to life where it is placed.
    if (entry.effect)
      engine().Instantiate(entry.effect, other->transform().position() + pointOffset, Quat(1, 0, 0, 0))->SetActive(true);
    return;
  }
}

}  // namespace tv
