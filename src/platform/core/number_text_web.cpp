/*
 * Defines the same four functions as the standard-library forwarder, but over the portable
 * conversions, so a build links one or the other; linking both would define each function twice.
 */
#include "platform/core/number_text.h"
#include "platform/core/number_text_internal.h"

namespace tv {

std::from_chars_result NumberFromText(const char* first, const char* last, float& value) {
  return portable::FromText(first, last, value);
}
std::from_chars_result NumberFromText(const char* first, const char* last, double& value) {
  return portable::FromText(first, last, value);
}
std::to_chars_result NumberToText(char* first, char* last, float value) { return portable::ToText(first, last, value); }
std::to_chars_result NumberToText(char* first, char* last, double value) { return portable::ToText(first, last, value); }

}  // namespace tv
