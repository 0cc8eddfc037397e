#pragma once
// Parsers of outside text, each as one fuzz target: any bytes in, never a crash, a hang or a
// sanitizer report out. The same targets run under libFuzzer (fuzz_main.cpp, with clang) and
// under the built-in random-input driver of the test suite (random_inputs_test.cpp).
#include <cstddef>
#include <cstdint>

namespace tv::fuzz {

/// The --script parser: every line parsed or refused, naming the line.
int ScriptParser(const uint8_t* data, size_t size);
/// The house-ad catalogue: JSON read with every promotion taken or skipped with a reason.
int AdCatalogue(const uint8_t* data, size_t size);
/// The store's text parsers: stored numbers, types, amounts, days, and the check-copy cipher.
int StoreTexts(const uint8_t* data, size_t size);

}  // namespace tv::fuzz
