#pragma once
// Collision decorations: a random sound (PlayAudioCollider) or an effect copy
// (PlayParticleCollider) when a collision with an object of a listed tag begins.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace tv {

/// Plays one of listAudio, chosen at random, at the main camera when a collision begins with an
/// object whose tag is in listTag, at the action-sound volume. A contact that begins again within
/// quietSeconds of the last sound (a body rocking as it settles) plays nothing.
class PlayAudioCollider : public Component {
  TV_COMPONENT(PlayAudioCollider)
 public:
  std::vector<std::shared_ptr<AudioClip>> listAudio;
  std::vector<std::string> listTag;
  float quietSeconds = 0;
  void OnCollisionEnter(const Collision& c) override;

 private:
  double lastPlayed_ = -1e9;
};

/// A tag and the effect template copied when a body of that tag starts touching.
struct InputEffectCollider {
  InputEffectCollider() = default;
  InputEffectCollider(std::string tagInput, GameObject* effectInput) : tag(std::move(tagInput)), effect(effectInput) {}
  std::string tag;
  GameObject* effect = nullptr;
};

/// Copies the effect of the first entry whose tag matches the colliding body's object, at that
/// object's position plus pointOffset, unrotated. Later entries for the same tag are never used.
class PlayParticleCollider : public Component {
  TV_COMPONENT(PlayParticleCollider)
 public:
  std::vector<InputEffectCollider> listEffect;
  Vec3 pointOffset{0, 0, 0};
  void OnCollisionEnter(const Collision& c) override;
};

}  // namespace tv
