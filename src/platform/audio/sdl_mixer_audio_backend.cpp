/*
 * Converts clips to the device's format, caches the result by clip id and plays it on mixer
 * channels. Play gets a chunk from ChunkFor and a channel from FreeChannel, then records the new
 * voice in channels_, whose index is the mixer's channel number. The other controls find that
 * index from the voice id. Update frees cached chunks whose clip is gone, so it has to keep being
 * called.
 */
#include "platform/audio/sdl_mixer_audio_backend.h"

#include <SDL.h>
#include "platform/audio/sdl_mixer_api_internal.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/core/log.h"

namespace tv {

namespace {
// Claimed by one exchange, so two threads cannot both pass the check in Open. Failures after the
// claim must give it back, or no later open could succeed.
std::atomic<bool> g_open{false};
constexpr int kInitialChannels = 16;

// Adding a half rounds to the nearest step: with a maximum of 128, volume 0.7 gives 89.6 and
// becomes 90, not 89.
int MixVolume(float v) { return static_cast<int>(SafeVolume(v) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<SdlMixerAudioBackend> SdlMixerAudioBackend::Open(std::string& error) {
  if (g_open.exchange(true)) {
    error = "the sound device is already open";
    return nullptr;
  }
  const MixerApi* mix = LoadMixerApi(error);
  if (!mix) {
    g_open = false;
    return nullptr;
  }
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    g_open = false;
    return nullptr;
  }
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
    return nullptr;
  }
  std::unique_ptr<SdlMixerAudioBackend> b(new SdlMixerAudioBackend(*mix));
  // Clips are converted to what the device reports here, which may differ from what was asked for
  // above.
  mix->QuerySpec(&b->frequency_, &b->format_, &b->deviceChannels_);
  b->channels_.resize(static_cast<size_t>(mix->AllocateChannels(kInitialChannels)));
  const char* driver = SDL_GetCurrentAudioDriver();
  b->deviceLine_ = std::string("audio: ") + (driver ? driver : "?") + " device, " + std::to_string(b->frequency_) +
                   " Hz, " + std::to_string(b->deviceChannels_) + " channels";
  return b;
}

SdlMixerAudioBackend::~SdlMixerAudioBackend() {
  // Chunks point into the buffers in chunks_, so playback stops before they are freed. The open
  // flag is cleared last, so a new open cannot begin while this device is still closing.
  mix_.HaltChannel(-1);
  for (auto& [id, c] : chunks_) mix_.FreeChunk(c.chunk);
  mix_.CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_open = false;
}

Mix_Chunk* SdlMixerAudioBackend::ChunkFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = chunks_.find(clip->id()); it != chunks_.end()) return it->second.chunk;
  const std::vector<int16_t>& data = clip->pcm();
  if (data.empty()) return nullptr;
  SDL_AudioCVT cvt;
  if (SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, static_cast<Uint8>(clip->channels()), clip->frequency(), format_,
                        static_cast<Uint8>(deviceChannels_), frequency_) < 0) {
    Log::Warning("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
    return nullptr;
  }
  Converted conv;
  const size_t bytes = data.size() * sizeof(int16_t);
  // The conversion runs in place and needs room for its widest step: 1000 bytes with len_mult 4
  // take a 4000-byte buffer. The minimum of 1 keeps room for the plain copy.
  conv.pcm.resize(bytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(conv.pcm.data(), data.data(), bytes);
  size_t outBytes = bytes;
  if (cvt.needed) {
    cvt.buf = conv.pcm.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0) {
      Log::Warning("audio: cannot convert clip \"" + clip->name() + "\": " + SDL_GetError());
      return nullptr;
    }
    outBytes = static_cast<size_t>(cvt.len_cvt);
  }
  // The conversion works in a buffer sized for its widest step (twice the result for a mono
  // clip on the stereo device); only the result is kept, for as long as the clip is played.
  conv.pcm.resize(outBytes);
  conv.pcm.shrink_to_fit();
  // The chunk refers to this buffer without copying it, so the buffer must have its final size
  // first. Moving conv into the map later is fine, since a moved vector keeps its storage.
  conv.chunk = mix_.QuickLoadRaw(conv.pcm.data(), static_cast<Uint32>(outBytes));
  if (!conv.chunk) {
    Log::Warning("audio: cannot load clip \"" + clip->name() + "\": " + SDL_GetError());
    return nullptr;
  }
  // A weak reference: the cache does not keep the clip alive, and its expiry tells ReleaseUnused
  // that the chunk can go.
  conv.clip = clip;
  clip->ReleaseSamples();  // the mixer plays its own copy from now on (a clip that can read them back)
  Mix_Chunk* chunk = conv.chunk;
  chunks_.emplace(clip->id(), std::move(conv));
  return chunk;
}

// A channel that is not playing; more channels when all are busy; at the ceiling, the channel of
// the oldest one-shot (looping sounds are never cut).
int SdlMixerAudioBackend::FreeChannel() {
  for (size_t c = 0; c < channels_.size(); ++c)
    if (!mix_.Playing(static_cast<int>(c))) return static_cast<int>(c);
  if (static_cast<int>(channels_.size()) < kMaxMixerChannels) {
    // Doubling takes 16 channels to 32, then 64, up to the ceiling. The old count is the index of
    // the first new channel; if the mixer adds none, a one-shot is cut instead.
    const int before = static_cast<int>(channels_.size());
    const int now = mix_.AllocateChannels(std::min(kMaxMixerChannels, before * 2));
    channels_.resize(static_cast<size_t>(now));
    if (now > before) return before;
  }
  // Voice ids only rise, so the lowest marks the oldest sound. When all channels loop this stays
  // -1 and Play returns kNoVoice.
  int oldest = -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (!channels_[c].loop && (oldest < 0 || channels_[c].voice < channels_[static_cast<size_t>(oldest)].voice))
      oldest = static_cast<int>(c);
  if (oldest >= 0) mix_.HaltChannel(oldest);
  return oldest;
}

VoiceId SdlMixerAudioBackend::Play(const PlayRequest& request) {
  if (!request.clip) return kNoVoice;
  Mix_Chunk* chunk = ChunkFor(request.clip);
  if (!chunk) return kNoVoice;
  const int ch = FreeChannel();
  if (ch < 0) return kNoVoice;
  const float gain = SafeVolume(request.gain);
  // Volume and pan are set before the channel starts, so the first buffer is already right.
  mix_.Volume(ch, MixVolume(request.volume * gain));
  const float pan = std::clamp(std::isfinite(request.pan) ? request.pan : 0.0f, -1.0f, 1.0f);
  // Panning only lowers the far side: 0.5 gives left 127 and right 255, while 0 leaves both at
  // 255.
  const auto left = static_cast<Uint8>(255 * std::min(1.0f, 1 - pan));
  const auto right = static_cast<Uint8>(255 * std::min(1.0f, 1 + pan));
  mix_.SetPanning(ch, left, right);  // 255, 255 removes the effect
  if (mix_.PlayChannelTimed(ch, chunk, request.loop ? -1 : 0, -1) < 0) {
    Log::Warning(std::string("audio: cannot play \"") + request.clip->name() + "\": " + SDL_GetError());
    return kNoVoice;
  }
  Channel& c = channels_[static_cast<size_t>(ch)];
  // Overwriting the slot retires the voice that had this channel: its id is no longer found, so an
  // old handle cannot touch the new sound.
  c = {next_++, chunk, gain, request.loop};
  return c.voice;
}

int SdlMixerAudioBackend::ChannelOf(VoiceId voice) const {
  // Stopped channels hold kNoVoice too, so without this check that id would match one of them.
  if (voice == kNoVoice) return -1;
  for (size_t c = 0; c < channels_.size(); ++c)
    if (channels_[c].voice == voice) return static_cast<int>(c);
  return -1;
}

void SdlMixerAudioBackend::Stop(VoiceId voice) {
  if (const int ch = ChannelOf(voice); ch >= 0) {
    mix_.HaltChannel(ch);
    channels_[static_cast<size_t>(ch)].voice = kNoVoice;
  }
}

void SdlMixerAudioBackend::StopAll() {
  mix_.HaltChannel(-1);
  for (Channel& c : channels_) c.voice = kNoVoice;
}

bool SdlMixerAudioBackend::IsPlaying(VoiceId voice) const {
  const int ch = ChannelOf(voice);
  // A sound that ended by itself keeps its id in the slot until the channel is reused, so the
  // mixer must be asked as well.
  return ch >= 0 && mix_.Playing(ch);
}

void SdlMixerAudioBackend::SetVolume(VoiceId voice, float volume) {
  // The gain kept from Play is applied again, so a new volume does not undo the distance: 0.8 at
  // gain 0.5 sets 51 of 128.
  if (const int ch = ChannelOf(voice); ch >= 0)
    mix_.Volume(ch, MixVolume(volume * channels_[static_cast<size_t>(ch)].gain));
}

void SdlMixerAudioBackend::SetPaused(VoiceId voice, bool paused) {
  if (const int ch = ChannelOf(voice); ch >= 0) {
    if (paused)
      mix_.Pause(ch);
    else
      mix_.Resume(ch);
  }
}

// Frees the converted copy of clips that no longer exist once no channel plays them.
void SdlMixerAudioBackend::ReleaseUnused() {
  for (auto it = chunks_.begin(); it != chunks_.end();) {
    bool inUse = false;
    if (it->second.clip.expired()) {
      for (size_t c = 0; c < channels_.size() && !inUse; ++c)
        inUse = channels_[c].chunk == it->second.chunk && mix_.Playing(static_cast<int>(c));
    }
    if (it->second.clip.expired() && !inUse) {
      // Idle channels may still name this chunk. They are cleared before it is freed, so a later
      // chunk at the same address is not taken for theirs.
      for (Channel& c : channels_)
        if (c.chunk == it->second.chunk) c = {};
      mix_.FreeChunk(it->second.chunk);
      it = chunks_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlMixerAudioBackend::Update(float) { ReleaseUnused(); }

}  // namespace tv
