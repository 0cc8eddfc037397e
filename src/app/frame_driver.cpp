#include <thread>

#include "app/windowed_run.h"

namespace tv {

int DriveWindowedRun(std::unique_ptr<WindowedRun> run) {
  while (!run->Done()) {
    if (run->Hidden()) {
      // Whatever the window reports while hidden (its return, a quit) is read by a frame in
      // which no time passes; nothing is drawn meanwhile.
      if (run->WaitForInput(100)) run->Idle();
      continue;
    }
    const auto start = std::chrono::steady_clock::now();
    run->Step();
    if (const auto budget = run->FrameBudget(); budget.count() > 0) std::this_thread::sleep_until(start + budget);
  }
  return run->Finish();
}

}  // namespace tv
