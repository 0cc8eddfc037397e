#pragma once
// Loud wiring checks. TV_ASSERT(condition, message) names a programmer's mistake: a scene field the
// builder forgot, an object destroyed twice, a scene name nobody registered. A failed check writes
// "assertion failed: <message> (<condition>) at <file>:<line>" to the log at error level; a debug
// build (NDEBUG not defined) then stops the program on the spot, a release build carries on.
// The macro is an expression worth the condition, so a caller can assert and then return safely:
//
//   if (!TV_ASSERT(obj != nullptr, "Destroy of no object")) return;
#include <string_view>

namespace tv {

/// True when a failed check stops the program (debug builds); false when it only logs.
#ifdef NDEBUG
inline constexpr bool kAssertsStop = false;
#else
inline constexpr bool kAssertsStop = true;
#endif

/// Logs the failed check; stops the program when kAssertsStop. Call it through TV_ASSERT.
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line);

}  // namespace tv

#define TV_ASSERT(condition, message) \
  (static_cast<bool>(condition) || (::tv::AssertFailed(#condition, (message), __FILE__, __LINE__), false))
