/*
 * Filters messages through process-wide settings and prints the rest to stderr; a sink, if set,
 * gets each message before that filter.
 */
#include "platform/core/log.h"

namespace tv {

namespace {
bool g_tracing = false;
LogLevel g_level = LogLevel::Info;
std::function<void(LogLevel, std::string_view)> g_sink;

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Trace: return "trace";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}
}  // namespace

void Log::SetTracing(bool on) { g_tracing = on; }
bool Log::Tracing() { return g_tracing; }
void Log::SetLevel(LogLevel level) { g_level = level; }
void Log::SetSink(std::function<void(LogLevel, std::string_view)> sink) { g_sink = std::move(sink); }

void Log::Write(LogLevel level, std::string_view message) {
  if (g_sink) g_sink(level, message);
  // Trace ignores g_level. With g_level at Warning, Info is dropped (1 < 2) and Error passes.
  if (level == LogLevel::Trace ? !g_tracing : level < g_level) return;
  // A string_view need not end in a null, so the precision bounds the read.
  std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

}  // namespace tv
