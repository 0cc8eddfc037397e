#include "platform/input/page_input.h"

#include <emscripten/html5.h>

#include <cmath>

#include "platform/core/log.h"

namespace tv {
namespace {

// Browser callbacks run on the page's main thread, between frames, as the frames do.
PageInput g_pending;
bool g_started = false;
bool g_listening = false;

constexpr float kStandardGravity = 9.80665f;

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  // Only the reading with gravity tells which way is down. A browser without it leaves it unset
  // (NaN here; this toolchain never fills in supportedFields) or all zero: no reading.
  const double x = e->accelerationIncludingGravityX, y = e->accelerationIncludingGravityY,
               z = e->accelerationIncludingGravityZ;
  if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z) || (x == 0 && y == 0 && z == 0)) return EM_FALSE;
  // The page reports m/s² pointing away from the ground (flat and face up: +z), as SDL's sensors do.
  if (!g_pending.motion) Log::Info("input: the first device motion reading");
  g_pending.motion = Vec3(static_cast<float>(-x), static_cast<float>(-y), static_cast<float>(-z)) / kStandardGravity;
  return EM_FALSE;
}

}  // namespace

bool StartPageInput() {
  if (!g_started) {
    g_started = true;
    // Called on the page's main thread itself: "the calling thread" can name a worker in a
    // threaded build, where the readings would be lost.
    g_listening = emscripten_set_devicemotion_callback_on_thread(nullptr, EM_FALSE, OnMotion,
                                                                 EM_CALLBACK_THREAD_CONTEXT_MAIN_BROWSER_THREAD) ==
                  EMSCRIPTEN_RESULT_SUCCESS;
  }
  return g_listening;
}

PageInput TakePageInput() {
  PageInput taken = g_pending;
  g_pending.back = false;  // the motion reading is held until the next one
  return taken;
}

}  // namespace tv

/// The page calls this when the browser's back gesture (or button) is used.
extern "C" EMSCRIPTEN_KEEPALIVE void tarvona_back_pressed() { tv::g_pending.back = true; }
