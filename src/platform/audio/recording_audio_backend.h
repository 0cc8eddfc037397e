#pragma once
// Records every sound started, as a trace line "sound <clipName> volume <v>" and in a list that
// tests read, then hands it on to another backend (silence when none is given).
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace tv {

struct PlayRecord {
  std::string clip;
  float volume = 1;  ///< as asked (0 for a muted source)
  float gain = 1;    ///< distance attenuation applied on top
  float pan = 0;
  bool loop = false;
  bool atPoint = false;
  Vec3 position{0};
};

class RecordingAudioBackend : public AudioBackend {
 public:
  /// Wraps `inner`; nullptr means a silent backend.
  explicit RecordingAudioBackend(std::unique_ptr<AudioBackend> inner = nullptr);

  const char* name() const override { return name_.c_str(); }
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override { inner_->Stop(voice); }
  void StopAll() override { inner_->StopAll(); }
  bool IsPlaying(VoiceId voice) const override { return inner_->IsPlaying(voice); }
  void SetVolume(VoiceId voice, float volume) override { inner_->SetVolume(voice, volume); }
  void SetPaused(VoiceId voice, bool paused) override { inner_->SetPaused(voice, paused); }
  void Update(float dt) override { inner_->Update(dt); }

  const std::vector<PlayRecord>& plays() const { return plays_; }
  void Clear() { plays_.clear(); }
  AudioBackend& inner() { return *inner_; }

 private:
  std::unique_ptr<AudioBackend> inner_;
  std::string name_;
  std::vector<PlayRecord> plays_;
};

}  // namespace tv
