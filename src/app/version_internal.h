#pragma once
// The program's version, as --version prints it.

namespace tv {
inline constexpr const char* kTarvonaVersion = "0.1.0";
}
