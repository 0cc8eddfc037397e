/*
 * Drives the audio system through the Auto backend choice twice, steering the result with the
 * SDL_AUDIODRIVER environment variable, which has to be set before InstallAudio picks a backend.
 * With a driver that opens, a recorder wraps the mixer, so the test reads channel counts from one
 * and the list of plays from the other. With a driver that does not exist, the silent backend
 * takes over and game code still sees its source playing.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/audio/sdl_mixer_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {
namespace {

// The sine runs over the sample index, not the frame, so with two channels neighbouring samples
// lie 0.03 rad apart. 2 s of mono at 22050 Hz make 44100 samples.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int channels, int rate) {
  std::vector<float> pcm(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.2f * std::sin(static_cast<float>(i) * 0.03f);
  return AudioClip::FromFloat(name, pcm, channels, rate);
}

// The dummy driver is a device without a sound card: the mixer opens and really mixes.
TEST(AudioSdlMixer, OpensOnTheDummyDriverAndPlaysOverlappingAndLoopingSounds) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  Engine e;
  AudioSystem* audio = InstallAudio(e, AudioBackendKind::Auto, true);
  ASSERT_STREQ(audio->backend().name(), "recording+sdl_mixer");
  // The cast is unchecked; the name assertion above ends the test first if another backend was
  // chosen.
  auto& mixer = static_cast<SdlMixerAudioBackend&>(audio->recording()->inner());

  // Clips in other formats than the device's go through conversion.
  auto music = Tone("music", 2.0f, 1, 22050);
  auto* source = e.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = music;
  source->loop = true;
  source->volume = 0.5f;
  e.Awaken();
  EXPECT_TRUE(source->isPlaying());

  auto shot = Tone("seed", 3.0f, 2, 48000);
  std::vector<VoiceId> voices;
  for (int i = 0; i < 40; ++i) voices.push_back(audio->PlayClipAtPoint(shot, Vec3(static_cast<float>(i - 20), 0, 0), 0.5f));
  EXPECT_GE(mixer.mixerChannels(), 41) << "channels grow for overlapping one-shots";
  int playing = 0;
  for (VoiceId v : voices) playing += audio->backend().IsPlaying(v);
  EXPECT_EQ(playing, 40);
  EXPECT_TRUE(source->isPlaying()) << "one-shots never cut the looping music";

  source->volume = 0.1f;
  e.RunFrame(1.0f / 60);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  audio->backend().StopAll();
  for (VoiceId v : voices) EXPECT_FALSE(audio->backend().IsPlaying(v));
  EXPECT_EQ(audio->recording()->plays().size(), 41u);
}

TEST(AudioSdlMixer, MissingDeviceFallsBackToSilenceWithOneLogLine) {
  setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
  std::vector<std::string> lines;
  Log::SetSink([&](LogLevel l, std::string_view s) {
    if (l != LogLevel::Trace) lines.emplace_back(s);
  });
  {
    Engine e;
    AudioSystem* audio = InstallAudio(e, AudioBackendKind::Auto);
    EXPECT_STREQ(audio->backend().name(), "silent");
    auto* source = e.CreateObject("music")->AddComponent<AudioSource>();
    source->clip = Tone("music", 1.0f, 2, 44100);
    source->loop = true;
    e.Awaken();
    EXPECT_TRUE(source->isPlaying());
    e.RunFrame(1.0f / 60);
  }
  // Reset only after the engine is gone, so lines logged during its teardown count too, and before
  // the captured `lines` goes out of scope.
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silence"), std::string::npos);
}

}  // namespace
}  // namespace tv
