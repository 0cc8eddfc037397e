#include <emscripten.h>

#include <string>

#include "app/desktop_frame_loop.h"
#include "app/state_dump.h"
#include "app/windowed_run.h"
#include "assets/table_assets.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"

// In the browser the page owns the loop: the run gets one call per displayed frame
// (requestAnimationFrame, so the display paces it and a hidden tab gets none), and main() returns
// before the first. The page can read the state dump the desktop prints with --dump-state.
//
// The page's main thread must never wait: where the desktop would wait for the table's assets
// (being made on workers) when a scene that shows them loads, the browser keeps the scene in
// place running until they are ready, and loads then.

namespace tv {
namespace {

WindowedRun* g_run = nullptr;  // the run in progress, owned here until it finishes

void OneFrame(void*) {
  WindowedRun& run = *g_run;
  if (run.Done()) {
    emscripten_cancel_main_loop();
    run.Finish();
    delete g_run;
    g_run = nullptr;
    // A page cannot close its own tab: it says the game has ended and opens it again on a tap.
    EM_ASM({ if (Module.tarvonaEnded) Module.tarvonaEnded(); });
    return;
  }
  if (run.Hidden()) {
    run.Idle();
    return;
  }
  run.Step();
}

}  // namespace

int DriveWindowedRun(std::unique_ptr<WindowedRun> run) {
  // The idle decorations come to rest after a while without input, as on the desktop.
  run->runtime().engine->SetIdleRest(kIdleRestAfter);
  run->runtime().engine->SetSceneLoadGate([](const std::string& scene) {
    if (scene == scene_name::kStart || scene == scene_name::kTrademark) return true;  // no table assets there
    PrepareTableAssetsInBackground();  // started after the first frame; at once if not yet
    return TableAssetsReady();
  });
  g_run = run.release();
  // 0 frames a second: at the display's rate. Not simulating an endless loop, main() returns and
  // the runtime stays.
  emscripten_set_main_loop_arg(OneFrame, nullptr, 0, false);
  return 0;
}

}  // namespace tv

/// The --dump-state JSON of the running game ("null" before the first frame or after the last).
/// The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tarvona_state_json() {
  static std::string text;
  text = tv::g_run ? tv::DumpState(*tv::g_run->runtime().engine).dump() : "null";
  return text.c_str();
}
