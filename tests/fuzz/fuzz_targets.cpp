#include "fuzz_targets.h"

#include <string>
#include <string_view>

#include "ads/house/house_ad_catalogue.h"
#include "platform/input/script.h"
#include "platform/prefs/pref_text_internal.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "table/daily_gift.h"

namespace tv::fuzz {

namespace {
std::string_view Text(const uint8_t* data, size_t size) { return {reinterpret_cast<const char*>(data), size}; }

// A broken promise of a parser is a crash here too: the fuzzer reports it with the input.
void Require(bool holds) {
  if (!holds) __builtin_trap();
}
}  // namespace

int ScriptParser(const uint8_t* data, size_t size) {
  const ScriptParseResult r = ParseScript(Text(data, size));
  Require(r.ok() || !r.error.empty());  // a refusal always says why
  return 0;
}

int AdCatalogue(const uint8_t* data, size_t size) {
  const HouseCatalogue cat = ParseHouseCatalogue(std::string(Text(data, size)));
  for (const HousePromotion& p : cat.promotions) {
    Require(!p.id.empty() && !p.title.en.empty());
    Require(p.title.en.size() <= kMaxHouseTextBytes && p.body.vi.size() <= kMaxHouseTextBytes);
  }
  Color c;
  ParseHexColour(std::string(Text(data, size)), c);
  return 0;
}

int StoreTexts(const uint8_t* data, size_t size) {
  const std::string text(Text(data, size));
  ParsePrefType(text);
  ParsePrefInt(text);
  ParsePrefFloat(text);
  if (const auto amount = MoneyRecord::ParseAmount(text)) Require(*amount >= 0 && *amount <= MoneyRecord::kCeiling);
  DailyGift::ParseDay(text);
  // The check copy: any text enciphers and deciphers without fault; table text comes back whole.
  const std::string copy = SaveLoadData::MaHoa(text);
  const std::string back = SaveLoadData::GiaiMaVigenere(copy, SaveLoadData::khoaBiMat());
  bool tableOnly = true;
  for (char c : text) tableOnly = tableOnly && SaveLoadData::IndexOf(c) >= 0;
  if (tableOnly) Require(back == text);
  return 0;
}

}  // namespace tv::fuzz
