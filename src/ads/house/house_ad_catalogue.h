#pragma once
// The house-ad catalogue: the game's own promotions, read from a JSON file shipped with the game's
// assets, so what the ads say changes without code.
//
//   { "promotions": [
//       { "id": "dish-styles", "format": "interstitial",       // banner | interstitial | rewarded
//         "title": {"en": "...", "vi": "..."},                // or one plain text for both
//         "body":  {"en": "...", "vi": "..."},
//         "action": {"en": "PLAY", "vi": "CHƠI"},             // optional call to action
//         "emblem": "bowl",                                   // optional: bowl | coins | seeds | notes
//         "colours": {"background": "#20124d", "backgroundEnd": "#6a1b4d",
//                     "accent": "#f6c344", "text": "#fff8e7"},
//         "duration": 2 } ],
//     "pacing": { "firstAfterSeconds": 60, "betweenSeconds": 90,      // optional, see
//                 "afterResultSeconds": 5, "perScene": 1,             // house_ad_pacing.h
//                 "whileBoxOpen": false } }
//
// duration, in seconds: an interstitial's wait before its close button appears (0 to 5, default
// 2), a rewarded ad's countdown to its reward (1 to 30, default 5), a banner's time before the next
// banner promotion takes its place (5 to 120, default 30). Out-of-range values are clamped.
// An entry with a missing id, title or format, an unknown format or a bad colour is skipped with
// a warning naming it, and so is a pacing value that is not a number (or true/false) in its range,
// which keeps its default; the file as a whole fails only when it cannot be read or is not JSON of
// this shape.
#include <string>
#include <vector>

#include "ads/house/house_ad_pacing.h"
#include "platform/core/math.h"
#include "storage/language.h"

namespace tv {

enum class AdFormat { Banner, Interstitial, Rewarded };
const char* AdFormatName(AdFormat format);

/// A text in English and Vietnamese.
struct HouseText {
  std::string en, vi;
  const std::string& For(Language language) const {
    return language == Language::Vietnamese && !vi.empty() ? vi : en;
  }
};

struct HousePromotion {
  std::string id;
  AdFormat format = AdFormat::Interstitial;
  HouseText title, body, action;
  std::string emblem;
  Color background{0.13f, 0.07f, 0.3f, 1};
  Color backgroundEnd{0.42f, 0.1f, 0.3f, 1};
  Color accent{0.96f, 0.76f, 0.27f, 1};
  Color text{1, 0.97f, 0.9f, 1};
  float duration = 2;
};

struct HouseCatalogue {
  std::vector<HousePromotion> promotions;
  /// How often interstitials may be shown.
  HouseAdPacing pacing;
  /// Entries skipped, each naming the entry and why.
  std::vector<std::string> warnings;
  /// Why the file as a whole could not be used; empty when it could.
  std::string error;
  bool ok() const { return error.empty(); }
  /// The promotions of one format, in catalogue order.
  std::vector<const HousePromotion*> OfFormat(AdFormat format) const;
};

/// The largest catalogue file read (a larger one gives no house ads, saying why), and the longest
/// text of a promotion (a longer one skips that promotion): a card shows a few short lines.
inline constexpr size_t kMaxHouseCatalogueBytes = 1024 * 1024;
inline constexpr size_t kMaxHouseTextBytes = 1000;

/// Reads a catalogue from JSON text.
HouseCatalogue ParseHouseCatalogue(const std::string& json);
/// Reads the catalogue file at `path`.
HouseCatalogue LoadHouseCatalogue(const std::string& path);
/// "#rrggbb" or "#rrggbbaa"; false for anything else.
bool ParseHexColour(const std::string& text, Color& out);

}  // namespace tv
