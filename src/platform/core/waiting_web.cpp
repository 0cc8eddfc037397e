/*
 * Refuses waiting only on the browser's main thread, which Emscripten identifies.
 */
#include "platform/core/waiting.h"

#include <emscripten/threading.h>

namespace tv {

bool ThisThreadMayWait() { return !emscripten_is_main_browser_thread(); }

}  // namespace tv
