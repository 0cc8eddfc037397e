/*
 * Offers desktop GL 3.3 and OpenGL ES 3.0 contexts in the preferred order, and judges from the
 * environment whether a screen exists.
 */
#include "platform/render/gl_target_internal.h"

#include <cstdlib>
#include <utility>

namespace tv::gl_target {

std::vector<ContextAttempt> ContextAttempts(bool preferGles) {
  std::vector<ContextAttempt> attempts{{false, 3, 3}, {true, 3, 0}};
  if (preferGles) std::swap(attempts[0], attempts[1]);
  return attempts;
}

bool HasScreen() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  // A variable set but empty counts as absent.
  return (x && *x) || (w && *w);
}

bool HasTextureSwizzle() { return true; }

}  // namespace tv::gl_target
