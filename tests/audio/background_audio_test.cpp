// The sound device opened on a worker after the first frame: what is asked for before it opens
// carries over to it, and a device that cannot be opened leaves the game in silence.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/background_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Mono at 22050 Hz. A 0.01 s tone has 220 samples and is shorter than one frame of 1/60 s, so a
// single Update outlasts it.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds) {
  std::vector<float> pcm(static_cast<size_t>(seconds * 22050));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  return AudioClip::FromFloat(name, pcm, 1, 22050);
}

/// A device that keeps what it was told, voice by voice.
class FakeDevice : public AudioBackend {
 public:
  struct Voice {
    std::string clip;
    float volume = 0;
    bool loop = false, paused = false, playing = true;
  };
  // The map belongs to the test, not to the device, so the test can look into it while the backend
  // owns the device. It has to outlive the device.
  explicit FakeDevice(std::map<VoiceId, Voice>* voices) : voices_(voices) {}
  const char* name() const override { return "fake"; }
  VoiceId Play(const PlayRequest& r) override {
    (*voices_)[next_] = {r.clip->name(), r.volume, r.loop, false, true};
    return next_++;
  }
  // operator[] adds an entry for an unknown id, here and in the setters below, so a call with an
  // id this device did not give out would show in the map's size.
  void Stop(VoiceId v) override { (*voices_)[v].playing = false; }
  void StopAll() override {
    for (auto& [id, v] : *voices_) v.playing = false;
  }
  bool IsPlaying(VoiceId v) const override { return voices_->count(v) && voices_->at(v).playing; }
  void SetVolume(VoiceId v, float volume) override { (*voices_)[v].volume = volume; }
  void SetPaused(VoiceId v, bool paused) override { (*voices_)[v].paused = paused; }

 private:
  std::map<VoiceId, Voice>* voices_;
  // The two sounds carried over get 100 and 101, whatever ids the game was given for them before,
  // so the backend must map one to the other.
  VoiceId next_ = 100;
};

struct Opening {
  std::map<VoiceId, FakeDevice::Voice> onDevice;
  // Atomic because open runs on the worker while the test thread reads the count. The voice map is
  // a plain one and is read by the test once the backend has settled.
  std::atomic<int> opened{0};
  int prepared = 0, released = 0;
  bool fail = false;
  // The callbacks keep a pointer to this object, so it must outlive the backend; the tests that
  // use it put the backend in an inner block.
  BackgroundOpen How() {
    BackgroundOpen how;
    // The comma counts the call and then returns true, meaning the preparation worked.
    how.prepare = [this](std::string&) { return ++prepared, true; };
    // A failed opening is told by a null result with the reason in error, and that reason has to
    // turn up in the warning.
    how.open = [this](std::string& error) -> std::unique_ptr<AudioBackend> {
      ++opened;
      if (fail) {
        error = "no card";
        return nullptr;
      }
      return std::make_unique<FakeDevice>(&onDevice);
    };
    how.release = [this] { ++released; };
    return how;
  }
};

TEST(BackgroundAudio, SoundsAskedForBeforeTheDeviceOpensCarryOverToIt) {
  Opening o;
  {
    BackgroundAudioBackend b(o.How());
    PlayRequest music{Tone("music", 1.0f), 0.5f};
    music.loop = true;
    const VoiceId m = b.Play(music);
    const VoiceId shortClick = b.Play({Tone("click", 0.01f), 1});
    const VoiceId paused = b.Play({Tone("long", 5.0f), 0.8f});
    const VoiceId stopped = b.Play({Tone("stopped", 5.0f), 1});
    // These changes come while no device exists. They must be remembered, so that the sound starts
    // on the device as it stands by then: music at 0.25 instead of the 0.5 it was asked for with.
    b.SetVolume(m, 0.25f);
    b.SetPaused(paused, true);
    b.Stop(stopped);
    EXPECT_TRUE(b.IsPlaying(m));
    EXPECT_FALSE(b.IsPlaying(stopped));

    b.Update(kFrame);  // the first frame: nothing opens yet
    EXPECT_EQ(o.prepared, 0);
    EXPECT_EQ(o.opened, 0);
    EXPECT_FALSE(b.IsPlaying(shortClick)) << "timed in silence meanwhile";
    b.Update(kFrame);  // the first frame is out: the worker starts
    // The count is already 1 when Update returns, before any waiting: prepare runs within that
    // call, unlike open.
    EXPECT_EQ(o.prepared, 1);
    // The worker opens the device in its own time, so its name and voices are looked at after this
    // wait.
    b.WaitUntilSettled();
    ASSERT_TRUE(b.settled());
    EXPECT_STREQ(b.name(), "fake");

    // Only what still plays reached the device, as it stands now.
    ASSERT_EQ(o.onDevice.size(), 2u);
    // The test does not know the device's ids, so it finds voices by clip name. These are copies;
    // later changes have to be read from onDevice again.
    std::map<std::string, FakeDevice::Voice> byClip;
    for (auto& [id, v] : o.onDevice) byClip[v.clip] = v;
    EXPECT_FLOAT_EQ(byClip["music"].volume, 0.25f);
    EXPECT_TRUE(byClip["music"].loop);
    EXPECT_FALSE(byClip["music"].paused);
    EXPECT_TRUE(byClip["long"].paused);
    EXPECT_FLOAT_EQ(byClip["long"].volume, 0.8f);

    // The game's voice ids go on meaning the same sounds.
    EXPECT_TRUE(b.IsPlaying(m));
    b.SetVolume(m, 0.1f);
    b.Stop(paused);
    EXPECT_FALSE(b.IsPlaying(paused));
    for (auto& [id, v] : o.onDevice) {
      if (v.clip == "music") {
        EXPECT_FLOAT_EQ(v.volume, 0.1f);
      }
      if (v.clip == "long") {
        EXPECT_FALSE(v.playing);
      }
    }
    const VoiceId later = b.Play({Tone("later", 1.0f), 1});
    EXPECT_TRUE(b.IsPlaying(later));
    // The stopped voice keeps its entry, so the new sound makes three. A wrongly mapped id in the
    // calls above would have added one more.
    EXPECT_EQ(o.onDevice.size(), 3u);
    EXPECT_EQ(o.released, 0);
  }
  EXPECT_EQ(o.opened, 1);
  EXPECT_EQ(o.released, 1) << "what prepare started is released when the backend goes";
}

TEST(BackgroundAudio, ADeviceThatCannotOpenLeavesSilenceWithOneWarning) {
  Opening o;
  o.fail = true;
  std::vector<std::string> lines;
  // The sink gathers warnings and errors only, and exactly one line is expected over the backend's
  // whole life, teardown included.
  Log::SetSink([&](LogLevel l, std::string_view s) {
    if (l == LogLevel::Warning || l == LogLevel::Error) lines.emplace_back(s);
  });
  {
    BackgroundAudioBackend b(o.How());
    PlayRequest music{Tone("music", 1.0f), 1};
    music.loop = true;
    const VoiceId m = b.Play(music);
    // At least two updates are needed before the worker starts, and the sleep gives it real time
    // to fail. The bound keeps a stuck worker from hanging the test.
    for (int i = 0; i < 200 && !b.settled(); ++i) {
      b.Update(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(b.settled());
    EXPECT_STREQ(b.name(), "silent");
    EXPECT_TRUE(b.IsPlaying(m)) << "the music goes on being timed";
    // One more update and a new sound after the failure must not bring a second warning.
    b.Update(kFrame);
    EXPECT_NE(b.Play({Tone("click", 0.1f), 1}), kNoVoice);
  }
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("no card"), std::string::npos);
  EXPECT_NE(lines[0].find("silence"), std::string::npos);
  // Released although open failed, since prepare had succeeded by then.
  EXPECT_EQ(o.released, 1);
}

// Through the engine, on SDL's dummy driver: the game's music starts before the mixer is there
// and is playing on it once it is.
TEST(BackgroundAudio, TheMusicOfTheFirstFramePlaysOnTheMixerOnceItOpens) {
  // Set before the audio is installed, so SDL finds it when the device is opened; the last
  // argument replaces a value already in the environment.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine e;
  AudioSystem* audio = InstallAudio(e, AudioBackendKind::Background);
  auto& b = static_cast<BackgroundAudioBackend&>(audio->backend());
  auto* source = e.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = Tone("music", 2.0f);
  source->loop = true;
  source->volume = 0.5f;
  e.Awaken();
  EXPECT_TRUE(source->isPlaying());
  // Awaken starts the music but runs no frame, so nothing has begun to open yet.
  EXPECT_FALSE(b.settled());
  // Up to 500 frames are more than 8 simulated seconds, longer than the 2 s tone, so the music has
  // to loop to be still playing afterwards.
  for (int i = 0; i < 500 && !b.settled(); ++i) {
    e.RunFrame(kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(b.settled());
  // Must stay an ASSERT ahead of the cast below: after a failed opening the current backend is the
  // silent one, and treating it as the mixer would be undefined.
  ASSERT_STREQ(b.name(), "sdl_mixer");
  auto& mixer = static_cast<SdlMixerAudioBackend&>(b.current());
  EXPECT_GE(mixer.mixerChannels(), 1);
  EXPECT_TRUE(source->isPlaying());
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace tv
