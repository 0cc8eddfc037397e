#pragma once
// A sound held in memory as signed 16-bit PCM (what the sound device plays: a float copy would
// take twice the memory for nothing the ear can tell). The game synthesizes its sounds at
// start-up, so clips are made from sample buffers, never loaded from files.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tv {

class AudioClip {
 public:
  /// From interleaved float samples in -1..1 (values outside are clipped, NaN is silence).
  /// `channels` is 1 (mono) or 2 (stereo): other counts are logged and mended (no channels is read
  /// as mono, more than two keep the first two). A rate outside 1000..192000 Hz is logged and
  /// replaced by 44100. A trailing partial frame is dropped.
  static std::shared_ptr<AudioClip> FromFloat(std::string name, const std::vector<float>& interleaved, int channels,
                                              int frequency);
  /// From interleaved signed 16-bit samples, with the same checks.
  static std::shared_ptr<AudioClip> FromInt16(std::string name, const std::vector<int16_t>& interleaved,
                                              int channels, int frequency);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  /// Sample frames per second.
  int frequency() const { return frequency_; }
  /// Sample frames (one value per channel each).
  int samples() const { return frames_; }
  /// Seconds.
  float length() const { return static_cast<float>(samples()) / static_cast<float>(frequency_); }
  /// Interleaved samples, full scale +-32767 (read again first if they were let go).
  const std::vector<int16_t>& pcm() const {
    if (released_) ReadAgain();
    return pcm_;
  }

  /// Gives the clip a way to read its samples again (a kept copy, or making them anew): it must
  /// give the same samples. From then on ReleaseSamples may let them go.
  void SetReadAgain(std::function<std::vector<int16_t>()> readAgain) { readAgain_ = std::move(readAgain); }
  /// For a clip that can read its samples again: lets them go (a sound device that keeps its own
  /// converted copy calls this); pcm() reads them back when next asked. False, keeping them, for
  /// any other clip. Call from one thread at a time, as for pcm().
  bool ReleaseSamples() const;
  /// False while the samples are let go.
  bool holdsSamples() const { return !released_; }
  /// The samples as floats in -1..1 (a copy: for tools and tests, not for every frame).
  std::vector<float> ToFloat() const;
  /// Unique for the life of the process; backends key their converted copies by it.
  uint64_t id() const { return id_; }

  /// From interleaved float samples in -1..1 (outside clipped, NaN silence), with no checks of
  /// shape beyond dropping a trailing partial frame; the buffer is let go once converted.
  AudioClip(std::string name, std::vector<float> data, int channels, int frequency);

 private:
  AudioClip(std::string name, std::vector<int16_t> pcm, int channels, int frequency);

  void ReadAgain() const;

  std::string name_;
  mutable std::vector<int16_t> pcm_;
  mutable bool released_ = false;
  std::function<std::vector<int16_t>()> readAgain_;
  int frames_ = 0;
  int channels_ = 1;
  int frequency_ = 44100;
  uint64_t id_ = 0;

  template <class T, class Convert>
  static std::shared_ptr<AudioClip> Make(std::string name, const std::vector<T>& in, int channels, int frequency,
                                         Convert convert);
};

}  // namespace tv
