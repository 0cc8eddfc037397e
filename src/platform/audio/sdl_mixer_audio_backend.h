#pragma once
// A real sound device through SDL_mixer. Each clip is converted once to the device's format
// (SDL_AudioCVT) and kept as a mixer chunk while the clip lives; every sound gets its own mixer
// channel, and the channel count grows when one-shots overlap.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace tv {

struct MixerApi;

class SdlMixerAudioBackend : public AudioBackend {
 public:
  /// Opens the device named by SDL (SDL_AUDIODRIVER chooses the driver); nullptr with `error` set
  /// when there is none or the mixer library is missing. Only one can be open at a time. May run
  /// on a worker once SDL's audio is started on the main thread; it writes no log line itself.
  static std::unique_ptr<SdlMixerAudioBackend> Open(std::string& error);
  /// "audio: <driver> device, <rate> Hz, <n> channels", for the log.
  const std::string& deviceLine() const { return deviceLine_; }
  ~SdlMixerAudioBackend() override;

  const char* name() const override { return "sdl_mixer"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(float dt) override;

  int frequency() const { return frequency_; }
  int deviceChannels() const { return deviceChannels_; }
  int mixerChannels() const { return static_cast<int>(channels_.size()); }

  /// Most mixer channels; beyond it the oldest one-shot gives way.
  static constexpr int kMaxMixerChannels = 256;

 private:
  explicit SdlMixerAudioBackend(const MixerApi& mix) : mix_(mix) {}
  struct Converted {
    std::weak_ptr<const AudioClip> clip;
    std::vector<unsigned char> pcm;  // device format; the chunk points into it
    Mix_Chunk* chunk = nullptr;
  };
  struct Channel {
    VoiceId voice = kNoVoice;
    Mix_Chunk* chunk = nullptr;
    float gain = 1;
    bool loop = false;
  };
  Mix_Chunk* ChunkFor(const std::shared_ptr<const AudioClip>& clip);
  int FreeChannel();
  int ChannelOf(VoiceId voice) const;
  void ReleaseUnused();

  const MixerApi& mix_;
  std::string deviceLine_;
  int frequency_ = 0;
  int deviceChannels_ = 0;
  unsigned short format_ = 0;
  std::map<uint64_t, Converted> chunks_;
  std::vector<Channel> channels_;
  VoiceId next_ = 1;
};

}  // namespace tv
