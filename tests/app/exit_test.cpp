// The tarvona program ended at random moments of its first seconds, in every way a run ends: its
// own frame count (with a screenshot, so the table's pictures are being made on workers), SIGINT
// (Ctrl+C) and SIGTERM. Every run must end by itself with its exit code: no crash at exit, and
// under the sanitizers no report. TARVONA_EXITS sets how many runs (the full run, label "full",
// makes 200; run it in the sanitizer build too).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "support/test_dirs.h"

namespace {

namespace fs = std::filesystem;

struct Ending {
  int code = -1;      // exit code, or -1
  int signal = 0;     // the signal that killed it, or 0
  std::string tail;   // the end of what it wrote on stderr
};

/// Runs tarvona with `args`; with `sig`, sends it after `afterMs` and lets the run end itself.
Ending RunTarvona(const std::vector<std::string>& args, int sig, int afterMs, const fs::path& errFile) {
  const pid_t child = fork();
  if (child < 0) return {};
  if (child == 0) {
    std::vector<char*> argv{const_cast<char*>(TARVONA_EXE)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (!freopen(errFile.c_str(), "w", stderr) || !freopen("/dev/null", "w", stdout)) _exit(126);
    execv(TARVONA_EXE, argv.data());
    _exit(127);
  }
  if (sig) {
    std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
    kill(child, sig);
  }
  int status = 0;
  // A run that hangs at exit is a failure too: it is ended after a generous while.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (waitpid(child, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > giveUp) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      return {-1, SIGKILL, "hung at exit"};
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Ending e;
  if (WIFEXITED(status)) e.code = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  std::error_code ec;
  if (fs::exists(errFile, ec)) {
    FILE* f = fopen(errFile.c_str(), "r");
    std::string all;
    char buf[4096];
    for (size_t n; f && (n = fread(buf, 1, sizeof buf, f)) > 0;) all.append(buf, n);
    if (f) fclose(f);
    e.tail = all.size() > 2000 ? all.substr(all.size() - 2000) : all;
  }
  return e;
}

TEST(Exit, QuittingAtAnyMomentOfTheFirstSecondsNeverCrashes) {
  const char* runs = std::getenv("TARVONA_EXITS");
  const int n = runs ? std::max(1, std::atoi(runs)) : 12;
  std::mt19937 rng(25);
  const fs::path top = tv::testing::MakeTestDir("exit");
  const fs::path dir = top / "run", kept = top / "kept";
  const char* scenes[] = {"Start", "Trademark", "GameMenu", "GameMain"};
  int bySignal = 0;
  for (int i = 0; i < n; ++i) {
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Most runs on a fresh folder (every picture painted, the workers busy longest), some on one
    // kept from before (the pictures read back).
    const fs::path data = rng() % 4 ? dir / "fresh" : kept;
    const std::string scene = scenes[rng() % 4];
    std::vector<std::string> args{"--headless", "--data-dir", data.string(), "--scene", scene, "--mode", "computer"};
    int sig = 0, afterMs = 0;
    switch (rng() % 2) {
      case 0:  // its own end, a few frames in, with a picture taken (the workers start after the first)
        args.insert(args.end(), {"--frames", std::to_string(1 + rng() % 4), "--screenshot", (dir / "x.png").string()});
        break;
      default:  // Ctrl+C or a polite kill at a random moment
        sig = rng() % 2 ? SIGINT : SIGTERM;
        afterMs = static_cast<int>(rng() % 1500);
        args.insert(args.end(), {"--seconds", "60", "--screenshot", (dir / "x.png").string(), "--screenshot-at", "30"});
        ++bySignal;
    }
    const Ending e = RunTarvona(args, sig, afterMs, dir / "stderr.txt");
    std::string said;
    for (const auto& a : args) said += " " + a;
    // Killed by the very signal it was sent is the signal's own way while the program is still
    // loading, before it can catch it; any other signal is a crash.
    ASSERT_TRUE(e.signal == 0 || (sig && e.signal == sig && afterMs < 200)) << "run " << i << " (" << said << (sig ? ", signal " + std::to_string(sig) + " after " +
                                                                      std::to_string(afterMs) + " ms" : "")
                           << ") was killed by signal " << e.signal << ":\n" << e.tail;
    // A signal before the screenshot's moment leaves it unwritten: exit code 1, said so.
    if (e.signal != 0) continue;  // ended by the signal sent while still loading (see above)
    EXPECT_TRUE(e.code == 0 || (sig && e.code == 1)) << "run " << i << " (" << said << ") exited " << e.code << ":\n"
                                                     << e.tail;
  }
  EXPECT_GT(bySignal, 0);
}

}  // namespace
