#include "platform/audio/background_audio_open_internal.h"

namespace tv {

std::future<std::unique_ptr<AudioBackend>> OpenAudioDevice(AudioOpener open, std::string* error) {
  // Web Audio lives on the page's main thread: the device opens here and now (SDL makes an
  // AudioContext, which the browser starts at the first tap or key).
  std::promise<std::unique_ptr<AudioBackend>> opened;
  opened.set_value(open ? open(*error) : nullptr);
  return opened.get_future();
}

}  // namespace tv
