#pragma once
// Expecting a TV_ASSERT: in a debug build the misuse stops the program (a death test); in a
// release build it writes "assertion failed: ..." to the log at error level and carries on, which
// the test reads through the log's sink. Either way the test fails when the check stays silent.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/core/assert.h"
#include "platform/core/log.h"

namespace tv::testing {

/// `text` as a regular expression that matches it literally.
inline std::string LiteralPattern(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
    out += c;
  }
  return out;
}

/// Runs `misuse` expecting one failed check whose message contains `words` (plain text).
template <class Misuse>
void ExpectAssert(Misuse&& misuse, const std::string& words) {
  if constexpr (kAssertsStop) {
    EXPECT_DEATH(misuse(), "assertion failed: .*" + LiteralPattern(words));
  } else {
    std::string failures;
    Log::SetSink([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error && line.starts_with("assertion failed: ")) failures += std::string(line) + "\n";
    });
    misuse();
    Log::SetSink(nullptr);
    EXPECT_NE(failures.find(words), std::string::npos) << "no failed check naming \"" << words << "\"; got:\n"
                                                       << failures;
  }
}

}  // namespace tv::testing
