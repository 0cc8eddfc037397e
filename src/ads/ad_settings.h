#pragma once
// The advertising settings a player or tester can set (README, "Settings"):
//   TARVONA_ADS               house (default) | none | fail-load | fail-show
//   TARVONA_AD_LOAD_SECONDS   how long a house ad takes to load, 0 to 10 (default 0.8)
//   TARVONA_AD_CATALOGUE      the promotions file (default: house_ads.json shipped with the game)
//   TARVONA_AD_PACING         on (default: interstitials paced as the promotions file says) | off
// A value that cannot be used is reported in the log and the default is kept.
#include <string>

#include "ads/house/house_ad_network.h"

namespace tv {

/// The house-ad settings from these three texts (nullptr: not set); `defaultCatalogue` is used
/// when no catalogue is named.
HouseAdSettings HouseAdSettingsFrom(const char* provider, const char* loadSeconds, const char* catalogue,
                                    const std::string& defaultCatalogue);
/// "on" (or unset, or empty) or "off"; anything else is reported and counts as on.
bool AdPacingFrom(const char* text);
/// The same from the process environment.
HouseAdSettings HouseAdSettingsFromEnvironment(const std::string& defaultCatalogue);

}  // namespace tv
