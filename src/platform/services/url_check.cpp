/*
 * Judges an address by its characters and its first few letters, without parsing the rest.
 */
#include "platform/services/url_check_internal.h"

#include <cctype>

namespace tv {

bool IsWebAddress(const std::string& address) {
  for (unsigned char c : address)
    if (c <= 0x20 || c == 0x7f) return false;
  std::string lower;
  for (size_t i = 0; i < address.size() && i < 8; ++i)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(address[i])));
  size_t rest = 0;
  if (lower.rfind("http://", 0) == 0) rest = 7;
  else if (lower.rfind("https://", 0) == 0) rest = 8;
  else return false;
  // A host must follow the scheme.
  return address.size() > rest && address[rest] != '/' && address[rest] != '?' && address[rest] != '#';
}

}  // namespace tv
