#pragma once
// UTF-8 to code points and back. Bytes that do not form valid UTF-8 are read as Latin-1 characters
// (one code point per byte), so text saved in an 8-bit legacy encoding still comes through whole.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tv {

std::vector<char32_t> DecodeUtf8(std::string_view text);
void AppendUtf8(std::string& out, char32_t cp);
std::string EncodeUtf8(const std::vector<char32_t>& cps);

}  // namespace tv
