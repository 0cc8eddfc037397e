#include "platform/input/page_input.h"

#include <emscripten/html5.h>

namespace tv {
namespace {

// Browser callbacks run on the page's main thread, between frames, as the frames do.
PageInput g_pending;
bool g_started = false;
bool g_listening = false;

constexpr float kStandardGravity = 9.80665f;

EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void*) {
  // Only the reading with gravity tells which way is down; a browser without it sends nothing useful.
  if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
  // The page reports m/s² pointing away from the ground (flat and face up: +z), as SDL's sensors do.
  g_pending.motion = Vec3(static_cast<float>(-e->accelerationIncludingGravityX),
                          static_cast<float>(-e->accelerationIncludingGravityY),
                          static_cast<float>(-e->accelerationIncludingGravityZ)) /
                     kStandardGravity;
  return EM_FALSE;
}

}  // namespace

bool StartPageInput() {
  if (!g_started) {
    g_started = true;
    g_listening = emscripten_set_devicemotion_callback(nullptr, EM_FALSE, OnMotion) == EMSCRIPTEN_RESULT_SUCCESS;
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
