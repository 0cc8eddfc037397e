/*
 * Drives one main sound per source through the engine's audio backend. Play stores the voice id in
 * voice_, and stopping, pausing, volume updates and isPlaying all act on that id. One-shots are
 * started without keeping their id, so they play on when the source stops. The backend is looked
 * up on each call and may be absent.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tv {

void AudioListener::Enroll(bool joining) {
  auto& list = engine().Registered<AudioListener>();
  joining ? list.Add(this) : list.Remove(this);
}

// The voice id and applied volume are left at their defaults: a copied id would let two sources
// control the same voice.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      volume(other.volume),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute) {}

AudioBackend* AudioSource::Backend() const {
  if (!gameObject()) return nullptr;
  AudioSystem* audio = engine().Get<AudioSystem>();
  return audio ? &audio->backend() : nullptr;
}

float AudioSource::EffectiveVolume() const { return mute ? 0.0f : SafeVolume(volume); }

void AudioSource::Play() {
  AudioBackend* backend = Backend();
  if (!backend) return;
  // The old voice stops before the clip is checked, so Play without a clip still silences the
  // source.
  if (voice_ != kNoVoice) backend->Stop(voice_);
  voice_ = kNoVoice;
  if (!clip) return;
  PlayRequest r;
  r.clip = clip;
  r.volume = EffectiveVolume();
  r.loop = loop;
  voice_ = backend->Play(r);
  appliedVolume_ = r.volume;
}

void AudioSource::Stop() {
  if (AudioBackend* backend = Backend(); backend && voice_ != kNoVoice) backend->Stop(voice_);
  voice_ = kNoVoice;
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& shot, float volumeScale) {
  AudioBackend* backend = Backend();
  if (!backend || !shot) return;
  PlayRequest r;
  r.clip = shot;
  // Both factors are clamped before multiplying: volume 2 with scale 0.5 gives 0.5, not 1. A muted
  // source sends its one-shots at volume 0.
  r.volume = SafeVolume(EffectiveVolume() * SafeVolume(volumeScale));
  backend->Play(r);
}

bool AudioSource::isPlaying() const {
  AudioBackend* backend = Backend();
  return backend && voice_ != kNoVoice && backend->IsPlaying(voice_);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }
void AudioSource::OnDestroy() { Stop(); }

void AudioSource::Update() {
  if (voice_ == kNoVoice) return;
  const float v = EffectiveVolume();
  // The backend hears only about changes. SafeVolume turns NaN into 0; a NaN here would compare
  // unequal every frame.
  if (v == appliedVolume_) return;
  if (AudioBackend* backend = Backend()) backend->SetVolume(voice_, v);
  appliedVolume_ = v;
}

void AudioSource::OnApplicationPause(bool paused) {
  if (AudioBackend* backend = Backend(); backend && voice_ != kNoVoice) backend->SetPaused(voice_, paused);
}

}  // namespace tv
