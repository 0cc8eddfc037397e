#include "platform/audio/sdl_mixer_api_internal.h"

namespace tv {

// In the browser there is nothing to load at run time: the mixer is linked into the program.
const MixerApi* LoadMixerApi(std::string&) {
  static const MixerApi api = [] {
    MixerApi a;
    a.OpenAudio = &Mix_OpenAudio;
    a.CloseAudio = &Mix_CloseAudio;
    a.QuerySpec = &Mix_QuerySpec;
    a.AllocateChannels = &Mix_AllocateChannels;
    a.QuickLoadRaw = &Mix_QuickLoad_RAW;
    a.FreeChunk = &Mix_FreeChunk;
    a.PlayChannelTimed = &Mix_PlayChannelTimed;
    a.HaltChannel = &Mix_HaltChannel;
    a.Playing = &Mix_Playing;
    a.Volume = &Mix_Volume;
    a.SetPanning = &Mix_SetPanning;
    a.Pause = &Mix_Pause;
    a.Resume = &Mix_Resume;
    return a;
  }();
  return &api;
}

}  // namespace tv
