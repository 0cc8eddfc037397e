#pragma once
// A sound device opened on a worker thread, so that opening it (loading the mixer library,
// probing the sound server) never holds up the first picture. Until it is open every sound is
// timed in silence; when it opens, the sounds still playing (music, a long effect) start on it at
// their volume and pause state, and from then on everything goes straight to the device. When it
// cannot be opened the game carries on in silence, with one warning.
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace tv {

struct BackgroundOpen {
  /// On the main thread, just before the worker starts (e.g. starting SDL's audio); false with
  /// `error` set stops there.
  std::function<bool(std::string& error)> prepare;
  /// On the worker: the device, or nullptr with `error` set.
  std::function<std::unique_ptr<AudioBackend>(std::string& error)> open;
  /// On the main thread when this backend goes, after the device is closed, if `prepare` succeeded.
  std::function<void()> release;
  /// Log line once the device is in use (empty: none).
  std::function<std::string(const AudioBackend&)> describe;
};

class BackgroundAudioBackend : public AudioBackend {
 public:
  /// The open starts at the `startOnUpdate`-th Update: with 2, once the first frame is out.
  explicit BackgroundAudioBackend(BackgroundOpen how, int startOnUpdate = 2);
  ~BackgroundAudioBackend() override;

  /// "<device> (opening)" until the device is in use, then the device's own name.
  const char* name() const override;
  VoiceId Play(const PlayRequest& request) override;
  void Stop(VoiceId voice) override;
  void StopAll() override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPaused(VoiceId voice, bool paused) override;
  void Update(float dt) override;

  /// True once the device (or, when it failed, silence for good) is in use.
  bool settled() const { return settled_; }
  /// The device in use once settled (the silent stand-in before).
  AudioBackend& current() { return *current_; }
  /// Starts the open now if it has not started, and waits until it is settled.
  void WaitUntilSettled();

 private:
  struct Voice {
    VoiceId inner = kNoVoice;
    PlayRequest request;  // kept until settled, to start the sound again on the device
    bool paused = false;
  };
  void Start();
  void Adopt(std::unique_ptr<AudioBackend> device, const std::string& error);
  void ForgetFinished();

  BackgroundOpen how_;
  int startOnUpdate_;
  int updates_ = 0;
  bool started_ = false;
  bool prepared_ = false;
  bool settled_ = false;
  std::future<std::unique_ptr<AudioBackend>> opening_;
  std::string openError_;
  std::unique_ptr<AudioBackend> current_;  // the silent stand-in, then the device
  std::string name_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
};

}  // namespace tv
