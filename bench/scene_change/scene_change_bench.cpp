// The frames of a change between the menu and the table, as a player makes it: the game launched
// from its first scene (the ad controller with it, house ads), the menu's "play with friends"
// tapped, the table played into for a few seconds, the back key pressed back to the menu, over and
// over. Every frame is drawn offscreen at 800 x 480 and timed until the rasteriser has finished it
// (as a swap waits for it); an ad card that comes up is closed once its change's frames are timed.
//
//   tarvona_bench_scene_change [--changes N] [--times] [--each] [--passes]
//
// Runs itself twice, with LP_NUM_THREADS=4 on four cores and LP_NUM_THREADS=2 on two (the first
// cores of those it may use, so `taskset -c 8-11` picks them; with LP_NUM_THREADS set it runs once,
// as it is) and prints, for each direction, the worst frame of every change, the main thread's CPU
// time in it, and the median of the changes' worst frames, beside the median frame of the table at
// play. --times adds each worst frame's CLOCK_MONOTONIC span, for `perf record -k CLOCK_MONOTONIC`
// and `perf report --time`. --each prints the first 60 frames of every change as wall/CPU ms.
// --passes times the renderer's passes (each waits for the rasteriser, so frames grow a little).
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_screen.h"
#include "app/game_app.h"
#include "app/table_hand.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Change {
  double worst = 0;  // ms
  double cpu = 0;    // the main thread's CPU time in that frame, ms
  long atFrame = 0;  // frames after the press
  double from = 0, to = 0;  // CLOCK_MONOTONIC seconds
  tv::GLRenderer::PassTimes passes;
};

double Seconds(clockid_t clock) {
  timespec t{};
  clock_gettime(clock, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Frame {
  double ms = 0, cpu = 0, from = 0, to = 0;
};

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v[v.size() / 2];
}

int Measure(int changes, bool times, bool each, bool passes) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("TARVONA_REGION", "US", 1);  // no consent form to answer first
  tv::Log::SetLevel(tv::LogLevel::Error);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-change-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  tv::AppOptions o;
  o.dataDir = dir;
  o.seed = 1;
  o.seedGiven = true;
  auto pushed = std::make_unique<tv::PushedInput>();
  tv::PushedInput& input = *pushed;
  std::string error;
  auto rt = tv::CreateRuntime(o, std::move(pushed), error);
  auto* gl = rt ? rt->engine->Get<tv::GLRenderer>() : nullptr;
  if (!gl) {
    std::fprintf(stderr, "no rendered game: %s\n", error.c_str());
    return 1;
  }
  tv::Engine& e = *rt->engine;
  gl->SetPassTiming(passes);
  auto* ads = dynamic_cast<tv::HouseAdNetwork*>(rt->ads.get());
  std::vector<double> playFrames;  // the table's frames a second after a change
  auto timedFrame = [&] {
    Frame f;
    const double c0 = Seconds(CLOCK_THREAD_CPUTIME_ID);
    f.from = Seconds(CLOCK_MONOTONIC);
    const auto t0 = Clock::now();
    e.RunFrame(1.0f / 60);
    gl->Finish();
    f.ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    f.to = Seconds(CLOCK_MONOTONIC);
    f.cpu = (Seconds(CLOCK_THREAD_CPUTIME_ID) - c0) * 1e3;
    return f;
  };
  auto frame = [&] { return timedFrame().ms; };
  auto closeCards = [&] {
    for (int i = 0; i < 120 && ads && ads->cardUp(); ++i) {
      if (ads->screen().closable()) ads->screen().Close();
      frame();
    }
  };
  auto seconds = [&](double s) {
    for (int i = 0; i < static_cast<int>(s * 60); ++i) frame();
  };
  for (int i = 0; i < 900 && e.activeScene() != tv::scene_name::kGameMenu; ++i) frame();
  if (e.activeScene() != tv::scene_name::kGameMenu) {
    std::fprintf(stderr, "the menu never came (at %s)\n", e.activeScene().c_str());
    return 1;
  }
  seconds(3);  // the menu's first ads are in
  closeCards();
  seconds(1);
  // Times the frames from a press until `scene` has been up for 2.5 s (at most 8 s).
  auto timeChange = [&](const std::string& scene, Change& c) {
    long n = 0, shownAt = -1;
    while (n < 8 * 60 && (shownAt < 0 || n - shownAt < 150)) {
      const Frame f = timedFrame();
      if (f.ms > c.worst) c = {f.ms, f.cpu, n, f.from, f.to, gl->passTimes()};
      if (each && n < 60) std::printf("%s%.1f/%.1f", n % 10 ? " " : n ? "\n    " : "    ", f.ms, f.cpu);
      if (shownAt < 0 && e.activeScene() == scene) shownAt = n;
      ++n;
    }
    if (each) std::printf("\n");
    return shownAt >= 0;
  };
  std::vector<Change> toTable, toMenu;
  for (int k = 0; k < changes; ++k) {
    Change in, out;
    input.Down(tv::Vec2(263, 202));  // "play with friends"
    frame();
    input.Up(tv::Vec2(263, 202));
    if (!timeChange(tv::scene_name::kGameMain, in)) {
      std::fprintf(stderr, "change %d: the tap did not open the table\n", k);
      return 1;
    }
    closeCards();
    for (int i = 0; i < 60; ++i) playFrames.push_back(frame());
    input.Back();
    if (!timeChange(tv::scene_name::kGameMenu, out)) {
      std::fprintf(stderr, "change %d: the back key did not return to the menu\n", k);
      return 1;
    }
    closeCards();
    seconds(1);
    toTable.push_back(in);
    toMenu.push_back(out);
  }
  const char* threads = std::getenv("LP_NUM_THREADS");
  auto report = [&](const char* what, const std::vector<Change>& v) {
    std::vector<double> worst;
    std::printf("  %-14s worst frame of each change (main thread CPU, frame after the press):", what);
    for (const Change& c : v) {
      std::printf(" %.1f (%.1f, %ld)", c.worst, c.cpu, c.atFrame);
      worst.push_back(c.worst);
    }
    std::printf("; median %.1f ms, max %.1f ms\n", Median(worst), *std::max_element(worst.begin(), worst.end()));
    if (times)
      for (const Change& c : v) std::printf("    perf report --time %.6f,%.6f\n", c.from, c.to);
    if (passes)
      for (const Change& c : v)
        std::printf("    passes: cpu %.1f, shadow %.1f, scene %.1f, post %.1f, quads %.1f ms\n", c.passes.cpu,
                    c.passes.shadow, c.passes.scene, c.passes.post, c.passes.quads);
  };
  std::printf("LP_NUM_THREADS=%s, %d changes each way:\n", threads ? threads : "default", changes);
  report("menu -> table", toTable);
  report("table -> menu", toMenu);
  std::printf("  the table at play: median frame %.1f ms\n", Median(playFrames));
  rt.reset();
  std::filesystem::remove_all(dir);
  return 0;
}

// Keeps the first `n` of the cores this process may use.
void KeepCores(int n) {
  cpu_set_t allowed, kept;
  CPU_ZERO(&kept);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  for (int c = 0; c < CPU_SETSIZE && n > 0; ++c)
    if (CPU_ISSET(c, &allowed)) {
      CPU_SET(c, &kept);
      --n;
    }
  sched_setaffinity(0, sizeof kept, &kept);
}

int RunChild(char** argv, const char* threads) {
  const pid_t pid = fork();
  if (pid == 0) {
    setenv("TARVONA_BENCH_CHILD", "1", 1);
    setenv("LP_NUM_THREADS", threads, 1);
    KeepCores(std::atoi(threads));
    execv("/proc/self/exe", argv);
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
  int changes = 5;
  bool times = false, each = false, passes = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--changes" && i + 1 < argc) changes = std::max(1, std::atoi(argv[++i]));
    if (a == "--times") times = true;
    if (a == "--each") each = true;
    if (a == "--passes") passes = true;
  }
  if (std::getenv("LP_NUM_THREADS") || std::getenv("TARVONA_BENCH_CHILD")) return Measure(changes, times, each, passes);
  std::printf("menu <-> table changes, 800x480, offscreen\n");
  std::fflush(stdout);
  const int a = RunChild(argv, "4");
  const int b = RunChild(argv, "2");
  return a || b;
}
