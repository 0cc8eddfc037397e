#pragma once
// Which addresses the game may hand to the browser or fetch: absolute http or https addresses
// with a host, and nothing with spaces or control characters in it.
#include <string>

namespace tv {

/// True for "http://host..." and "https://host..." (scheme in any case), false for anything else
/// ("javascript:...", "file:///...", "intent:...", a bare path, an empty text).
bool IsWebAddress(const std::string& address);

}  // namespace tv
