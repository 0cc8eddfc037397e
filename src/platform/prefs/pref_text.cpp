/*
 * Converts preference types and numbers to text and back. Parsing is strict: the number must use
 * up the whole text, and a failure comes back as nullopt, never as a zero that could pass for a
 * value.
 */
#include "platform/prefs/pref_text_internal.h"
#include "platform/core/number_text.h"

#include <charconv>
#include <cmath>

namespace tv {

namespace {

// from_chars takes no plus sign: one leading plus is dropped, but a second sign after it ("+-5",
// "++5") makes the text no number.
bool StripPlus(std::string_view& text) {
  if (text.empty() || text.front() != '+') return true;
  text.remove_prefix(1);
  // "+5" goes on as "5". A lone "+" leaves an empty text and passes here; the empty test in the
  // parsers refuses it.
  return text.empty() || (text.front() != '+' && text.front() != '-');
}

}  // namespace

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::String: return "string";
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
  }
  // Reached only by a value outside the enum.
  return "string";
}

std::optional<PrefType> ParsePrefType(std::string_view name) {
  if (name == "string") return PrefType::String;
  if (name == "int") return PrefType::Int;
  if (name == "float") return PrefType::Float;
  return std::nullopt;
}

std::string FormatPrefFloat(float value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
  char buf[64];
  const auto r = NumberToText(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string FormatPrefInt(int32_t value) { return std::to_string(value); }

std::optional<int32_t> ParsePrefInt(std::string_view text) {
  if (!StripPlus(text)) return std::nullopt;
  int32_t v = 0;
  const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars stops at the first character that does not fit, so "12x" yields 12 with ptr at the
  // x, and the end test refuses it. "2147483648" is one past the range and fails through ec.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<float> ParsePrefFloat(std::string_view text) {
  if (!StripPlus(text)) return std::nullopt;
  float v = 0;
  const auto r = NumberFromText(text.data(), text.data() + text.size(), v);
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
  return v;
}

}  // namespace tv
