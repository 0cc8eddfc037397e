/*
 * Drives the SDL_mixer backend through SDL's own drivers, chosen with environment variables that
 * have to be set before the mixer opens. One test overlaps many voices behind the recorder, one
 * captures the mixed output in a file and compares it with the clip's samples, and one names a
 * driver that does not exist to reach the silent fallback. The capture test runs in real time, so
 * it sleeps and polls instead of counting frames.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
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
  // Stops the test if another backend was chosen, because the static_cast below does no check at
  // run time.
  ASSERT_STREQ(audio->backend().name(), "recording+sdl_mixer");
  auto& mixer = static_cast<SdlMixerAudioBackend&>(audio->recording()->inner());

  // Clips in other formats than the device's go through conversion.
  auto music = Tone("music", 2.0f, 1, 22050);
  auto* source = e.CreateObject("music")->AddComponent<AudioSource>();
  source->clip = music;
  source->loop = true;
  source->volume = 0.5f;
  e.Awaken();
  EXPECT_TRUE(source->isPlaying());

  // Three seconds is meant to outlast the checks, so that no shot ends by itself before they run.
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
  // Stopping voices does not remove their records: 1 for the music and 40 for the shots remain.
  EXPECT_EQ(audio->recording()->plays().size(), 41u);
}

// What reaches the device is the clip's own samples: a mono clip at the device's rate plays on
// both channels, sample for sample (captured with SDL's disk driver; SDL's channel conversion
// works in floats and may round a value down by one step).
TEST(AudioSdlMixer, AMonoClipReachesTheDeviceUnchangedOnBothChannels) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("tarvona-mix-" + std::to_string(getpid()) + ".raw")).string();
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  std::vector<int16_t> pcm(2205);  // 50 ms of distinct, never silent values across the whole range
  // 7919 and 30000 share no factor, so no magnitude repeats within these 2205 samples and a
  // shifted or dropped one shows up. They lie between 1000 and 30999 with alternating sign: i = 0
  // gives 1000, i = 1 gives -8919.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = static_cast<int16_t>((i * 7919) % 30000 + 1000) * (i % 2 ? -1 : 1);
  pcm.back() = 32767;
  pcm[pcm.size() - 2] = -32767;
  {
    std::string error;
    auto mixer = SdlMixerAudioBackend::Open(error);
    ASSERT_TRUE(mixer) << error;
    PlayRequest r;
    const auto clip = AudioClip::FromInt16("pattern", pcm, 1, 44100);
    int reads = 0;
    clip->SetReadAgain([&] {
      ++reads;
      return pcm;
    });
    r.clip = clip;
    const VoiceId v = mixer->Play(r);
    ASSERT_NE(v, kNoVoice);
    EXPECT_FALSE(clip->holdsSamples()) << "the mixer plays its own copy";
    // The deadline keeps a voice that never ends from hanging the test.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
    while (mixer->IsPlaying(v) && std::chrono::steady_clock::now() < end)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_NE(mixer->Play(r), kNoVoice);  // again, after the captured one: from the mixer's copy
    EXPECT_EQ(reads, 0) << "the samples were not needed again";
  }
  unsetenv("SDL_DISKAUDIOFILE");
  std::ifstream in(file, std::ios::binary);
  std::vector<int16_t> out;
  for (int16_t lr[2]; in.read(reinterpret_cast<char*>(lr), sizeof lr);) out.insert(out.end(), lr, lr + 2);
  std::filesystem::remove(file);
  // Skips the silence before the clip two values at a time, so start stays on a left sample. The
  // pattern begins with 1000, which cannot pass for silence even when rounded down by one.
  size_t start = 0;
  while (start < out.size() && out[start] == 0) start += 2;
  // More output may follow the clip, so only a lower bound is required; it also keeps the indexes
  // below inside out.
  ASSERT_GE(out.size(), start + pcm.size() * 2) << "the whole clip was mixed";
  for (size_t i = 0; i < pcm.size(); ++i) {
    ASSERT_NEAR(out[start + 2 * i], pcm[i], 1) << "left, sample " << i;
    ASSERT_NEAR(out[start + 2 * i + 1], pcm[i], 1) << "right, sample " << i;
  }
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
  // The engine is gone by now, so lines logged during its teardown count too. The sink refers to
  // lines and must be cleared before that is destroyed.
  Log::SetSink(nullptr);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("silence"), std::string::npos);
}

}  // namespace
}  // namespace tv
