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

  // What the renderer reports each frame to the driver that runs the frames (the desktop loop
  // waits and paces by them; a browser's per-frame callback needs none of it).
  /// This frame put a new picture on the display; false when nothing on it changed.
  bool presented = false;
  /// Presenting waits for the display's refresh (vertical sync is on and works).
  bool presentWaits = false;
  /// The display's refresh in frames a second.
  int refreshRate = 60;
  /// The window lost its pixels (uncovered, shown again): the next frame is presented whatever changed.
  bool exposed = false;
};

}  // namespace tv
