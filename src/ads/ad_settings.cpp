/*
 * Builds HouseAdSettings from the process environment. HouseAdSettingsFromEnvironment fetches the
 * variables and hands their text to two parsers that never touch the environment themselves, so
 * they can be called with any strings.
 */
#include "ads/ad_settings.h"

#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace tv {

HouseAdSettings HouseAdSettingsFrom(const char* provider, const char* loadSeconds, const char* catalogue,
                                    const std::string& defaultCatalogue) {
  HouseAdSettings s;
  if (provider && !ParseHouseAdMode(provider, s.mode))
    Log::Warning(std::string("TARVONA_ADS=") + provider +
                 " is not one of house, none, fail-load, fail-show: house ads are used");
  if (loadSeconds && *loadSeconds) {
    char* end = nullptr;
    const double v = std::strtod(loadSeconds, &end);
    // The whole text must be a number: "1.5" passes, "1.5s" stops short of the terminator and is
    // refused. NaN fails both range comparisons.
    if (end && *end == '\0' && v >= 0 && v <= 10)
      s.loadSeconds = static_cast<float>(v);
    else
      Log::Warning(std::string("TARVONA_AD_LOAD_SECONDS=") + loadSeconds + " is not a number of seconds from 0 to 10: " +
                   std::to_string(s.loadSeconds) + " s is used");
  }
  // An empty text counts as not set.
  s.cataloguePath = catalogue && *catalogue ? std::string(catalogue) : defaultCatalogue;
  return s;
}

bool AdPacingFrom(const char* text) {
  // The match is exact and case-sensitive, so "ON" draws the warning below yet still returns true.
  if (!text || !*text || std::string(text) == "on") return true;
  if (std::string(text) == "off") return false;
  Log::Warning(std::string("TARVONA_AD_PACING=") + text + " is not on or off: interstitials are paced");
  return true;
}

HouseAdSettings HouseAdSettingsFromEnvironment(const std::string& defaultCatalogue) {
  HouseAdSettings s = HouseAdSettingsFrom(std::getenv("TARVONA_ADS"), std::getenv("TARVONA_AD_LOAD_SECONDS"),
                                          std::getenv("TARVONA_AD_CATALOGUE"), defaultCatalogue);
  s.pacing = AdPacingFrom(std::getenv("TARVONA_AD_PACING"));
  return s;
}

}  // namespace tv
