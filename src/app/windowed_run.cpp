/*
 * Advances the engine by wall-clock time, one call a frame, from construction until Finish. Step
 * and Idle share the time of the last frame, and each renews it.
 */
#include "app/windowed_run.h"

#include <algorithm>
#include <utility>

#include "platform/core/engine.h"
#include "platform/input/input_system.h"

namespace tv {

WindowedRun::WindowedRun(std::unique_ptr<Runtime> runtime, const AppOptions& options, std::function<void()> afterFrame)
    : runtime_(std::move(runtime)), options_(options), afterFrame_(std::move(afterFrame)),
      last_(std::chrono::steady_clock::now()) {}

WindowedRun::~WindowedRun() = default;

bool WindowedRun::Done() const { return ShouldStopRun(*runtime_->engine, options_); }

bool WindowedRun::Hidden() const {
  const Engine& engine = *runtime_->engine;
  const InputSystem* input = engine.Get<InputSystem>();
  return !engine.screen().shown && input && input->source();
}

void WindowedRun::Idle() {
  Engine& engine = *runtime_->engine;
  engine.RunFrame(0);
  if (engine.screen().shown) engine.screen().exposed = true;  // its pixels are to be shown again
  // Without this, the first Step after the window returns would count the hidden time, up to its
  // cap.
  last_ = std::chrono::steady_clock::now();
}

void WindowedRun::Step() {
  const auto now = std::chrono::steady_clock::now();
  // After a 3 s stall the game moves on 0.25 s and the rest is dropped.
  const float dt = std::min(0.25f, std::chrono::duration<float>(now - last_).count());
  last_ = now;
  runtime_->engine->RunFrame(dt);
  AfterFrame();
}

void WindowedRun::AfterFrame() {
  if (afterFrame_) afterFrame_();
}

int WindowedRun::Finish() {
  const int code = FinishRun(options_, *runtime_);
  // FinishRun needs the runtime, so it goes first; no method that uses the engine may be called
  // afterwards.
  runtime_.reset();
  return code;
}

}  // namespace tv
