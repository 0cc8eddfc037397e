// A display for benchmarks, loaded into a program with LD_PRELOAD: SDL_GL_SwapWindow returns at
// the next tick of a 60 Hz clock, as a swap does on a display with vertical sync, whatever the
// driver under it does (Xvfb and the offscreen driver present at once). TARVONA_BENCH_VSYNC picks
// the display:
//   60    (the default) the swap interval can be set, and a swap with interval 1 waits for the tick
//   none  setting an interval of 1 or more fails, as on a display without vertical sync, and a
//         swap returns at once
#include <SDL.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdlib>
#include <cstring>

namespace {

bool NoVsync() {
  const char* v = std::getenv("TARVONA_BENCH_VSYNC");
  return v && std::strcmp(v, "none") == 0;
}

int g_interval = 0;

void WaitForTick() {
  constexpr long kPeriod = 1000000000L / 60;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ns = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  const long long next = (ns / kPeriod + 1) * kPeriod;
  const timespec at{static_cast<time_t>(next / 1000000000LL), static_cast<long>(next % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
  }
}

}  // namespace

extern "C" int SDL_GL_SetSwapInterval(int interval) {
  if (interval != 0 && NoVsync()) return SDL_SetError("no vertical sync on this display");
  using Fn = int (*)(int);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GL_SetSwapInterval"));
  if (real) real(0);  // the tick below stands in for the driver's wait
  g_interval = interval;
  return 0;
}

extern "C" void SDL_GL_SwapWindow(SDL_Window* window) {
  using Fn = void (*)(SDL_Window*);
  static Fn real = reinterpret_cast<Fn>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  if (real) real(window);
  if (g_interval != 0 && !NoVsync()) WaitForTick();
}
