#include "assets/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace tv {

namespace {

constexpr float kTwoPi = 6.2831853f;
using Buffer = std::vector<float>;

Buffer Silence(float seconds) { return Buffer(static_cast<size_t>(std::max(0.0f, seconds) * kSynthRate), 0.0f); }

// A struck ceramic body: inharmonic partials, each decaying at its own rate.
void AddStrike(Buffer& b, float at, float base, float amp, float decay, const std::vector<float>& ratios) {
  const size_t start = static_cast<size_t>(at * kSynthRate);
  const size_t len = static_cast<size_t>(decay * 7 * kSynthRate);
  for (size_t k = 0; k < ratios.size(); ++k) {
    const float f = base * ratios[k], d = decay / (1 + 0.6f * k), a = amp / (1 + 0.8f * k);
    for (size_t i = 0; i < len && start + i < b.size(); ++i) {
      const float t = static_cast<float>(i) / kSynthRate;
      b[start + i] += a * std::exp(-t / d) * std::sin(kTwoPi * f * t);
    }
  }
}

// Noise through a one-pole band (low-passed at `hi` minus low-passed at `lo`) under an envelope.
template <class Env>
void AddNoise(Buffer& b, float at, float seconds, float lo, float hi, float amp, uint32_t seed, Env env) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> white(-1, 1);
  const size_t start = static_cast<size_t>(at * kSynthRate);
  const size_t len = static_cast<size_t>(seconds * kSynthRate);
  const float aHi = 1 - std::exp(-kTwoPi * hi / kSynthRate), aLo = 1 - std::exp(-kTwoPi * lo / kSynthRate);
  float sHi = 0, sLo = 0;
  for (size_t i = 0; i < len && start + i < b.size(); ++i) {
    const float x = white(rng);
    sHi += aHi * (x - sHi);
    sLo += aLo * (x - sLo);
    const float t = static_cast<float>(i) / std::max<size_t>(1, len);
    b[start + i] += amp * (sHi - sLo) * env(t);
  }
}

// A plucked string (Karplus-Strong) added at `at`, wrapping round the end when `wrap` is set.
void AddPluck(Buffer& b, float at, float freq, float amp, float seconds, uint32_t seed, bool wrap) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> white(-1, 1);
  const int period = std::max(2, static_cast<int>(kSynthRate / freq));
  std::vector<float> line(static_cast<size_t>(period));
  for (float& s : line) s = white(rng);
  const size_t start = static_cast<size_t>(at * kSynthRate);
  const size_t len = static_cast<size_t>(seconds * kSynthRate);
  float prev = 0;
  for (size_t i = 0; i < len; ++i) {
    const size_t k = i % static_cast<size_t>(period);
    const float out = line[k];
    line[k] = 0.996f * 0.5f * (out + prev);
    prev = out;
    size_t at_i = start + i;
    if (at_i >= b.size()) {
      if (!wrap) break;
      at_i %= b.size();
    }
    const float fadeIn = std::min(1.0f, static_cast<float>(i) / 40);
    b[at_i] += amp * out * fadeIn;
  }
}

// A soft bell: fundamental plus a few harmonics, each fading.
void AddBell(Buffer& b, float at, float freq, float amp, float seconds) {
  const size_t start = static_cast<size_t>(at * kSynthRate);
  const size_t len = static_cast<size_t>(seconds * kSynthRate);
  const float ratios[] = {1, 2, 3, 4.2f}, amps[] = {1, 0.45f, 0.2f, 0.1f};
  for (size_t i = 0; i < len && start + i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    const float attack = std::min(1.0f, t / 0.006f);
    float s = 0;
    for (int k = 0; k < 4; ++k) s += amps[k] * std::exp(-t * (3.0f + 2.5f * k) / seconds) * std::sin(kTwoPi * freq * ratios[k] * t);
    b[start + i] += amp * attack * s;
  }
}

float Midi(int note) { return 440.0f * std::pow(2.0f, (note - 69) / 12.0f); }

// Scales the buffer so its loudest sample reaches `peak`, and fades the very ends.
std::shared_ptr<AudioClip> Finish(const char* name, Buffer b, float peak, bool fadeEnds = true) {
  float m = 0;
  for (float s : b) m = std::max(m, std::abs(s));
  if (m > 0)
    for (float& s : b) s *= peak / m;
  if (fadeEnds) {
    const size_t f = std::min<size_t>(b.size() / 2, 220);
    for (size_t i = 0; i < f; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / f;
  }
  // The clip turns the buffer into 16-bit samples (clipped, NaN silent) and lets it go.
  return std::make_shared<AudioClip>(name, std::move(b), 1, kSynthRate);
}

}  // namespace

std::shared_ptr<AudioClip> MakeSeedClickSound() {
  Buffer b = Silence(0.12f);
  AddStrike(b, 0, 2900, 1.0f, 0.012f, {1, 1.47f, 2.13f, 2.9f});
  AddNoise(b, 0, 0.004f, 2000, 9000, 0.6f, 1, [](float t) { return 1 - t; });
  return Finish("SeedClick", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> MakeBowlCloseSound() {
  Buffer b = Silence(0.7f);
  AddNoise(b, 0, 0.3f, 300, 2500, 0.5f, 2, [](float t) { return t * t; });  // the swoop down
  AddStrike(b, 0.3f, 820, 1.0f, 0.06f, {1, 1.63f, 2.41f, 3.37f, 4.6f});       // rim on the plate
  AddStrike(b, 0.36f, 900, 0.35f, 0.04f, {1, 1.7f, 2.6f});                   // a small bounce
  AddNoise(b, 0.3f, 0.02f, 800, 6000, 0.5f, 3, [](float t) { return 1 - t; });
  return Finish("BowlClose", std::move(b), 0.85f);
}

std::shared_ptr<AudioClip> MakeBowlOnFeltSound(int variant) {
  // The porcelain rim meeting the felt: a dull knock and a muffled ring, a little higher in variant 1.
  Buffer b = Silence(0.4f);
  const float pitch = variant == 1 ? 1.12f : 1.0f;
  AddNoise(b, 0, 0.05f, 80, 700, 1.0f, 11 + variant, [](float t) { return (1 - t) * (1 - t); });
  AddStrike(b, 0, 170 * pitch, 0.9f, 0.035f, {1, 1.48f, 2.1f});
  AddStrike(b, 0.004f, 760 * pitch, 0.12f, 0.05f, {1, 1.63f, 2.41f, 3.37f});
  return Finish(variant == 1 ? "BowlOnFelt2" : "BowlOnFelt", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> MakeBowlOpenSound() {
  Buffer b = Silence(0.6f);
  AddStrike(b, 0, 1100, 0.6f, 0.035f, {1, 1.58f, 2.37f, 3.2f});  // the rim leaving the plate
  AddNoise(b, 0.02f, 0.45f, 250, 2200, 0.7f, 4, [](float t) { return std::sin(t * 3.14159f) * (1 - 0.5f * t); });
  return Finish("BowlOpen", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> MakeTwistSound() {
  Buffer b = Silence(0.55f);
  // Porcelain grinding on porcelain: a rough band of noise, rattling as the rim catches.
  AddNoise(b, 0, 0.55f, 600, 4000, 1.0f, 5, [](float t) {
    const float grain = 0.6f + 0.4f * std::sin(t * 95) * std::sin(t * 37);
    return std::sin(t * 3.14159f) * grain;
  });
  return Finish("Twist", std::move(b), 0.6f);
}

std::shared_ptr<AudioClip> MakeHandTapSound() {
  Buffer b = Silence(0.18f);
  for (size_t i = 0; i < b.size(); ++i) {  // a soft knock on wood
    const float t = static_cast<float>(i) / kSynthRate;
    b[i] += std::exp(-t / 0.025f) * std::sin(kTwoPi * (180 + 120 * std::exp(-t / 0.01f)) * t);
  }
  AddStrike(b, 0, 1400, 0.25f, 0.01f, {1, 1.9f});
  AddNoise(b, 0, 0.01f, 500, 5000, 0.4f, 6, [](float t) { return 1 - t; });
  return Finish("HandTap", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> MakeNoteMoveSound() {
  Buffer b = Silence(0.32f);
  AddNoise(b, 0, 0.32f, 1500, 9000, 1.0f, 7, [](float t) { return std::pow(std::sin(t * 3.14159f), 1.5f); });
  return Finish("NoteMove", std::move(b), 0.55f);
}

std::shared_ptr<AudioClip> MakeNoteLandSound() {
  Buffer b = Silence(0.2f);
  AddNoise(b, 0, 0.14f, 1200, 8000, 1.0f, 8, [](float t) { return t < 0.2f ? t / 0.2f : (1 - t) / 0.8f; });
  AddNoise(b, 0.12f, 0.03f, 300, 3000, 0.6f, 9, [](float t) { return 1 - t; });  // the flap on the felt
  return Finish("NoteLand", std::move(b), 0.5f);
}

std::shared_ptr<AudioClip> MakeWinJingle(int variant) {
  // Major pentatonic runs upward, ending on a held chord of bells.
  const int v0[] = {72, 74, 76, 79, 81, 84};
  const int v1[] = {67, 72, 76, 79, 84, 88};
  const int* notes = (variant % 2 == 0) ? v0 : v1;
  Buffer b = Silence(1.6f);
  for (int i = 0; i < 6; ++i) AddBell(b, 0.09f * i, Midi(notes[i]), i == 5 ? 0.9f : 0.6f, i == 5 ? 1.1f : 0.5f);
  AddBell(b, 0.54f, Midi(notes[3]), 0.5f, 1.0f);
  return Finish(variant % 2 == 0 ? "Win1" : "Win2", std::move(b), 0.8f);
}

std::shared_ptr<AudioClip> MakeLoseJingle(int variant) {
  const int v0[] = {69, 67, 64, 62};
  const int v1[] = {72, 69, 65, 60};
  const int* notes = (variant % 2 == 0) ? v0 : v1;
  Buffer b = Silence(1.3f);
  for (int i = 0; i < 4; ++i) AddPluck(b, 0.16f * i, Midi(notes[i] - 12), 0.7f, 0.8f, 30u + i, false);
  return Finish(variant % 2 == 0 ? "Lose1" : "Lose2", std::move(b), 0.7f);
}

std::shared_ptr<AudioClip> MakeTableMusic(float seconds) {
  seconds = std::clamp(seconds, 8.0f, 16.0f);
  Buffer b = Silence(seconds);
  // Eight bars of a slow plucked melody on the major pentatonic of D, each note a zither pluck;
  // the tails wrap round the end so the loop joins without a click.
  const int scale[] = {62, 64, 66, 69, 71, 74, 76, 78};
  const int phrase[] = {3, 4, 5, 4, 3, 1, 2, 0, 3, 5, 6, 5, 4, 3, 2, 3};
  const float step = seconds / 16;
  for (int i = 0; i < 16; ++i) {
    AddPluck(b, i * step, Midi(scale[phrase[i]]), 0.5f, 2.5f, 100u + i, true);
    if (i % 2 == 1) AddPluck(b, i * step + step * 0.5f, Midi(scale[phrase[i]] + 12), 0.18f, 1.5f, 200u + i, true);
  }
  // A low drone on D and A, breathing slowly; whole cycles per loop, so it joins seamlessly.
  const float f1 = std::round(Midi(38) * seconds) / seconds, f2 = std::round(Midi(45) * seconds) / seconds;
  for (size_t i = 0; i < b.size(); ++i) {
    const float t = static_cast<float>(i) / kSynthRate;
    const float breathe = 0.6f + 0.4f * std::sin(kTwoPi * t * 2 / seconds);
    const float d = std::sin(kTwoPi * f1 * t) + 0.5f * std::sin(kTwoPi * f2 * t);
    b[i] += 0.08f * breathe * d;
  }
  return Finish("TableMusic", std::move(b), 0.6f, false);
}

}  // namespace tv

namespace tv {

std::shared_ptr<AudioClip> MakeLogoRiseSound() {
  // An airy swell that rises into a soft shimmer while the studio emblem draws itself.
  Buffer b = Silence(1.1f);
  AddNoise(b, 0, 0.9f, 500, 5200, 0.35f, 21, [](float t) { return t < 0.7f ? t / 0.7f : (1 - t) / 0.3f; });
  const int notes[] = {79, 83, 86, 91};
  for (int i = 0; i < 4; ++i) AddBell(b, 0.28f + 0.13f * i, Midi(notes[i]), 0.22f, 0.6f);
  return Finish("OrvikRise", std::move(b), 0.55f);
}

std::shared_ptr<AudioClip> MakeLogoChimeSound() {
  // The finished logo's warm chord: a low bell under a major triad, left to ring.
  Buffer b = Silence(2.2f);
  AddBell(b, 0, Midi(55), 0.7f, 2.0f);
  AddBell(b, 0.01f, Midi(67), 0.55f, 1.9f);
  AddBell(b, 0.03f, Midi(71), 0.45f, 1.8f);
  AddBell(b, 0.05f, Midi(74), 0.4f, 1.8f);
  AddBell(b, 0.07f, Midi(79), 0.3f, 1.6f);
  return Finish("OrvikChime", std::move(b), 0.7f);
}

}  // namespace tv
