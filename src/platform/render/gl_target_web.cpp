#include "platform/render/gl_target_internal.h"

namespace tv::gl_target {

// WebGL 2 is OpenGL ES 3.0; there is no desktop profile to try.
std::vector<ContextAttempt> ContextAttempts(bool) { return {{true, 3, 0}}; }

// The page's canvas is the screen.
bool HasScreen() { return true; }

// WebGL 2 has no GL_TEXTURE_SWIZZLE_*.
bool HasTextureSwizzle() { return false; }

}  // namespace tv::gl_target
