/*
 * Forwards float and double conversions straight to the standard library, whose result passes back
 * unchanged: on a parse error value keeps its old content, and written text gets no terminator.
 */
#include "platform/core/number_text.h"

namespace tv {

std::from_chars_result NumberFromText(const char* first, const char* last, float& value) {
  return std::from_chars(first, last, value);
}
std::from_chars_result NumberFromText(const char* first, const char* last, double& value) {
  return std::from_chars(first, last, value);
}
std::to_chars_result NumberToText(char* first, char* last, float value) { return std::to_chars(first, last, value); }
std::to_chars_result NumberToText(char* first, char* last, double value) { return std::to_chars(first, last, value); }

}  // namespace tv
