// Cold start beside a bare window: launches our bare SDL + GL window program and the game in
// turn, several times, and times each from launch until it writes "first frame shown" (the game
// writes it with --trace once its first frame is on the screen). Prints the medians and the
// game's start as a multiple of the bare window's.
//
//   tarvona_bench_startup [--runs N] [--scene NAME]... [--other-game PATH] [--cold-shaders]
//
// Each --scene adds a row: the game opened at that scene ("GameMain" is the table). Without one,
// the rows are the table and the game's own first scene. Every launch but the very first reads a
// data folder an earlier launch wrote (what a player's second start finds); the first launch, into
// an empty folder, is reported on its own.
// --other-game adds the same rows for another build of the game (another branch's, say), timed in
// the same interleaved loop, so two builds are compared under the same load.
// Mesa keeps the machine code it makes for shaders in an on-disk cache (~/.cache/mesa_shader_cache)
// that every launch after the machine's first reads: the rows measure that, a player's normal
// launch. --cold-shaders turns the cache off for every program launched (MESA_SHADER_CACHE_DISABLE),
// as on a machine's very first launch of the game.
// With DISPLAY set the programs open real windows there; without it they draw offscreen.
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
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

/// Launches argv, returns the milliseconds until a line of its stderr holds `marker` (-1 when the
/// program ended or 60 s passed first). The program is stopped afterwards.
double TimeToMarker(const std::vector<std::string>& args, const char* marker) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    std::fprintf(stderr, "cannot launch %s: %s\n", argv[0], std::strerror(rc));
    return -1;
  }
  double ms = -1;
  std::string pending;
  char buf[4096];
  while (ms < 0 && Clock::now() - start < std::chrono::seconds(60)) {
    const ssize_t n = read(fds[0], buf, sizeof buf);
    if (n <= 0) break;
    pending.append(buf, static_cast<size_t>(n));
    if (pending.find(marker) != std::string::npos)
      ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    else if (const size_t nl = pending.rfind('\n'); nl != std::string::npos)
      pending.erase(0, nl + 1);
  }
  close(fds[0]);
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  return ms;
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
  std::vector<double> times;
};

}  // namespace

int main(int argc, char** argv) {
  int runs = 7;
  std::vector<std::string> scenes;
  std::string otherGame;
  bool coldShaders = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--runs" && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
    else if (a == "--scene" && i + 1 < argc) scenes.push_back(argv[++i]);
    else if (a == "--other-game" && i + 1 < argc) otherGame = argv[++i];
    else if (a == "--cold-shaders") coldShaders = true;
    else {
      std::fprintf(stderr, "usage: %s [--runs N] [--scene NAME]... [--other-game PATH] [--cold-shaders]\n", argv[0]);
      return 2;
    }
  }
  if (!otherGame.empty() && access(otherGame.c_str(), X_OK) != 0) {
    std::fprintf(stderr, "--other-game %s: not a program that can be run\n", otherGame.c_str());
    return 2;
  }
  if (coldShaders) setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  const char* cacheOff = std::getenv("MESA_SHADER_CACHE_DISABLE");
  const bool shaderCache = !(cacheOff && (std::strcmp(cacheOff, "true") == 0 || std::strcmp(cacheOff, "1") == 0));
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!std::getenv("DISPLAY") || !*std::getenv("DISPLAY")) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const char* marker = "first frame shown";
  const std::string dataDir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-startup-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dataDir);

  std::vector<Row> rows;
  rows.push_back({"bare SDL + GL window", {TARVONA_BARE_WINDOW}, {}});
  // Each build reads and writes a data folder of its own: a cache one build wrote is not the
  // other's (its pictures are stamped with the code that drew them).
  auto addRows = [&](const std::string& label, const std::string& program, const std::string& dir) {
    const std::vector<std::string> game{program, "--trace", "--seed", "1", "--data-dir", dir};
    if (scenes.empty()) {
      rows.push_back({label + ", first table frame", game, {}});
      rows.back().args.insert(rows.back().args.end(), {"--scene", "GameMain"});
      rows.push_back({label + ", its first scene's first frame", game, {}});
    }
    for (const std::string& s : scenes) {
      rows.push_back({label + " at " + s, game, {}});
      rows.back().args.insert(rows.back().args.end(), {"--scene", s});
    }
  };
  addRows("game", TARVONA_GAME, dataDir);
  const std::string otherDir = dataDir + "-other";
  if (!otherGame.empty()) {
    std::filesystem::remove_all(otherDir);
    addRows("other build", otherGame, otherDir);
  }

  // The very first launch finds an empty data folder.
  const double first = TimeToMarker(rows[1].args, marker);
  // One launch of each unmeasured, so every measured one finds the files in the page cache.
  for (Row& r : rows) TimeToMarker(r.args, marker);
  for (int i = 0; i < runs; ++i)
    for (Row& r : rows) {
      const double ms = TimeToMarker(r.args, marker);
      if (ms < 0) {
        std::fprintf(stderr, "%s: no \"%s\" line\n", r.label.c_str(), marker);
        return 1;
      }
      r.times.push_back(ms);
    }
  std::filesystem::remove_all(dataDir);
  std::filesystem::remove_all(otherDir);

  const double bare = Median(rows[0].times);
  std::printf("launch to first frame shown, %d runs each, interleaved (%s, Mesa's shader cache %s)\n", runs,
              std::getenv("SDL_VIDEODRIVER") ? std::getenv("SDL_VIDEODRIVER") : "window", shaderCache ? "on" : "off");
  std::printf("%-40s %9s %9s %9s %8s\n", "program", "median", "min", "max", "× bare");
  for (const Row& r : rows) {
    const auto [lo, hi] = std::minmax_element(r.times.begin(), r.times.end());
    std::printf("%-40s %7.1fms %7.1fms %7.1fms %7.2f×\n", r.label.c_str(), Median(r.times), *lo, *hi,
                Median(r.times) / bare);
  }
  std::printf("%-40s %7.1fms %29.2f×\n", "game, table, empty data folder", first, first / bare);
  return 0;
}
