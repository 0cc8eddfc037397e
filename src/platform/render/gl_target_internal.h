#pragma once
// What differs between the desktop's OpenGL and the browser's WebGL 2 (OpenGL ES 3.0 without
// some of it): gl_target.cpp for the desktop, gl_target_web.cpp for the browser.
#include <vector>

namespace tv::gl_target {

struct ContextAttempt {
  bool es;  ///< OpenGL ES rather than a desktop core profile
  int major, minor;
};

/// The contexts to ask for, in order, the first that starts being used.
std::vector<ContextAttempt> ContextAttempts(bool preferGles);
/// Someone can see a window: without one the desktop draws with SDL's offscreen driver.
bool HasScreen();
/// Textures can swizzle their channels (a one-byte picture read as white with that alpha).
bool HasTextureSwizzle();

}  // namespace tv::gl_target
