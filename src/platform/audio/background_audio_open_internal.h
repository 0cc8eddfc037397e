#pragma once
// Where BackgroundAudioBackend opens its device: on a worker thread on the desktop
// (background_audio_open.cpp), on the calling thread in the browser, whose Web Audio exists only
// on the page's main thread (background_audio_open_web.cpp). Either way the result is a future
// the backend polls.
#include <functional>
#include <future>
#include <memory>
#include <string>

#include "platform/audio/audio_backend.h"

namespace tv {

using AudioOpener = std::function<std::unique_ptr<AudioBackend>(std::string& error)>;

/// Runs `open` (which writes only its result and `*error`); an empty opener gives nullptr.
std::future<std::unique_ptr<AudioBackend>> OpenAudioDevice(AudioOpener open, std::string* error);

}  // namespace tv
