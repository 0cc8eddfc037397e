#include "app/desktop_frame_loop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace tv {

namespace {

using Clock = std::chrono::steady_clock;

/// One refresh of the display, or of the target frame rate when that is lower.
Clock::duration FramePeriod(const Screen& s) {
  int fps = s.refreshRate > 0 ? s.refreshRate : 60;
  if (s.targetFrameRate > 0) fps = std::min(fps, s.targetFrameRate);
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / std::max(1, fps)));
}

}  // namespace

void RunDesktopFrames(Engine& engine, const std::function<bool()>& stop, const std::function<void()>& afterFrame) {
  engine.SetIdleRest(kIdleRestAfter);
  InputSystem* input = engine.Get<InputSystem>();
  InputSource* source = input ? input->source() : nullptr;
  auto last = Clock::now();
  while (!stop()) {
    if (!engine.screen().shown && source) {
      // Whatever the window reports (its return, a quit) is read by a frame in which no time passes.
      if (source->WaitForInput(100)) engine.RunFrame(0);
      if (engine.screen().shown) engine.screen().exposed = true;  // its pixels are to be shown again
      last = Clock::now();
      continue;
    }
    const auto start = Clock::now();
    const float dt = std::min(0.25f, std::chrono::duration<float>(start - last).count());
    last = start;
    engine.RunFrame(dt);
    afterFrame();

    const Screen& s = engine.screen();
    if (s.presented && s.presentWaits) continue;  // the swap waited for the display
    const Clock::duration period = FramePeriod(s);
    const auto next = start + period;
    if (s.presented || !source) {
      std::this_thread::sleep_until(next);
      continue;
    }
    // Nothing changed on the screen: wait for input until the next refresh. A touch starts the
    // next frame at once, but never sooner than half a refresh after this one (a stream of pointer
    // movements over the window would otherwise run frames as fast as they come).
    const auto now = Clock::now();
    if (now < next) {
      const int ms = static_cast<int>(std::ceil(std::chrono::duration<double, std::milli>(next - now).count()));
      if (source->WaitForInput(std::max(1, ms))) std::this_thread::sleep_until(start + period / 2);
    }
  }
}

}  // namespace tv
