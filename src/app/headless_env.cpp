#include "app/headless_env.h"

#include <cstdlib>
#include <filesystem>

namespace tv {

namespace {
bool HasDisplay() {
#if !defined(__linux__) || defined(__ANDROID__)
  return true;
#endif
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

bool HasSoundCard() {
#if defined(__linux__) && !defined(__ANDROID__)
  std::error_code ec;
  // An unreadable or absent folder sets ec and gives no entries, hence no card; pcmC0D0p counts,
  // controlC0 does not.
  for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", ec))
    if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
  return false;
#else
  return true;
#endif
}
}  // namespace

void PrepareHeadlessEnvironment(bool headless) {
  if (headless || !HasDisplay()) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (headless || !HasSoundCard()) setenv("SDL_AUDIODRIVER", "dummy", 0);
}

}  // namespace tv
