// One libFuzzer program per target (built with clang and TARVONA_FUZZ=ON): TARVONA_FUZZ_TARGET
// names the target at compile time.
#include <cstddef>
#include <cstdint>

#include "fuzz_targets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return tv::fuzz::TARVONA_FUZZ_TARGET(data, size); }
