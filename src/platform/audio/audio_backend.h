#pragma once
// What plays the sounds: a real device (SDL_mixer), silence, or a recorder for tests and traces.
// AudioSystem and AudioSource talk only to this interface.
#include <cstdint>
#include <memory>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"

namespace tv {

/// One sound being played; 0 means none.
using VoiceId = uint32_t;
constexpr VoiceId kNoVoice = 0;

struct PlayRequest {
  std::shared_ptr<const AudioClip> clip;
  float volume = 1;      ///< as the game asked, 0..1
  float gain = 1;        ///< distance attenuation, 0..1 (1 for sounds that are not placed)
  float pan = 0;         ///< -1 left .. 1 right
  bool loop = false;
  bool atPoint = false;  ///< a one-shot placed in the world at `position`
  Vec3 position{0};
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  /// Starts a sound; kNoVoice when nothing could be started.
  virtual VoiceId Play(const PlayRequest& request) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual void StopAll() = 0;
  /// True until a one-shot has run its length or a voice is stopped (paused voices count).
  virtual bool IsPlaying(VoiceId voice) const = 0;
  /// New volume (0..1, before the request's gain) of a playing voice.
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPaused(VoiceId voice, bool paused) = 0;
  /// Once a frame with the frame's real seconds.
  virtual void Update(float dt) {}
};

/// Volume made safe: NaN is 0, the rest clamped to 0..1.
float SafeVolume(float v);

}  // namespace tv
