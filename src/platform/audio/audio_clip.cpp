/*
 * Turns interleaved float or 16-bit samples into clips of mono or stereo floats. Both factories
 * run through one template that mends the channel count and rate, converts each kept sample with a
 * function for its type, and passes the result to the constructor. The constructor clamps the
 * format again because it is public and can be called directly. Each clip draws its id from one
 * atomic counter, so clips made on different threads do not share an id.
 */
#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/core/log.h"

namespace tv {

namespace {
std::atomic<uint64_t> g_nextClipId{1};

// Mends the channel count and rate, reports what was wrong, and reshapes the samples to match.
template <class T, class Convert>
std::shared_ptr<AudioClip> Make(std::string name, const std::vector<T>& in, int channels, int frequency,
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
  // The stride is the input's channel count, not the output's, so surplus channels are stepped
  // over: 7 samples at 3 channels give 2 frames, keeping samples 0, 1, 3 and 4.
  const size_t stride = static_cast<size_t>(std::max(1, channels));
  const size_t frames = in.size() / stride;
  std::vector<float> out;
  out.reserve(frames * static_cast<size_t>(outChannels));
  for (size_t f = 0; f < frames; ++f)
    for (int c = 0; c < outChannels; ++c) out.push_back(convert(in[f * stride + static_cast<size_t>(c)]));
  return std::make_shared<AudioClip>(std::move(name), std::move(out), outChannels, frequency);
}
}  // namespace

AudioClip::AudioClip(std::string name, std::vector<float> data, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(data)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(std::clamp(frequency, 1000, 192000)),
      id_(g_nextClipId++) {
  // Cuts a trailing half frame, so that stereo data has an even number of samples.
  data_.resize(data_.size() - data_.size() % static_cast<size_t>(channels_));
}

std::shared_ptr<AudioClip> AudioClip::FromFloat(std::string name, const std::vector<float>& interleaved,
                                                int channels, int frequency) {
  return Make(std::move(name), interleaved, channels, frequency,
              [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; });
}

std::shared_ptr<AudioClip> AudioClip::FromInt16(std::string name, const std::vector<int16_t>& interleaved,
                                                int channels, int frequency) {
  // -32768 / 32767 falls just below -1, hence the lower bound; the positive side reaches exactly
  // 1.
  return Make(std::move(name), interleaved, channels, frequency,
              [](int16_t v) { return std::max(-1.0f, static_cast<float>(v) / 32767.0f); });
}

}  // namespace tv
