#pragma once
// Game time as the components read it.

namespace tv {

struct Time {
  /// Length of one physics step in seconds.
  static constexpr float kFixedDeltaTime = 0.02f;
  /// Most physics steps one frame may run, so that a slow frame never snowballs.
  static constexpr int kMaxStepsPerFrame = 5;

  float time = 0;           ///< scaled game seconds since start
  float deltaTime = 0;      ///< scaled seconds of this frame (the step length inside a physics step)
  float unscaledDeltaTime = 0;
  float timeScale = 1;
  float fixedTime = 0;      ///< game seconds covered by physics steps so far
  float fixedDeltaTime = kFixedDeltaTime;
  long frameCount = 0;      ///< frames completed
  long fixedStepCount = 0;  ///< physics steps completed
  bool inFixedStep = false;
  /// How fast the idle decorations move (the hand's bob at the table, the menu's turning dish):
  /// 1, easing down to 0 once nobody has touched the game for a while (Engine::SetIdleRest), and
  /// 1 again at the next touch. Stays 1 unless the driver turns the rest on (headless runs never do).
  float idleMotion = 1;
  /// Whether the idle decorations take a step this frame. Every frame at first; a second after
  /// the last touch they slow to a few steps a second (Engine::SetIdleRest), each step covering
  /// the time since the last, so the phone draws a few frames a second, not 60, until they rest.
  bool idleStep = true;
};

}  // namespace tv
