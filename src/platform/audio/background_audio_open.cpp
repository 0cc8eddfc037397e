#include "platform/audio/background_audio_open_internal.h"

#include <utility>

namespace tv {

std::future<std::unique_ptr<AudioBackend>> OpenAudioDevice(AudioOpener open, std::string* error) {
  // The worker gets its own copy of the opener and writes only its result and its error.
  return std::async(std::launch::async, [open = std::move(open), error] { return open ? open(*error) : nullptr; });
}

}  // namespace tv
