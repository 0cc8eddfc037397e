// What the game costs while nobody plays: the game left at a scene with no input, beside a bare
// SDL + GL window presenting a cleared frame at every refresh (the floor of showing a window),
// launched in turn, interleaved. For each launch it reads the processor time of the whole process
// (every thread, user and system) from /proc over two spans:
//   busy  from --settle to --settle + --span seconds after launch: the scene's idle animations run
//   rest  the last --span seconds of --seconds: the idle animations have come to rest
// and the resident memory at the end. Prints each row's median as % of one core, and the memory
// above the bare window's.
//
//   tarvona_bench_idle [--runs N] [--seconds S] [--settle S] [--span S] [--vsync 60|none]
//                      [--scene NAME]... [--other-game PATH]
//
// Every program runs with swap_pace (LD_PRELOAD) as its display: --vsync 60 (the default) returns
// each swap at the next 1/60 s, as a display with vertical sync does; --vsync none refuses the
// swap interval, as a display without vertical sync does. The scenes default to the menu and the
// table ("GameMenu", "GameMain"). Open a real window: run it with DISPLAY set (Xvfb will do); the
// offscreen driver has no way to wait for events, so it measures waiting poorly.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

pid_t Spawn(const std::vector<std::string>& args) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    std::fprintf(stderr, "cannot launch %s: %s\n", argv[0], std::strerror(rc));
    return 0;
  }
  return pid;
}

/// Processor seconds the process has used (user + system, all threads); -1 when it has gone.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text;
  if (!std::getline(in, text)) return -1;
  const size_t close = text.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream rest(text.substr(close + 2));
  std::string field;
  // Fields after the name: state is 3; utime 14 and stime 15.
  for (int i = 3; i < 14; ++i) rest >> field;
  long utime = 0, stime = 0;
  rest >> utime >> stime;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

/// VmRSS in MiB; -1 when it has gone.
double ResidentMiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return -1;
}

double Median(std::vector<double> v) {
  if (v.empty()) return -1;
  std::sort(v.begin(), v.end());
  const size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Row {
  std::string label;
  std::vector<std::string> args;
  std::vector<double> busy, rest, rss;
};

void SleepUntil(Clock::time_point t) { std::this_thread::sleep_until(t); }

bool Measure(Row& r, double settle, double span, double seconds) {
  const pid_t pid = Spawn(r.args);
  if (pid == 0) return false;
  const auto start = Clock::now();
  auto at = [&](double s) { return start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(s)); };
  SleepUntil(at(settle));
  const double b0 = CpuSeconds(pid);
  SleepUntil(at(settle + span));
  const double b1 = CpuSeconds(pid);
  SleepUntil(at(seconds - span));
  const double r0 = CpuSeconds(pid);
  SleepUntil(at(seconds));
  const double r1 = CpuSeconds(pid);
  const double rss = ResidentMiB(pid);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  if (b0 < 0 || b1 < 0 || r0 < 0 || r1 < 0 || rss < 0) {
    std::fprintf(stderr, "%s: the program ended before the measurement did\n", r.label.c_str());
    return false;
  }
  r.busy.push_back(100 * (b1 - b0) / span);
  r.rest.push_back(100 * (r1 - r0) / span);
  r.rss.push_back(rss);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 3;
  double seconds = 20, settle = 1.5, span = 3;
  std::string vsync = "60", otherGame;
  std::vector<std::string> scenes;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto next = [&] { return std::string(i + 1 < argc ? argv[++i] : ""); };
    if (a == "--runs") runs = std::max(1, std::atoi(next().c_str()));
    else if (a == "--seconds") seconds = std::atof(next().c_str());
    else if (a == "--settle") settle = std::atof(next().c_str());
    else if (a == "--span") span = std::atof(next().c_str());
    else if (a == "--vsync") vsync = next();
    else if (a == "--scene") scenes.push_back(next());
    else if (a == "--other-game") otherGame = next();
    else {
      std::fprintf(stderr,
                   "usage: %s [--runs N] [--seconds S] [--settle S] [--span S] [--vsync 60|none] [--scene NAME]... "
                   "[--other-game PATH]\n",
                   argv[0]);
      return 2;
    }
  }
  if (vsync != "60" && vsync != "none") {
    std::fprintf(stderr, "--vsync 60 or --vsync none\n");
    return 2;
  }
  if (seconds < settle + 2 * span) {
    std::fprintf(stderr, "--seconds must hold --settle and two spans\n");
    return 2;
  }
  if (scenes.empty()) scenes = {"GameMenu", "GameMain"};
  setenv("LD_PRELOAD", TARVONA_SWAP_PACE, 1);
  setenv("TARVONA_BENCH_VSYNC", vsync.c_str(), 1);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  const bool display = std::getenv("DISPLAY") && *std::getenv("DISPLAY");
  if (!display) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-idle-" + std::to_string(getpid()))).string();

  std::vector<Row> rows;
  rows.push_back({"bare SDL + GL window", {TARVONA_BARE_WINDOW, "--present"}, {}, {}, {}});
  auto addRows = [&](const std::string& label, const std::string& program, const std::string& dir) {
    for (const std::string& s : scenes)
      rows.push_back({label + " at " + s, {program, "--seed", "1", "--data-dir", dir, "--scene", s}, {}, {}, {}});
  };
  addRows("game", TARVONA_GAME, dataDir);
  if (!otherGame.empty()) addRows("other build", otherGame, dataDir + "-other");

  // One short launch of each first, so every measured one finds its data folder and files cached.
  for (Row& r : rows) {
    const pid_t pid = Spawn(r.args);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
  }
  for (int i = 0; i < runs; ++i)
    for (Row& r : rows)
      if (!Measure(r, settle, span, seconds)) return 1;
  std::filesystem::remove_all(dataDir);
  std::filesystem::remove_all(dataDir + "-other");

  double loads[3] = {0, 0, 0};
  if (FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &loads[0], &loads[1], &loads[2]) != 3) loads[0] = -1;
    std::fclose(f);
  }
  std::printf("idle cost, %d runs each, interleaved (%s, vertical sync %s, %.0f s a launch; load %.1f %.1f %.1f)\n",
              runs, display ? "window" : "offscreen", vsync == "none" ? "unavailable" : "60 Hz", seconds, loads[0],
              loads[1], loads[2]);
  std::printf("%-36s %14s %14s %12s %10s\n", "program", "busy %core", "rest %core", "RSS MiB", "+ bare");
  const double bareRss = Median(rows[0].rss);
  for (const Row& r : rows)
    std::printf("%-36s %6.2f (%5.2f) %6.2f (%5.2f) %12.1f %+10.1f\n", r.label.c_str(), Median(r.busy),
                *std::max_element(r.busy.begin(), r.busy.end()), Median(r.rest),
                *std::max_element(r.rest.begin(), r.rest.end()), Median(r.rss), Median(r.rss) - bareRss);
  std::printf("(median, max in brackets; busy: %.1f-%.1f s after launch, rest: the last %.1f s)\n", settle,
              settle + span, span);
  return 0;
}
