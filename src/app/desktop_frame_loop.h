#pragma once
// The frame loop of a desktop window: real time, one frame at a time, and between frames only as
// much waiting as the display needs.
//
//   - a frame that put a new picture up with vertical sync working has already waited for the
//     display: the next frame starts at once;
//   - a frame that put one up without vertical sync sleeps to the display's next refresh (the
//     target frame rate when lower), so the loop never spins;
//   - a frame that changed nothing on the screen waits for input until the next refresh: a touch
//     wakes it at once, and every timer and animation goes on with exact time at the refresh;
//   - hidden or minimised, the game waits for the window as a phone app in the background does:
//     no time passes and nothing is drawn.
// The idle decorations come to rest a few seconds after the last input (Engine::SetIdleRest).
#include <functional>

namespace tv {

class Engine;

/// Seconds without input after which the idle decorations ease to a stop.
inline constexpr float kIdleRestAfter = 6.0f;

/// Runs frames until `stop` says so; `afterFrame` runs after each frame that took time.
void RunDesktopFrames(Engine& engine, const std::function<bool()>& stop, const std::function<void()>& afterFrame);

}  // namespace tv
