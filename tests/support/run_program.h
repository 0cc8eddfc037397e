#pragma once
// Runs a program of ours through the shell and collects what it prints, for tests that try the
// binary from the outside; and fresh temporary folders for their data.
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

#include "test_dirs.h"

namespace tv::testing {

struct Outcome {
  int code = -1;    // the exit code, -1 when the program did not exit by itself
  std::string out;  // what the command printed on its standard output
};

/// Runs `command` (already shell-quoted where needed) and reads its standard output whole.
inline Outcome RunCommand(const std::string& command) {
  Outcome r;
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return r;
  std::array<char, 4096> buf{};
  for (size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
  const int status = ::pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

#ifdef TARVONA_EXE
/// Runs the game's program with `args` (shell words, already quoted); its standard error is dropped,
/// or with `withStderr` read with its output. The one way the tests start the program.
inline Outcome Tarvona(const std::string& args, bool withStderr = false) {
  return RunCommand(std::string(TARVONA_EXE) + " " + args + (withStderr ? " 2>&1" : " 2>/dev/null"));
}
#endif

/// An empty folder of its own under the temporary folder, removed when the test program ends.
inline std::filesystem::path FreshTempDir(const std::string& prefix, const std::string& name) {
  return MakeTestDir(prefix + "-" + name);
}

}  // namespace tv::testing
