/*
 * Turns catalogue JSON into checked promotions and pacing rules. LoadHouseCatalogue reads a
 * bounded amount of the file and passes the text to ParseHouseCatalogue, which runs ParsePromotion
 * on each entry and then ParsePacing on the optional rules. Problems are returned as text: one
 * that spoils the whole catalogue goes into error, while a bad entry or pacing value adds a
 * warning and the rest is still used. The JSON is read through const references, so a key has to
 * be known to exist before it is indexed.
 */
#include "ads/house/house_ad_catalogue.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace tv {

namespace {

using nlohmann::json;

struct FormatLimits {
  float min, max, def;
};

FormatLimits Limits(AdFormat f) {
  switch (f) {
    case AdFormat::Banner: return {5, 120, 30};
    case AdFormat::Interstitial: return {0, 5, 2};
    case AdFormat::Rewarded: return {1, 30, 5};
  }
  return {0, 5, 2};
}

bool ParseFormat(const std::string& s, AdFormat& out) {
  if (s == "banner") out = AdFormat::Banner;
  else if (s == "interstitial") out = AdFormat::Interstitial;
  else if (s == "rewarded") out = AdFormat::Rewarded;
  else return false;
  return true;
}

/// A plain text for both languages, or {"en": ..., "vi": ...}; false when neither shape.
bool ParseText(const json& j, HouseText& out) {
  if (j.is_string()) {
    out.en = out.vi = j.get<std::string>();
    return true;
  }
  if (!j.is_object()) return false;
  // Indexing a const json object with a missing key is undefined, so contains has to be asked
  // first, here and in the checks below.
  if (j.contains("en") && j["en"].is_string()) out.en = j["en"].get<std::string>();
  if (j.contains("vi") && j["vi"].is_string()) out.vi = j["vi"].get<std::string>();
  // Only English is filled in from the other language; an empty vi is handled by HouseText::For,
  // which falls back to en. An object with neither text fails.
  if (out.en.empty()) out.en = out.vi;
  return !out.en.empty();
}

/// Why a text cannot go on a card (too long to lay out), or "".
std::string TooLong(const char* field, const HouseText& t) {
  // Counts bytes, not letters: accented Vietnamese letters take two or three each in UTF-8, so
  // fewer of them fit. Exactly the limit still passes.
  if (t.en.size() <= kMaxHouseTextBytes && t.vi.size() <= kMaxHouseTextBytes) return "";
  return std::string(field) + " longer than " + std::to_string(kMaxHouseTextBytes) + " bytes";
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

/// Reads one promotion; an empty answer means it was taken, otherwise why it was skipped.
std::string ParsePromotion(const json& j, HousePromotion& p) {
  if (!j.is_object()) return "not an object";
  if (!j.contains("id") || !j["id"].is_string() || j["id"].get<std::string>().empty()) return "no id";
  // Stored before the other checks so that the caller's warning can name an entry refused later
  // on. On failure p is left partly filled and the caller drops it.
  p.id = j["id"].get<std::string>();
  if (!j.contains("format") || !j["format"].is_string()) return "no format";
  if (!ParseFormat(j["format"].get<std::string>(), p.format))
    return "unknown format \"" + j["format"].get<std::string>() + "\" (banner, interstitial or rewarded)";
  if (!j.contains("title") || !ParseText(j["title"], p.title)) return "no title";
  // Optional, but a value that is present must be usable: an empty object here skips the whole
  // promotion.
  if (j.contains("body") && !ParseText(j["body"], p.body)) return "body is neither a text nor {en, vi}";
  if (j.contains("action") && !ParseText(j["action"], p.action)) return "action is neither a text nor {en, vi}";
  for (const auto& [field, text] : {std::pair<const char*, const HouseText*>{"title", &p.title},
                                    {"body", &p.body}, {"action", &p.action}})
    if (std::string why = TooLong(field, *text); !why.empty()) return why;
  if (j.contains("emblem")) {
    if (!j["emblem"].is_string()) return "emblem is not a text";
    p.emblem = j["emblem"].get<std::string>();
  }
  if (j.contains("colours")) {
    const json& c = j["colours"];
    if (!c.is_object()) return "colours is not an object";
    // Points at the promotion's own colours, so each good value is written in place and an absent
    // one keeps its default.
    const std::pair<const char*, Color*> fields[] = {
        {"background", &p.background}, {"backgroundEnd", &p.backgroundEnd}, {"accent", &p.accent}, {"text", &p.text}};
    bool endGiven = false;
    for (auto [name, colour] : fields) {
      if (!c.contains(name)) continue;
      if (!c[name].is_string() || !ParseHexColour(c[name].get<std::string>(), *colour))
        return std::string("colour ") + name + " is not #rrggbb or #rrggbbaa";
      endGiven = endGiven || std::string(name) == "backgroundEnd";
    }
    // A background given alone makes a plain face; otherwise it would run into the default end
    // colour, which was chosen for another background.
    if (!endGiven && c.contains("background")) p.backgroundEnd = p.background;
  }
  // The limits depend on the format, so this has to follow its parsing. A banner asking for 2
  // seconds gets 5, a rewarded ad asking for 100 gets 30.
  const FormatLimits lim = Limits(p.format);
  p.duration = lim.def;
  if (j.contains("duration")) {
    if (!j["duration"].is_number()) return "duration is not a number of seconds";
    p.duration = std::clamp(j["duration"].get<float>(), lim.min, lim.max);
  }
  return "";
}

/// Reads the optional pacing rules; each value that cannot be used keeps its default, with a warning.
void ParsePacing(const json& j, HouseAdPacing& out, std::vector<std::string>& warnings) {
  if (!j.is_object()) {
    warnings.push_back("pacing skipped: not an object");
    return;
  }
  auto number = [&](const char* name, float lo, float hi, float& value) {
    if (!j.contains(name)) return;
    // Compared as double, before narrowing to float. Unlike a promotion's duration, a value out of
    // range is refused, not clamped: betweenSeconds 3601 leaves the default and adds a warning.
    if (!j[name].is_number() || j[name].get<double>() < lo || j[name].get<double>() > hi) {
      warnings.push_back(std::string("pacing ") + name + " skipped: not a number from " + std::to_string(int(lo)) +
                         " to " + std::to_string(int(hi)));
      return;
    }
    value = j[name].get<float>();
  };
  number("firstAfterSeconds", 0, 3600, out.firstAfterSeconds);
  number("betweenSeconds", 0, 3600, out.betweenSeconds);
  number("afterResultSeconds", 0, 600, out.afterResultSeconds);
  float perScene = static_cast<float>(out.perScene);
  number("perScene", 1, 100, perScene);
  // The count passes through a float to share the check above, and a fraction is cut off: 2.7
  // becomes 2.
  out.perScene = static_cast<int>(perScene);
  if (j.contains("whileBoxOpen")) {
    if (j["whileBoxOpen"].is_boolean()) out.whileBoxOpen = j["whileBoxOpen"].get<bool>();
    else warnings.push_back("pacing whileBoxOpen skipped: not true or false");
  }
}

}  // namespace

const char* AdFormatName(AdFormat format) {
  switch (format) {
    case AdFormat::Banner: return "banner";
    case AdFormat::Interstitial: return "interstitial";
    case AdFormat::Rewarded: return "rewarded";
  }
  return "?";
}

// out is written only after every digit has been read, so a refused text leaves the caller's
// colour alone.
bool ParseHexColour(const std::string& text, Color& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  float v[4] = {0, 0, 0, 1};
  // i steps over digit pairs, which start one place later because of the '#'. In "#20124d" the
  // pairs 20, 12 and 4d are 32, 18 and 77, giving about 0.13, 0.07 and 0.30; alpha stays 1 unless
  // a fourth pair is given.
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) return false;
    v[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = Color(v[0], v[1], v[2], v[3]);
  return true;
}

// The pointers lead into promotions, so they hold only while this catalogue lives and its list is
// not changed.
std::vector<const HousePromotion*> HouseCatalogue::OfFormat(AdFormat format) const {
  std::vector<const HousePromotion*> out;
  for (const HousePromotion& p : promotions)
    if (p.format == format) out.push_back(&p);
  return out;
}

HouseCatalogue ParseHouseCatalogue(const std::string& text) {
  HouseCatalogue cat;
  // The false turns exceptions off: broken JSON comes back as a discarded value, tested next.
  const json j = json::parse(text, nullptr, false);
  if (j.is_discarded()) {
    cat.error = "not valid JSON";
    return cat;
  }
  if (!j.is_object() || !j.contains("promotions") || !j["promotions"].is_array()) {
    cat.error = "no \"promotions\" list";
    return cat;
  }
  for (size_t i = 0; i < j["promotions"].size(); ++i) {
    HousePromotion p;
    const std::string why = ParsePromotion(j["promotions"][i], p);
    if (!why.empty()) {
      // Counts from 1, and adds the id if the entry got far enough to have one.
      cat.warnings.push_back("promotion " + std::to_string(i + 1) + (p.id.empty() ? "" : " \"" + p.id + "\"") +
                             " skipped: " + why);
      continue;
    }
    cat.promotions.push_back(std::move(p));
  }
  // Reached only with a usable promotions list; without this key the default pacing stands.
  if (j.contains("pacing")) ParsePacing(j["pacing"], cat.pacing, cat.warnings);
  return cat;
}

HouseCatalogue LoadHouseCatalogue(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    HouseCatalogue cat;
    cat.error = "cannot read " + path;
    return cat;
  }
  // Read piece by piece, never more than the limit and a byte: a device that never ends
  // (/dev/zero) or a huge file stops here instead of growing until the system ends the game.
  std::string text;
  char piece[65536];
  // The last, short read marks the stream as failed although it delivered bytes, so the loop tests
  // gcount and not the stream. A 1000-byte file gives one piece of 1000, then 0 ends the loop.
  while (text.size() <= kMaxHouseCatalogueBytes && in.read(piece, sizeof piece).gcount() > 0)
    text.append(piece, static_cast<size_t>(in.gcount()));
  if (text.size() > kMaxHouseCatalogueBytes) {
    HouseCatalogue cat;
    cat.error = path + ": larger than " + std::to_string(kMaxHouseCatalogueBytes / 1024) +
                " KB, the most a catalogue may hold; no house ads from it";
    return cat;
  }
  HouseCatalogue cat = ParseHouseCatalogue(text);
  // The parser knows only the text, so the path is put in front here.
  if (!cat.ok()) cat.error = path + ": " + cat.error;
  return cat;
}

}  // namespace tv
