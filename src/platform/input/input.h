#pragma once
// The input state the game reads each frame: touches, the primary pointer, the back key and the
// accelerometer. A source (SDL devices or a --script file) fills it at the start of every frame.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace tv {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vec2 position{0, 0};       ///< pixels, origin bottom-left
  Vec2 deltaPosition{0, 0};  ///< movement since the last frame, pixels
};

struct InputState {
  /// Touches on the screen this frame (a mouse or a script `pointer` acts as the single touch).
  std::vector<Touch> touches;
  int touchCount() const { return static_cast<int>(touches.size()); }
  const Touch& GetTouch(int i) const { return touches.at(static_cast<size_t>(i)); }

  // The primary pointer (mouse button 0 or the first touch).
  bool pointerDown = false;      ///< pressed this frame
  bool pointerUp = false;        ///< released this frame
  bool pointerHeld = false;      ///< held down now
  Vec2 pointerPosition{0, 0};    ///< pixels, origin bottom-left

  /// The back key (Escape, the phone's back button) was released this frame.
  bool backReleased = false;
  /// The confirm key (Enter) was released this frame: it answers the box in front as its OK does.
  bool confirmReleased = false;

  /// Device acceleration in g along the device axes; a phone lying flat face up reads (0, 0, -1).
  Vec3 acceleration{0, 0, -1};

  /// UI commands to press this frame (the script's `click COMMAND`); the UI consumes them.
  std::vector<std::string> pendingClicks;
};

}  // namespace tv
