#pragma once
// Numbers to and from text in the "C" locale, the way std::from_chars and std::to_chars do it:
// no leading spaces or plus sign, no hexadecimal, and the shortest text that reads back to the
// same value (fixed or scientific, whichever is shorter, fixed on a tie). The store's text and
// the script parser go through these, so every build writes and reads the same bytes.
//
// The desktop forwards to the standard library. A standard library without floating-point
// from_chars/to_chars (libc++ 13, in the WebAssembly toolchain) uses the portable version in
// number_text_portable.cpp, checked against the standard one by the unit tests.
#include <charconv>

namespace tv {

std::from_chars_result NumberFromText(const char* first, const char* last, float& value);
std::from_chars_result NumberFromText(const char* first, const char* last, double& value);
std::to_chars_result NumberToText(char* first, char* last, float value);
std::to_chars_result NumberToText(char* first, char* last, double value);

}  // namespace tv
