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
};

}  // namespace tv
