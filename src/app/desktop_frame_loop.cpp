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
using Seconds = std::chrono::duration<double>;

/// Frames in a row that changed nothing on the screen before the loop counts the game as still.
constexpr int kStillAfterFrames = 30;
/// Longest wait between the frames of a still game: what changes without input or a timer (a
/// body coming to rest, an idle decoration easing in) is looked at this often.
constexpr double kStillFrameSeconds = 1.0 / 15;

/// One refresh of the display, or of the target frame rate when that is lower.
double FramePeriod(const Screen& s) {
  int fps = s.refreshRate > 0 ? s.refreshRate : 60;
  if (s.targetFrameRate > 0) fps = std::min(fps, s.targetFrameRate);
  return 1.0 / std::max(1, fps);
}

Clock::time_point After(Clock::time_point t, double seconds) {
  return t + std::chrono::duration_cast<Clock::duration>(Seconds(seconds));
}

}  // namespace

void RunDesktopFrames(Engine& engine, const std::function<bool()>& stop, const std::function<void()>& afterFrame) {
  engine.SetIdleRest(kIdleRestAfter);
  InputSystem* input = engine.Get<InputSystem>();
  InputSource* source = input ? input->source() : nullptr;
  auto last = Clock::now();
  int quietFrames = 0;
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
    quietFrames = s.presented ? 0 : quietFrames + 1;
    if (s.presented && s.presentWaits) continue;  // the swap waited for the display
    const double period = FramePeriod(s);
    if (s.presented || !source) {
      std::this_thread::sleep_until(After(start, period));
      continue;
    }
    // Nothing changed on the screen: wait for input until the next refresh, or, once the game
    // has been still for a while, until the next timer is due (at most kStillFrameSeconds). A
    // touch starts the next frame at once, but never sooner than half a refresh after this one
    // (a stream of pointer movements over the window would otherwise run frames as fast as they come).
    // Slowed idle decorations are the only motion between their steps: the loop waits for the
    // next one (or a timer, if sooner) rather than looking at every refresh.
    double wait = period;
    const double toStep = engine.SecondsToNextIdleStep();
    if (quietFrames >= kStillAfterFrames || toStep < 1e29) {
      const Time& t = engine.time();
      const double toTimer = t.timeScale > 0 ? engine.scheduler().SecondsToNext(t.time) / t.timeScale : 1e30;
      const double longest = toStep < 1e29 ? std::max(toStep, kStillFrameSeconds) : kStillFrameSeconds;
      wait = std::clamp(std::min(toTimer, toStep), period, std::max(period, longest));
    }
    const auto next = After(start, wait);
    const auto now = Clock::now();
    if (now < next) {
      const int ms = static_cast<int>(std::ceil(std::chrono::duration<double, std::milli>(next - now).count()));
      if (source->WaitForInput(std::max(1, ms))) {
        quietFrames = 0;
        std::this_thread::sleep_until(After(start, period / 2));
      }
    }
  }
}

}  // namespace tv
