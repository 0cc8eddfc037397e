// The yardstick for the game's start: the least a program of ours can do to show a frame. SDL
// video, a GL 3.3 core window (GL ES 3.0 when that fails), one cleared frame presented, then it
// writes "first frame shown" to stderr (the line the game writes with --trace) and quits. The
// start-up benchmark times both from launch to that line.
//
// Run: tarvona_bare_window [--keep | --present]
//   --keep     leaves the window up until it is closed
//   --present  also presents a cleared frame at every refresh (vertical sync on) until it is
//              closed or killed: the floor of what showing a window costs, for the idle benchmark
#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace {

using GlClearColor = void (*)(float, float, float, float);
using GlClear = void (*)(unsigned);
using GlFinish = void (*)();
constexpr unsigned kColorBufferBit = 0x00004000;

SDL_GLContext MakeContext(SDL_Window*& window) {
  const struct {
    int profile, major, minor;
  } attempts[] = {{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3}, {SDL_GL_CONTEXT_PROFILE_ES, 3, 0}};
  for (const auto& a : attempts) {
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    window = SDL_CreateWindow("bare window", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 800, 480,
                              SDL_WINDOW_OPENGL);
    if (!window) continue;
    if (SDL_GLContext c = SDL_GL_CreateContext(window)) return c;
    SDL_DestroyWindow(window);
    window = nullptr;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const bool present = argc > 1 && std::strcmp(argv[1], "--present") == 0;
  const bool keep = present || (argc > 1 && std::strcmp(argv[1], "--keep") == 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "bare window: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_GLContext context = MakeContext(window);
  if (!context) {
    std::fprintf(stderr, "bare window: no GL context: %s\n", SDL_GetError());
    return 1;
  }
  auto clearColor = reinterpret_cast<GlClearColor>(SDL_GL_GetProcAddress("glClearColor"));
  auto clear = reinterpret_cast<GlClear>(SDL_GL_GetProcAddress("glClear"));
  auto finish = reinterpret_cast<GlFinish>(SDL_GL_GetProcAddress("glFinish"));
  clearColor(0.1f, 0.3f, 0.2f, 1.0f);
  clear(kColorBufferBit);
  SDL_GL_SwapWindow(window);
  finish();
  std::fprintf(stderr, "first frame shown\n");
  std::fflush(stderr);
  if (present) SDL_GL_SetSwapInterval(1);
  while (present) {
    SDL_Event ev;
    bool quit = false;
    while (SDL_PollEvent(&ev)) quit = quit || ev.type == SDL_QUIT;
    if (quit) break;
    clear(kColorBufferBit);
    SDL_GL_SwapWindow(window);
  }
  while (keep && !present) {
    SDL_Event ev;
    if (SDL_WaitEvent(&ev) && ev.type == SDL_QUIT) break;
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
