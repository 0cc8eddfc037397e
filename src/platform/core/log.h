#pragma once
// Log with levels, to stderr, and trace lines (one per observable event) when tracing is on.
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

namespace tv {

enum class LogLevel { Trace, Info, Warning, Error };

class Log {
 public:
  /// Trace lines are written only when tracing is on (--trace).
  static void SetTracing(bool on);
  static bool Tracing();
  /// Messages below this level are dropped (trace lines are governed by SetTracing alone).
  static void SetLevel(LogLevel level);
  /// Extra sink that receives every line written (tests use it to watch the log).
  static void SetSink(std::function<void(LogLevel, std::string_view)> sink);

  static void Write(LogLevel level, std::string_view message);
  static void Trace(std::string_view message) { Write(LogLevel::Trace, message); }
  static void Info(std::string_view message) { Write(LogLevel::Info, message); }
  static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
  static void Error(std::string_view message) { Write(LogLevel::Error, message); }
};

}  // namespace tv
