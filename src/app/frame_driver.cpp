/*
 * Runs the windowed game on the desktop frame loop until it is done, then returns Finish's result.
 */
#include "app/desktop_frame_loop.h"
#include "app/windowed_run.h"
#include "platform/core/engine.h"

namespace tv {

int DriveWindowedRun(std::unique_ptr<WindowedRun> run) {
  RunDesktopFrames(*run->runtime().engine, [&run] { return run->Done(); }, [&run] { run->AfterFrame(); });
  return run->Finish();
}

}  // namespace tv
