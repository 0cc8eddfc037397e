#include "platform/core/number_text_internal.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace tv::portable {

namespace {

template <class T>
T ReadBack(const char* text, char** end) {
  if constexpr (sizeof(T) == sizeof(float)) {
    return std::strtof(text, end);
  } else {
    return std::strtod(text, end);
  }
}

template <class T>
std::from_chars_result From(const char* first, const char* last, T& value) {
  const std::string text(first, last);  // strtod wants a terminated string
  size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  if (at >= text.size()) return {first, std::errc::invalid_argument};
  const char c = text[at];
  const bool digit = (c >= '0' && c <= '9') || c == '.';
  const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';  // inf, infinity, nan
  if (!digit && !word) return {first, std::errc::invalid_argument};  // spaces, '+', anything else
  if (c == '0' && at + 1 < text.size() && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
    // No hexadecimal here: the number is the "0" before the x.
    value = at ? -T(0) : T(0);
    return {first + at + 1, std::errc()};
  }
  errno = 0;
  char* end = nullptr;
  const T read = ReadBack<T>(text.c_str(), &end);
  const size_t used = static_cast<size_t>(end - text.c_str());
  if (used == 0) return {first, std::errc::invalid_argument};
  // Too large or too small to hold at all; a value that only loses precision (subnormal) is kept.
  if (errno == ERANGE && (std::isinf(read) || read == 0)) return {first + used, std::errc::result_out_of_range};
  value = read;
  return {first + used, std::errc()};
}

template <class T>
bool ReadsBackAs(const char* text, T value) {
  return ReadBack<T>(text, nullptr) == value;
}

template <class T>
std::to_chars_result To(char* first, char* last, T value) {
  std::string out;
  if (std::isnan(value)) {
    out = std::signbit(value) ? "-nan" : "nan";
  } else if (std::isinf(value)) {
    out = value < 0 ? "-inf" : "inf";
  } else if (value == 0) {
    out = std::signbit(value) ? "-0" : "0";
  } else {
    // The fewest significant digits that read back as the same value, in scientific form
    // ("1.5e-07": printf's %e already writes the exponent as to_chars does).
    constexpr int kMaxDigits = sizeof(T) == sizeof(float) ? 9 : 17;
    char sci[64];
    for (int digits = 1; digits <= kMaxDigits; ++digits) {
      std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
      if (ReadsBackAs(sci, value)) break;
    }
    out = sci;
    // The fixed form with the fewest decimals that reads back (a whole number is written exactly),
    // when it is not longer than the scientific one.
    char fixed[400];
    for (int decimals = 0;; ++decimals) {
      const int n = std::snprintf(fixed, sizeof fixed, "%.*f", decimals, static_cast<double>(value));
      if (n < 0 || static_cast<size_t>(n) >= sizeof fixed || static_cast<size_t>(n) > out.size()) break;
      if (ReadsBackAs(fixed, value)) {
        out = fixed;
        break;
      }
    }
  }
  if (out.size() > static_cast<size_t>(last - first)) return {last, std::errc::value_too_large};
  std::memcpy(first, out.data(), out.size());
  return {first + out.size(), std::errc()};
}

}  // namespace

std::from_chars_result FromText(const char* first, const char* last, float& value) { return From(first, last, value); }
std::from_chars_result FromText(const char* first, const char* last, double& value) { return From(first, last, value); }
std::to_chars_result ToText(char* first, char* last, float value) { return To(first, last, value); }
std::to_chars_result ToText(char* first, char* last, double value) { return To(first, last, value); }

}  // namespace tv::portable
