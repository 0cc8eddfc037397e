#pragma once
// Text forms shared by the store backends and the prefs tool: type names as the store file writes
// them, and number texts that read back exactly.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/prefs/pref_store.h"

namespace tv {

/// "string", "int" or "float".
const char* PrefTypeName(PrefType type);
std::optional<PrefType> ParsePrefType(std::string_view name);

/// Shortest decimal text that reads back as the same float ("nan", "inf", "-inf" when not finite).
std::string FormatPrefFloat(float value);
std::string FormatPrefInt(int32_t value);

/// Whole-text parses: leading or trailing junk, an empty text or an out-of-range number fail.
std::optional<int32_t> ParsePrefInt(std::string_view text);
std::optional<float> ParsePrefFloat(std::string_view text);

}  // namespace tv
