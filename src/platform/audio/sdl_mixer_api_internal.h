#pragma once
// SDL_mixer's entry points, looked up when the sound device is first opened rather than linked:
// the mixer library brings some twenty-five decoder and sound-server libraries of its own that
// every launch would otherwise map and link before the first frame (about 10 ms here).
#include <SDL_mixer.h>

#include <string>

namespace tv {

struct MixerApi {
  decltype(&Mix_OpenAudio) OpenAudio = nullptr;
  decltype(&Mix_CloseAudio) CloseAudio = nullptr;
  decltype(&Mix_QuerySpec) QuerySpec = nullptr;
  decltype(&Mix_AllocateChannels) AllocateChannels = nullptr;
  decltype(&Mix_QuickLoad_RAW) QuickLoadRaw = nullptr;
  decltype(&Mix_FreeChunk) FreeChunk = nullptr;
  decltype(&Mix_PlayChannelTimed) PlayChannelTimed = nullptr;
  decltype(&Mix_HaltChannel) HaltChannel = nullptr;
  decltype(&Mix_Playing) Playing = nullptr;
  decltype(&Mix_Volume) Volume = nullptr;
  decltype(&Mix_SetPanning) SetPanning = nullptr;
  decltype(&Mix_Pause) Pause = nullptr;
  decltype(&Mix_Resume) Resume = nullptr;
};

/// The mixer library, loaded once for the life of the program (safe from any thread); nullptr,
/// with `error` set, when it or one of its entry points is missing.
const MixerApi* LoadMixerApi(std::string& error);

}  // namespace tv
