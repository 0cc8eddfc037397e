// Long sessions of the real game program played by a busy scripted player (busy_script.h):
//
//   tarvona_bench_session headless [--seconds S]   simulated seconds per wall second, peak RSS
//   tarvona_bench_session rendered [--seconds S]   RSS every second of a drawn session in real
//                                                  time: peak, at the end of the first minute, at
//                                                  the end, and the growth after the first minute,
//                                                  each split into anonymous memory (the heap, the
//                                                  driver's buffers: the program's own) and pages
//                                                  of mapped files (code of the libraries, the GL
//                                                  driver's compiler above all)
//
// S defaults to 300 game seconds headless and 90 rendered; `rendered --seconds 600` is the
// ten-minute session. Rendered runs open a window on DISPLAY when there is one, else draw
// offscreen, every frame either way. `--game PATH` runs another build of the game (an older one,
// to compare).
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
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

/// Resident memory of a running process in MiB: all of it, the anonymous part and the part that
/// is pages of mapped files.
struct Resident {
  double all = -1, anon = 0, file = 0;
};

/// From /proc/PID/status; `all` stays -1 once the process is gone.
Resident ResidentOf(pid_t pid) {
  std::ifstream f("/proc/" + std::to_string(pid) + "/status");
  Resident r;
  std::string key;
  while (f >> key) {
    double kb = 0;
    if (key == "VmRSS:" && f >> kb) r.all = kb / 1024;
    else if (key == "RssAnon:" && f >> kb) r.anon = kb / 1024;
    else if (key == "RssFile:" && f >> kb) r.file = kb / 1024;
    std::getline(f, key);
  }
  return r;
}

void PrintSplit(const char* what, const Resident& r) {
  std::printf("%s %.1f MiB (anonymous %.1f, mapped files %.1f)", what, r.all, r.anon, r.file);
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
  std::string game = TARVONA_GAME;
  for (int i = 2; i + 1 < argc; i += 2) {
    if (std::string(argv[i]) == "--seconds") seconds = std::atof(argv[i + 1]);
    else if (std::string(argv[i]) == "--game") game = argv[i + 1];
  }
  if ((mode != "headless" && mode != "rendered") || seconds <= 0) {
    std::fprintf(stderr, "usage: %s headless|rendered [--seconds S] [--game PATH]\n", argv[0]);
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
  std::vector<std::string> args{game, "--data-dir", dir + "/data", "--seed", "1", "--mode", "computer",
                                "--scene", "GameMain",
                                "--script", script, "--seconds", secs};
  if (mode == "headless") args.push_back("--headless");

  Launch run;
  if (!Spawn(args, run)) return 1;
  std::vector<Resident> rss;  // one sample a wall second
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = wait4(run.pid, &status, WNOHANG, &usage);
    if (done == run.pid) break;
    if (mode == "rendered") {
      const Resident r = ResidentOf(run.pid);
      if (r.all > 0) rss.push_back(r);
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
  if (rss.empty()) return 0;
  Resident top;  // the sample of the highest RSS, and the highest of each part on its own
  double topAnon = 0, topFile = 0;
  for (const Resident& r : rss) {
    if (r.all > top.all) top = r;
    topAnon = std::max(topAnon, r.anon);
    topFile = std::max(topFile, r.file);
  }
  PrintSplit("highest sample", top);
  std::printf("; highest anonymous %.1f MiB, highest mapped files %.1f MiB\n", topAnon, topFile);
  if (rss.size() > 70) {
    const Resident atMinute = rss[60], atEnd = rss.back();
    const double minutes = static_cast<double>(rss.size() - 61) / 60;
    PrintSplit("at 1 min", atMinute);
    PrintSplit(", at the end", atEnd);
    std::printf("\ngrowth after the first minute: %+.2f MiB a minute (anonymous %+.2f)\n",
                (atEnd.all - atMinute.all) / minutes, (atEnd.anon - atMinute.anon) / minutes);
  }
  for (size_t i = 0; i < rss.size(); i += 30)
    std::printf("  %4zus %7.1f MiB  (anonymous %6.1f)\n", i, rss[i].all, rss[i].anon);
  return 0;
}
