/*
 * Turns the function list into null pointers and fills them one by one from the caller's lookup
 * function.
 */
#include "platform/render/gl_api_internal.h"

namespace tv::gl {

#define TV_GL_DEFINE(name, upper) PFNGL##upper##PROC name = nullptr;
TV_GL_FUNCTIONS(TV_GL_DEFINE)
#undef TV_GL_DEFINE

bool Load(void* (*getProc)(const char*), const char** missing) {
// The return leaves Load itself at the first failure: earlier pointers stay set, later ones keep
// their old value.
#define TV_GL_LOAD(name, upper)                                          \
  name = reinterpret_cast<PFNGL##upper##PROC>(getProc("gl" #name));      \
  if (!name) {                                                           \
    if (missing) *missing = "gl" #name;                                  \
    return false;                                                        \
  }
  TV_GL_FUNCTIONS(TV_GL_LOAD)
#undef TV_GL_LOAD
  return true;
}

}  // namespace tv::gl
