/*
 * Logs a failed check, then aborts where kAssertsStop is set; the log line comes first so that the
 * reason is written before the program ends.
 */
#include "platform/core/assert.h"

#include <cstdlib>
#include <string>

#include "platform/core/log.h"

namespace tv {

void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
  std::string_view where(file);
  // Keeps only the file name: "core/engine.cpp" becomes "engine.cpp".
  if (const size_t slash = where.find_last_of('/'); slash != std::string_view::npos) where.remove_prefix(slash + 1);
  Log::Error("assertion failed: " + std::string(message) + " (" + std::string(condition) + ") at " +
             std::string(where) + ":" + std::to_string(line));
  if constexpr (kAssertsStop) std::abort();
}

}  // namespace tv
