#pragma once
// The portable number text (strtof/strtod and snprintf), built on every target so the tests can
// hold it against the standard library's where that has one.
#include <charconv>

namespace tv::portable {

std::from_chars_result FromText(const char* first, const char* last, float& value);
std::from_chars_result FromText(const char* first, const char* last, double& value);
std::to_chars_result ToText(char* first, char* last, float value);
std::to_chars_result ToText(char* first, char* last, double value);

}  // namespace tv::portable
