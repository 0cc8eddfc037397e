#pragma once
// No device: every sound is accepted and timed as if it played, and nothing is heard. Used
// headless and whenever the sound device cannot be opened.
#include <map>

#include "platform/audio/audio_backend.h"

namespace tv {

class SilentAudioBackend : public AudioBackend {
 public:
  const char* name() const override { return "silent"; }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override { voices_.erase(voice); }
  void StopAll() override { voices_.clear(); }
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId, float) override {}
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(float dt) override;

 private:
  struct Voice {
    float remaining = 0;  // seconds left (one-shots)
    bool loop = false;
    bool paused = false;
  };
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace tv
