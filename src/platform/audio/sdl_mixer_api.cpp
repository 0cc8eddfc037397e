/*
 * Opens the mixer library on the first call and fills one static table with its functions. Later
 * calls repeat that first outcome, the same table or the same error text.
 */
#include "platform/audio/sdl_mixer_api_internal.h"

#include <dlfcn.h>

#include <mutex>
#include <type_traits>

namespace tv {

const MixerApi* LoadMixerApi(std::string& error) {
  static std::once_flag once;
  static MixerApi api;
  static bool ready = false;
  static std::string failure;
  // Callers on other threads wait here until the first one is done. A failed load also counts as
  // done, so it is not tried again.
  std::call_once(once, [] {
    void* lib = dlopen("libSDL2_mixer-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
      const char* why = dlerror();
      failure = std::string("the sound mixer library is missing: ") + (why ? why : "?");
      return;
    }
    const char* missing = nullptr;
    // decltype(fn) is a reference to the table's field, so the reference is stripped to get the
    // pointer type to cast to. Only the first name not found is kept for the message.
    auto find = [&](auto& fn, const char* name) {
      fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(lib, name));
      if (!fn && !missing) missing = name;
    };
    find(api.OpenAudio, "Mix_OpenAudio");
    find(api.CloseAudio, "Mix_CloseAudio");
    find(api.QuerySpec, "Mix_QuerySpec");
    find(api.AllocateChannels, "Mix_AllocateChannels");
    find(api.QuickLoadRaw, "Mix_QuickLoad_RAW");
    find(api.FreeChunk, "Mix_FreeChunk");
    find(api.PlayChannelTimed, "Mix_PlayChannelTimed");
    find(api.HaltChannel, "Mix_HaltChannel");
    find(api.Playing, "Mix_Playing");
    find(api.Volume, "Mix_Volume");
    find(api.SetPanning, "Mix_SetPanning");
    find(api.Pause, "Mix_Pause");
    find(api.Resume, "Mix_Resume");
    if (missing) {
      failure = std::string("the sound mixer library lacks ") + missing;
      return;  // the library stays loaded; nothing calls into it
    }
    ready = true;  // loaded for the life of the program
  });
  if (!ready) {
    error = failure;
    return nullptr;
  }
  return &api;
}

}  // namespace tv
