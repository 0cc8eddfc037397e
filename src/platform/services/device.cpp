/*
 * Reads the system's region from SDL and passes the wanted screen orientation to it. Apply runs
 * from both BeginFrame and AfterUpdate and compares the engine's current choice with the last one
 * handed on, so calls without a change end early.
 */
#include "platform/services/device.h"

#include <SDL.h>

#include <cctype>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

std::string SystemRegion() {
  std::string region;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list runs in order of preference and ends at an entry with a null language. Entries
    // without a country are passed over: "en" followed by "de_DE" gives "DE".
    for (SDL_Locale* l = locales; l->language; ++l)
      if (l->country && l->country[0]) {
        region = l->country;
        break;
      }
    SDL_free(locales);
  }
  // toupper is undefined for negative values other than EOF, hence the cast to unsigned char.
  for (char& c : region) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return region;
}

const char* ToString(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
  }
  return "LandscapeLeft";
}

namespace {
// The orientations SDL may turn a phone's window to (names from SDL's hint).
const char* HintValue(ScreenOrientation o) {
  switch (o) {
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    // SDL's hint takes a space-separated list, so free rotation names all four.
    case ScreenOrientation::AutoRotation: return "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown";
  }
  return "LandscapeLeft";
}
}  // namespace

void OrientationHint::Apply(Engine& engine) {
  const ScreenOrientation now = engine.screen().orientation;
  // Without applied_, a first request for LandscapeLeft would equal last_'s starting value and
  // never reach SDL.
  if (applied_ && now == last_) return;
  applied_ = true;
  last_ = now;
  SDL_SetHint(SDL_HINT_ORIENTATIONS, HintValue(now));
  Log::Trace(std::string("screen orientation ") + ToString(now));
}

}  // namespace tv
