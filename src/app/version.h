/*
 * Holds the program's version text as one constant for its includers.
 */
#pragma once

namespace tv {
inline constexpr const char* kTarvonaVersion = "0.1.0";
}
