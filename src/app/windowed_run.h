#pragma once
// A windowed run of the game, split into frames so that either a loop of ours (the desktop:
// RunDesktopFrames in desktop_frame_loop.h) or the browser (one call a displayed frame) can drive
// it. Everything the frames use lives in this object, on the heap: in the browser main() returns
// before the first frame, and its stack with it.
//
//   desktop (frame_driver.cpp)                 browser (frame_driver_web.cpp)
//   RunDesktopFrames(engine, Done, AfterFrame)   every animation frame:
//   Finish()                                       Done()? Finish(), stop
//                                                  Hidden()? Idle() : Step()
#include <chrono>
#include <functional>
#include <memory>

#include "app/app_options.h"
#include "app/game_app.h"

namespace tv {

class Engine;

class WindowedRun {
 public:
  /// `afterFrame` runs after each frame that let time pass.
  WindowedRun(std::unique_ptr<Runtime> runtime, const AppOptions& options, std::function<void()> afterFrame);
  ~WindowedRun();

  /// The run should end (quit asked, a signal, or the --frames / --seconds given are reached).
  bool Done() const;
  /// The window is hidden or minimised: as a phone app in the background, no time passes then.
  bool Hidden() const;
  /// A frame in which no time passes: what the window reported (its return, a quit) is read.
  void Idle();
  /// One frame of the time passed since the last, at most a quarter second, then AfterFrame().
  void Step();
  /// What runs after each frame that let time pass.
  void AfterFrame();
  /// After the last frame: checks the screenshot, prints the state dump, closes the runtime (the
  /// store keeps everything). Returns the exit code.
  int Finish();

  Runtime& runtime() { return *runtime_; }

 private:
  std::unique_ptr<Runtime> runtime_;
  AppOptions options_;
  std::function<void()> afterFrame_;
  std::chrono::steady_clock::time_point last_;
};

/// The frames should end: quit asked, a stop signal, or the --frames / --seconds reached.
bool ShouldStopRun(const Engine& engine, const AppOptions& options);

/// What a run prints and answers at its end (shared by the headless and the windowed runs).
int FinishRun(const AppOptions& options, Runtime& runtime);

/// Drives the run's frames. The desktop runs them here and returns the exit code; the browser
/// hands them to the page's animation frames and returns 0 at once (the run finishes when the
/// game quits).
int DriveWindowedRun(std::unique_ptr<WindowedRun> run);

}  // namespace tv
