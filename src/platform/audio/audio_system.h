#pragma once
// The audio subsystem: owns the backend, times the voices once a frame, and plays one-shots
// placed in the world. Install it with InstallAudio; components reach it with
// engine().Get<AudioSystem>().
#include <memory>

#include "platform/audio/audio_backend.h"
#include "platform/core/subsystem.h"

namespace tv {

class Engine;
class RecordingAudioBackend;

enum class AudioBackendKind {
  Auto,        ///< the sound device through SDL_mixer; silence when it cannot be opened
  Background,  ///< the same device, opened on a worker once the first frame is out
  Silent,      ///< no device at all (headless runs)
};

class AudioSystem : public Subsystem {
 public:
  AudioSystem(Engine& engine, std::unique_ptr<AudioBackend> backend);
  ~AudioSystem() override;

  /// Plays `clip` once at a world position: louder near the listener, panned by its side.
  /// The volume (0..1) is the game's; distance only lowers it further.
  VoiceId PlayClipAtPoint(const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume = 1);
  /// Plays a clip that is not placed (music, interface clicks).
  VoiceId Play(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop);

  AudioBackend& backend() { return *backend_; }
  /// The recorder when audio was installed with recording on, else nullptr.
  RecordingAudioBackend* recording() const { return recording_; }

  // Placing sounds: full volume up to rolloffMinDistance from the listener, falling linearly to
  // silence at rolloffMaxDistance; pan follows the listener-space x, full at panWidth units.
  float rolloffMinDistance = 20;
  float rolloffMaxDistance = 80;
  float panWidth = 20;
  float maxPan = 0.6f;

  void AfterUpdate(Engine& engine) override;

 private:
  Engine& engine_;
  std::unique_ptr<AudioBackend> backend_;
  RecordingAudioBackend* recording_ = nullptr;
};

/// Adds the audio subsystem. With `record`, every sound is also logged as a trace line and kept in
/// recording()->plays(). A device that cannot be opened is logged once and replaced by silence.
AudioSystem* InstallAudio(Engine& engine, AudioBackendKind kind, bool record = false);

/// One-shot at a world position through the engine's audio system; nothing when audio is absent.
void PlayClipAtPoint(Engine& engine, const std::shared_ptr<const AudioClip>& clip, Vec3 position, float volume = 1);

}  // namespace tv
