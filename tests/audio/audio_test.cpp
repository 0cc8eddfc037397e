/*
 * Checks how clips hold and convert their samples, and how sources and placed sounds become voices
 * on the silent backend. The recording and source tests build a Rig, an engine with audio
 * installed behind a recorder; sounds start through a source or the audio system, and the
 * recorder's list of plays is then compared with what was asked. Time is stepped with RunFrame, so
 * a clip's end is reached by counting frames, not by waiting.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The cast cuts seconds * rate to whole frames before multiplying by channels, so the buffer never
// ends in half a frame: 0.5 s at 22050 Hz is 11025 frames.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, int channels = 1, int rate = 22050) {
  std::vector<float> pcm(static_cast<size_t>(seconds * rate) * static_cast<size_t>(channels));
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = 0.3f * std::sin(static_cast<float>(i) * 0.05f);
  return AudioClip::FromFloat(name, pcm, channels, rate);
}

// engine must stay declared above audio: members are initialised in that order, and InstallAudio
// needs a finished engine. Its last argument asks for the recorder, which rec() dereferences
// without a check.
struct Rig {
  Engine engine;
  AudioSystem* audio = InstallAudio(engine, AudioBackendKind::Silent, true);
  RecordingAudioBackend& rec() { return *audio->recording(); }
  // The fields are filled in before Awaken, so a source with playOnAwake starts with its clip,
  // volume and loop in place. With it false, nothing is recorded until the test calls Play.
  AudioSource* Source(std::shared_ptr<AudioClip> clip, bool playOnAwake, float volume = 1, bool loop = false) {
    auto* s = engine.CreateObject("speaker")->AddComponent<AudioSource>();
    s->clip = std::move(clip);
    s->playOnAwake = playOnAwake;
    s->volume = volume;
    s->loop = loop;
    engine.Awaken();
    return s;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
};

// A clip that can read its samples again lets them go and reads them back the same when asked;
// one that cannot keeps them. Its shape never changes meanwhile.
TEST(AudioClip, LetsItsSamplesGoOnlyWhenItCanReadThemAgain) {
  // Six values in two channels make three frames. -32768 is left out because FromInt16 stores it
  // as -32767, which would break the exact comparison.
  const std::vector<int16_t> pcm{5, -7, 300, 32767, -32767, 0};
  const auto plain = AudioClip::FromInt16("plain", pcm, 2, 22050);
  EXPECT_FALSE(plain->ReleaseSamples());
  EXPECT_TRUE(plain->holdsSamples());
  EXPECT_EQ(plain->pcm(), pcm);

  int reads = 0;
  // given is what the callback returns, want what pcm() must then yield. A result of the wrong
  // length is not padded: {1, 2} in place of six values gives six zeros, with neither value kept.
  const struct {
    const char* what;
    std::vector<int16_t> given;
    std::vector<int16_t> want;
  } cases[] = {
      {"read back the same", pcm, pcm},
      {"read back short: silence of the same length", {1, 2}, std::vector<int16_t>(6, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto clip = AudioClip::FromInt16("kept", pcm, 2, 22050);
    clip->SetReadAgain([&reads, given = c.given] {
      ++reads;
      return given;
    });
    reads = 0;
    EXPECT_TRUE(clip->ReleaseSamples());
    EXPECT_FALSE(clip->holdsSamples());
    EXPECT_FALSE(clip->ReleaseSamples()) << "already let go";
    EXPECT_EQ(clip->samples(), 3);
    EXPECT_FLOAT_EQ(clip->length(), 3.0f / 22050);
    EXPECT_EQ(reads, 0) << "read only when asked for";
    EXPECT_EQ(clip->pcm(), c.want);
    EXPECT_EQ(clip->pcm(), c.want);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(clip->holdsSamples());
  }
}

TEST(AudioClip, MendsBadShapesAndConvertsSamples) {
  struct Case {
    const char* what;
    std::shared_ptr<AudioClip> clip;
    int channels, rate, frames;
    float first;
  };
  // Each row ends with the shape expected after mending. Three floats in two channels leave 3 / 2
  // = 1 whole frame; a channel count of 0 becomes 1, and a rate of -5 becomes 44100.
  const Case cases[] = {
      {"mono float", AudioClip::FromFloat("a", {0.5f, -0.5f, 0.25f}, 1, 44100), 1, 44100, 3, 0.5f},
      {"stereo, half frame dropped", AudioClip::FromFloat("b", {0.1f, 0.2f, 0.3f}, 2, 48000), 2, 48000, 1, 0.1f},
      {"int16 full scale", AudioClip::FromInt16("c", {32767, -32768}, 1, 22050), 1, 22050, 2, 1.0f},
      {"NaN is silence, loud is clipped", AudioClip::FromFloat("d", {std::nanf(""), 3.0f}, 1, 8000), 1, 8000, 2, 0},
      {"four channels keep two", AudioClip::FromFloat("e", {0.1f, 0.2f, 0.3f, 0.4f}, 4, 44100), 2, 44100, 1, 0.1f},
      {"no channels read as mono", AudioClip::FromFloat("f", {0.7f}, 0, 44100), 1, 44100, 1, 0.7f},
      {"absurd rate", AudioClip::FromFloat("g", {0.2f}, 1, -5), 1, 44100, 1, 0.2f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.clip->channels(), c.channels);
    EXPECT_EQ(c.clip->frequency(), c.rate);
    EXPECT_EQ(c.clip->samples(), c.frames);
    // Held as 16-bit samples: within half a step of 1/32767.
    EXPECT_NEAR(c.clip->ToFloat()[0], c.first, 0.5f / 32767) << c.clip->pcm()[0];
  }
  EXPECT_FLOAT_EQ(AudioClip::FromFloat("d", {0, 3.0f}, 1, 8000)->ToFloat()[1], 1.0f);
  EXPECT_FLOAT_EQ(AudioClip::FromInt16("c", {-32768}, 1, 8000)->ToFloat()[0], -1.0f);
  // Floats are scaled by 32767 and rounded to nearest, not cut: 0.5 gives 16383.5 and is held as
  // 16384, and -0.25 gives -8191.75, held as -8192.
  EXPECT_EQ(AudioClip::FromFloat("e", {1.0f, -1.0f, 0.5f, -0.25f}, 1, 8000)->pcm(),
            (std::vector<int16_t>{32767, -32767, 16384, -8192}));
  EXPECT_EQ(AudioClip::FromInt16("f", {7, -32768, 32767}, 1, 8000)->pcm(), (std::vector<int16_t>{7, -32767, 32767}));
  EXPECT_NEAR(Tone("t", 0.5f)->length(), 0.5f, 1e-4f);
}

TEST(AudioRecording, SourcesAndOneShotsAreRecordedWithNamesAndVolumes) {
  std::vector<std::string> trace;
  // The sink keeps a reference to trace, so it has to be cleared before trace goes out of scope;
  // it stays in place while the rig is torn down.
  Log::SetSink([&](LogLevel l, std::string_view s) {
    if (l == LogLevel::Trace) trace.emplace_back(s);
  });
  {
    Rig rig;
    AudioSource* music = rig.Source(Tone("music", 1), true, 0.5f, true);
    AudioSource* click = rig.Source(Tone("click", 0.1f), false, 0.8f);
    click->Play();
    // A muted play is still recorded, with volume 0, so the list keeps an entry for it.
    click->mute = true;
    click->Play();
    click->mute = false;
    // The one-shot's volume is multiplied by the source's: 0.8 * 0.5 = 0.4.
    click->PlayOneShot(Tone("tick", 0.1f), 0.5f);
    rig.audio->PlayClipAtPoint(Tone("open", 0.2f), Vec3(0, 0, 0), 0.75f);
    PlayClipAtPoint(rig.engine, Tone("win", 0.2f), Vec3(1, 2, 3), 2.0f);  // volume above 1 is clamped

    const auto& plays = rig.rec().plays();
    ASSERT_EQ(plays.size(), 6u);
    struct Want {
      const char* clip;
      float volume;
      bool loop, atPoint;
    };
    const Want want[] = {{"music", 0.5f, true, false}, {"click", 0.8f, false, false}, {"click", 0, false, false},
                         {"tick", 0.4f, false, false}, {"open", 0.75f, false, true},  {"win", 1, false, true}};
    for (size_t i = 0; i < plays.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(plays[i].clip, want[i].clip);
      EXPECT_FLOAT_EQ(plays[i].volume, want[i].volume);
      EXPECT_EQ(plays[i].loop, want[i].loop);
      EXPECT_EQ(plays[i].atPoint, want[i].atPoint);
    }
    EXPECT_EQ(plays[5].position, Vec3(1, 2, 3));
    EXPECT_TRUE(music->isPlaying());
  }
  Log::SetSink(nullptr);
  ASSERT_GE(trace.size(), 6u);
  EXPECT_EQ(trace[0], "sound music volume 0.5");
  EXPECT_EQ(trace[4], "sound open volume 0.75");
}

// Gain depends on the distance from the listener: full at 8 and 10 units, half at 50, nothing at
// 510. Pan takes its sign from the side, and sounds straight ahead stay centred.
TEST(AudioRecording, PlacedSoundsFadeWithDistanceAndPanBySide) {
  struct Case {
    Vec3 at;
    float gain;
    int panSign;
  };
  // Listener at (0, 0, -10) looking down +z: x to its right.
  const Case cases[] = {
      {Vec3(0, 0, 0), 1, 0},  {Vec3(8, 0, -10), 1, 1},     {Vec3(-8, 0, -10), 1, -1},
      {Vec3(0, 0, 40), 0.5f, 0}, {Vec3(0, 0, 500), 0, 0},
  };
  Rig rig;
  rig.engine.CreateObject("Main Camera")->AddComponent<AudioListener>();
  rig.engine.Find("Main Camera")->transform().SetPosition(Vec3(0, 0, -10));
  rig.engine.Awaken();
  auto clip = Tone("seed", 0.05f);
  for (const Case& c : cases) {
    rig.audio->PlayClipAtPoint(clip, c.at, 0.5f);
    const PlayRecord& r = rig.rec().plays().back();
    SCOPED_TRACE(r.position.x);
    EXPECT_FLOAT_EQ(r.volume, 0.5f) << "the game's volume is kept as asked";
    EXPECT_NEAR(r.gain, c.gain, 1e-4f);
    // Reduces pan to 1, 0 or -1, with a dead band of 0.01 so that rounding near the centre counts
    // as 0.
    EXPECT_EQ((r.pan > 0.01f) - (r.pan < -0.01f), c.panSign);
    EXPECT_LE(std::abs(r.pan), rig.audio->maxPan + 1e-6f);
  }
}

TEST(AudioSource, OneShotEndsAfterItsLengthWhileLoopingSourcePlaysOnUntilStopped) {
  Rig rig;
  AudioSource* once = rig.Source(Tone("close", 0.5f), false);
  AudioSource* looping = rig.Source(Tone("music", 0.5f), false, 1, true);
  once->Play();
  looping->Play();
  rig.Frames(24);  // 0.4 s
  EXPECT_TRUE(once->isPlaying());
  rig.Frames(12);  // 0.6 s
  EXPECT_FALSE(once->isPlaying());
  rig.Frames(300);
  EXPECT_TRUE(looping->isPlaying());
  looping->Stop();
  EXPECT_FALSE(looping->isPlaying());
}

TEST(AudioSource, PlaysOnAwakeStopsWhenDisabledAndSurvivesMissingPieces) {
  Rig rig;
  AudioSource* bg = rig.Source(Tone("music", 1), true, 1, true);
  EXPECT_TRUE(bg->isPlaying());
  EXPECT_EQ(rig.rec().plays().size(), 1u);
  // Deactivating stops the voice instead of pausing it, so activating starts a new play and adds a
  // second record.
  bg->gameObject()->SetActive(false);
  EXPECT_FALSE(bg->isPlaying());
  bg->gameObject()->SetActive(true);
  EXPECT_TRUE(bg->isPlaying()) << "enabled again, it starts again";
  EXPECT_EQ(rig.rec().plays().size(), 2u);

  // A null clip makes no record from awake, Play or PlayClipAtPoint, so the count stays at 2.
  AudioSource* empty = rig.Source(nullptr, true);
  empty->Play();
  EXPECT_FALSE(empty->isPlaying());
  rig.audio->PlayClipAtPoint(nullptr, Vec3(0), 1);
  EXPECT_EQ(rig.rec().plays().size(), 2u);

  Engine bare;  // no audio installed: sources play nothing and do not fail
  auto* s = bare.CreateObject("s")->AddComponent<AudioSource>();
  s->clip = Tone("x", 0.1f);
  bare.Awaken();
  s->Play();
  EXPECT_FALSE(s->isPlaying());
  PlayClipAtPoint(bare, s->clip, Vec3(0), 1);
}

TEST(AudioSilent, AcceptsEverythingAndTimesVoices) {
  Engine e;
  AudioSystem* audio = InstallAudio(e, AudioBackendKind::Silent);
  EXPECT_STREQ(audio->backend().name(), "silent");
  EXPECT_EQ(audio->recording(), nullptr);
  const VoiceId v = audio->PlayClipAtPoint(Tone("a", 0.1f), Vec3(0), 1);
  EXPECT_NE(v, kNoVoice);
  EXPECT_TRUE(audio->backend().IsPlaying(v));
  // 30 frames are 0.5 s, five times the clip's 0.1 s: enough to end the voice if its clock ran on
  // while paused. After resuming, the same 30 frames do end it.
  audio->backend().SetPaused(v, true);
  for (int i = 0; i < 30; ++i) e.RunFrame(kFrame);
  EXPECT_TRUE(audio->backend().IsPlaying(v)) << "a paused voice does not run out";
  audio->backend().SetPaused(v, false);
  for (int i = 0; i < 30; ++i) e.RunFrame(kFrame);
  EXPECT_FALSE(audio->backend().IsPlaying(v));
  EXPECT_EQ(audio->Play(AudioClip::FromFloat("empty", {}, 1, 44100), 1, false), kNoVoice);
}

}  // namespace
}  // namespace tv
