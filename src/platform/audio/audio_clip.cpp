/*
 * Brings float or 16-bit samples to one stored form, interleaved 16-bit PCM in one or two
 * channels, which can be dropped and fetched again later. The From functions pass Make a
 * per-sample converter; Make repairs the format, and the constructor cuts the data to whole frames
 * and sets the frame count. That count outlives a release, so samples read again must match it.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"

namespace tv {

namespace {
std::atomic<uint64_t> g_nextClipId{1};

constexpr float kFullScale = 32767.0f;

// NaN is silence, loud is clipped.
int16_t ToPcm(float v) {
  // The finite test comes first because clamp lets NaN through. It also turns infinities into 0,
  // not full scale.
  return std::isfinite(v) ? static_cast<int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * kFullScale)) : 0;
}

std::vector<int16_t> ToPcm(const std::vector<float>& samples) {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) out[i] = ToPcm(samples[i]);
  return out;
}

}  // namespace

// Mends the channel count and rate, reports what was wrong, and reshapes the samples to match.
template <class T, class Convert>
std::shared_ptr<AudioClip> AudioClip::Make(std::string name, const std::vector<T>& in, int channels, int frequency,
                                           Convert convert) {
  int outChannels = channels;
  if (channels < 1 || channels > 2) {
    outChannels = channels < 1 ? 1 : 2;
    Log::Warning("audio clip \"" + name + "\" has " + std::to_string(channels) + " channels; using " +
                 std::to_string(outChannels));
  }
  if (frequency < 1000 || frequency > 192000) {
    Log::Warning("audio clip \"" + name + "\" has sample rate " + std::to_string(frequency) + "; using 44100");
    frequency = 44100;
  }
  // Steps by the input's channel count, not the output's: 12 samples in 6 channels make 2 frames,
  // and stereo output takes samples 0, 1, 6 and 7. A count below 1 is read as mono.
  const size_t stride = static_cast<size_t>(std::max(1, channels));
  const size_t frames = in.size() / stride;
  std::vector<int16_t> out;
  out.reserve(frames * static_cast<size_t>(outChannels));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < outChannels; ++c) out.push_back(convert(in[f * stride + static_cast<size_t>(c)]));
  return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(out), outChannels, frequency));
}

AudioClip::AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency)
    : name_(std::move(name)),
      pcm_(std::move(pcm)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::clamp(frequency, 1000, 192000)),
      id_(g_nextClipId++) {
  // Drops an incomplete last frame: 5 stereo samples become 4, so 2 frames.
  pcm_.resize(pcm_.size() - pcm_.size() % static_cast<size_t>(channels_));
  pcm_.shrink_to_fit();
  frames_ = static_cast<int>(pcm_.size() / static_cast<size_t>(channels_));
}

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : AudioClip(std::move(name), ToPcm(data), channels, frequency) {}

bool AudioClip::ReleaseSamples() const {
  if (!readAgain_ || released_) return false;
  // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
  std::vector<int16_t>().swap(pcm_);
  released_ = true;
  return true;
}

void AudioClip::ReadAgain() const {
  released_ = false;
  pcm_ = readAgain_();
  // Shorter and longer results are both refused: a stereo clip of 100 frames needs exactly 200
  // samples, otherwise it gets 200 zeros and keeps its length.
  if (pcm_.size() != static_cast<size_t>(frames_) * static_cast<size_t>(channels_)) {
    Log::Warning("audio clip \"" + name_ + "\" could not be read again; it plays as silence");
    pcm_.assign(static_cast<size_t>(frames_) * static_cast<size_t>(channels_), 0);
  }
}

std::vector<float> AudioClip::ToFloat() const {
  const std::vector<int16_t>& pcm = this->pcm();
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / kFullScale;
  return out;
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved,
                                                int channels, int frequency) {
  return Make(std::move(name), interleaved, channels, frequency,
              [](float v) { return ToPcm(v); });
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& interleaved,
                                                int channels, int frequency) {
  // -32768 has no positive twin: it plays as full scale, as -1.0 does.
  return Make(std::move(name), interleaved, channels, frequency,
              [](int16_t v) { return std::max<int16_t>(v, -32767); });
}

}  // namespace tv
