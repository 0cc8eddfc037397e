// Long sessions of the real game program played by a busy scripted player (busy_script.h):
//
//   tarvona_bench_session headless [--seconds S]   simulated seconds per wall second, peak RSS
//   tarvona_bench_session rendered [--seconds S]   RSS every second of a drawn session in real
//                                                  time: peak, at the end of the first minute, at
//                                                  the end, and the growth after the first minute
//
// S defaults to 300 game seconds headless and 90 rendered; `rendered --seconds 600` is the
// ten-minute session. Rendered runs open a window on DISPLAY when there is one, else draw
// offscreen, every frame either way.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "busy_script.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Launch {
  pid_t pid = 0;
  Clock::time_point start;
};

bool Spawn(const std::vector<std::string>& args, Launch& out) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  out.start = Clock::now();
  const int rc = posix_spawn(&out.pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) std::fprintf(stderr, "cannot launch %s\n", argv[0]);
  return rc == 0;
}

/// Resident set of a running process in MiB (VmRSS), -1 once it is gone.
double RssMiB(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  std::string key;
  while (f >> key) {
    if (key == "VmRSS:") {
      double kb = 0;
      f >> kb;
      return kb / 1024;
    }
    std::getline(f, key);
  }
  return -1;
}

std::string WriteScript(double seconds, const std::string& dir) {
  const std::string path = dir + "/busy.txt";
  std::ofstream(path) << tv::bench::BusyScript(seconds);
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  double seconds = mode == "rendered" ? 90 : 300;
  for (int i = 2; i + 1 < argc; i += 2)
    if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
  if ((mode != "headless" && mode != "rendered") || seconds <= 0) {
    std::fprintf(stderr, "usage: %s headless|rendered [--seconds S]\n", argv[0]);
    return 2;
  }
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-session-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/data");
  const std::string script = WriteScript(seconds, dir);
  char secs[32];
  std::snprintf(secs, sizeof secs, "%g", seconds);
  std::vector<std::string> args{TARVONA_GAME, "--data-dir", dir + "/data", "--seed", "1", "--mode", "computer",
                                "--scene", "GameMain",
                                "--script", script, "--seconds", secs};
  if (mode == "headless") args.push_back("--headless");

  Launch run;
  if (!Spawn(args, run)) return 1;
  std::vector<double> rss;  // one sample a wall second
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(run.pid, &status, WNOHANG, &usage);
    if (done == run.pid) break;
    if (mode == "rendered") {
      const double r = RssMiB(run.pid);
      if (r > 0) rss.push_back(r);
      std::this_thread::sleep_for(std::chrono::seconds(1));
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  const double wall = std::chrono::duration<double>(Clock::now() - run.start).count();
  std::filesystem::remove_all(dir);
  const double peak = static_cast<double>(usage.ru_maxrss) / 1024;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "the game ended badly (status %d)\n", status);
    return 1;
  }
  if (mode == "headless") {
    std::printf("headless busy session: %.0f game s in %.2f wall s = %.0f× real time; peak RSS %.1f MiB\n", seconds,
                wall, seconds / wall, peak);
    return 0;
  }
  std::printf("rendered busy session: %.0f game s in %.1f wall s; peak RSS %.1f MiB\n", seconds, wall, peak);
  if (rss.size() > 70) {
    const double atMinute = rss[60], atEnd = rss.back();
    const double minutes = static_cast<double>(rss.size() - 61) / 60;
    std::printf("RSS at 1 min %.1f MiB, at the end %.1f MiB: %+.2f MiB a minute after the first\n", atMinute, atEnd,
                (atEnd - atMinute) / minutes);
  }
  for (size_t i = 0; i < rss.size(); i += 30) std::printf("  %4zus %7.1f MiB\n", i, rss[i]);
  return 0;
}
