#pragma once
// The screen the game draws on, in pixels (origin bottom-left).

namespace tv {

enum class ScreenOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight, AutoRotation };

struct Screen {
  int width = 800;
  int height = 480;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  bool vSync = true;
  int targetFrameRate = 60;
  int sleepTimeout = 0;
  /// The window can be seen: false while it is hidden or minimised (a phone app in the background).
  bool shown = true;
  /// The window should fill the screen; the window follows a change at the next frame drawn.
  /// Offscreen there is no window, and the screen keeps its size.
  bool fullScreen = false;
};

}  // namespace tv
