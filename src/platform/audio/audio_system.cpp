/*
 * Chooses an audio backend, wraps it in a recorder on request, and routes sounds to it.
 * InstallAudio gives the engine ownership of the AudioSystem and also provides it for lookup by
 * type. Both play methods fill a PlayRequest and return the backend's voice id; sounds placed in
 * the world first get a gain and pan worked out from the listener. Each frame the backend is
 * advanced by unscaled time, so voice timing ignores the game's time scale.
 */
#include "platform/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>

#include "platform/audio/audio_source.h"
#include "platform/audio/background_audio_backend.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/audio/silent_audio_backend_internal.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

AudioSystem::AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend)
    : engine_(engine), backend_(backend ? std::move(backend) : std::make_unique<SilentAudioBackend>()) {
  // Non-null only when the recorder is the outermost backend, which is why InstallAudio wraps it
  // last.
  recording_ = dynamic_cast<RecordingAudioBackend*>(backend_.get());
}

AudioSystem::~AudioSystem() {
  backend_->StopAll();
  // Withdraws the lookup entry only if it still points here, so another system provided since then
  // stays reachable.
  if (engine_.Get<AudioSystem>() == this) engine_.Provide<AudioSystem>(nullptr);
}

VoiceId AudioSystem::PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume) {
  if (!clip) {
    Log::Warning("PlayClipAtPoint without a clip");
    return kNoVoice;
  }
  PlayRequest r;
  r.clip = clip;
  r.volume = SafeVolume(volume);
  r.atPoint = true;
  r.position = position;
  Vec3 ears(0), local = position;
  AudioListener* listener = nullptr;  // the first one of the scene, as a search would find it
  engine_.Registered<AudioListener>().ForEachListed([&](AudioListener& l) {
    if (!listener && !l.gameObject()->destroyRequested()) listener = &l;
  });
  // The first listener is used or none: if it is disabled, the ears stay at the origin and no
  // other listener is tried.
  if (listener && listener->isActiveAndEnabled()) {
    ears = listener->transform().position();
    // Pan needs listener space, so turning the listener moves the sound between left and right.
    local = listener->transform().InverseTransformPoint(position);
  }
  const float d = glm::length(position - ears);
  // A NaN or infinite distance keeps the request's defaults, full gain and centre pan.
  if (std::isfinite(d)) {
    const float span = std::max(1e-3f, rolloffMaxDistance - rolloffMinDistance);
    // With limits 20 and 80, a distance of 50 gives 1 - 30 / 60 = 0.5. The floor on span prevents
    // division by zero when the limits coincide.
    r.gain = std::clamp(1 - (d - rolloffMinDistance) / span, 0.0f, 1.0f);
    // At local x 10, panWidth 20 and maxPan 0.6 the pan is 0.3.
    if (panWidth > 0) r.pan = std::clamp(local.x / panWidth, -1.0f, 1.0f) * std::clamp(maxPan, 0.0f, 1.0f);
  }
  return backend_->Play(r);
}

VoiceId AudioSystem::Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
  if (!clip) return kNoVoice;
  PlayRequest r;
  r.clip = clip;
  r.volume = SafeVolume(volume);
  r.loop = loop;
  return backend_->Play(r);
}

void AudioSystem::AfterUpdate(Engine& engine) { backend_->Update(engine.time().unscaledDeltaTime); }

AudioSystem* InstallAudio(Engine& engine, AudioBackendKind kind, bool record) {
  // A repeated call returns the first system and ignores the new kind and record arguments.
  if (auto* existing = engine.FindSubsystem<AudioSystem>()) return existing;
  std::unique_ptr<AudioBackend> backend;
  if (kind == AudioBackendKind::Auto) {
    std::string error;
    auto mixer = SdlMixerAudioBackend::Open(error);
    if (mixer) Log::Info(mixer->deviceLine());
    else Log::Warning("audio: no sound device (" + error + "); the game plays in silence");
    backend = std::move(mixer);
  }
  if (kind == AudioBackendKind::Background) {
    // SDL's audio starts on the main thread; the mixer library is loaded and the device opened on
    // the worker.
    BackgroundOpen how;
    how.prepare = [](std::string& error) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) return true;
      error = SDL_GetError();
      return false;
    };
    how.open = [](std::string& error) -> std::unique_ptr<AudioBackend> { return SdlMixerAudioBackend::Open(error); };
    how.release = [] { SDL_QuitSubSystem(SDL_INIT_AUDIO); };
    // The cast holds because the opener above yields only SdlMixerAudioBackend objects.
    how.describe = [](const AudioBackend& b) { return static_cast<const SdlMixerAudioBackend&>(b).deviceLine(); };
    backend = std::make_unique<BackgroundAudioBackend>(std::move(how));
  }
  if (!backend) backend = std::make_unique<SilentAudioBackend>();
  if (record) backend = std::make_unique<RecordingAudioBackend>(std::move(backend));
  auto system = std::make_unique<AudioSystem>(engine, std::move(backend));
  AudioSystem* raw = system.get();
  engine.AddSubsystem(std::move(system));
  engine.Provide<AudioSystem>(raw);
  return raw;
}

void PlayClipAtPoint(Engine& engine, const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume) {
  if (auto* audio = engine.Get<AudioSystem>()) audio->PlayClipAtPoint(clip, position, volume);
}

}  // namespace tv
