// Rendered frames of the real table scene at 800 x 480, offscreen, while a busy scripted player
// stakes notes (they glide onto the mat), shakes the seeds and lifts the bowl: the whole frame,
// logic, physics and drawing, timed until the GPU (llvmpipe here) has finished it.
//
//   tarvona_bench_table_render [--frames N] [--frame-log FILE] [--whole] [--size WxH]
//
// Runs itself twice, with LP_NUM_THREADS=4 on four cores and LP_NUM_THREADS=2 on two (the first of
// the cores it may use, so `taskset -c 8-11` picks them), and prints both: the median, p90, p99 and
// worst frame. With LP_NUM_THREADS already set it runs once, as it is. --frame-log writes
// one line a timed frame (game time, milliseconds, share of the scene redrawn, shadow texels drawn,
// then with TARVONA_BENCH_PASSES=1 the pass split: render cpu, shadow map, scene, filter+copy, quads)
// to FILE, with the thread count appended to its name. --whole draws every frame whole (the kept
// scene, shadow map and frame forgotten each time): the cost of a frame where everything changed.
// --size draws the frames at another screen size (800x480 by default); the 3D scene is drawn at
// the renderer's scale for it (TARVONA_RENDER_SCALE sets one).
#include <sched.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <thread>
#include <vector>

#include "../session/busy_script.h"
#include "app/game_app.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/script.h"
#include "platform/input/script_source.h"
#include "platform/render/gl_renderer.h"

namespace {

using Clock = std::chrono::steady_clock;

/// CPU time of the whole process (every rasteriser thread included), in milliseconds: less
/// moved by other programs on the machine than the wall clock.
double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

int Measure(int frames, const std::string& frameLog, bool whole, int width, int height) {
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  tv::Log::SetLevel(tv::LogLevel::Error);
  const std::string dir =
      (std::filesystem::temp_directory_path() / ("tarvona-bench-render-" + std::to_string(getpid()))).string();
  std::filesystem::remove_all(dir);
  tv::AppOptions o;
  o.dataDir = dir;
  o.seed = 1;
  o.seedGiven = true;
  o.mode = "computer";
  o.scene = tv::scene_name::kGameMain;
  const double warm = 2.0;  // game seconds before the timing starts
  tv::ScriptParseResult script = tv::ParseScript(tv::bench::BusyScript(warm + frames / 60.0 + 1));
  std::string error;
  auto rt = tv::CreateRuntime(o, std::make_unique<tv::ScriptSource>(std::move(script.script)), error);
  auto* gl = rt ? rt->engine->Get<tv::GLRenderer>() : nullptr;
  if (!gl) {
    std::fprintf(stderr, "no rendered table: %s\n", error.c_str());
    return 1;
  }
  tv::Engine& e = *rt->engine;
  e.screen().width = width;
  e.screen().height = height;
  // TARVONA_BENCH_PASSES=1: each pass waits for the rasteriser and is timed on its own (the frame
  // then loses the overlap of drawing and logic, so its total is a little longer).
  const bool passes = std::getenv("TARVONA_BENCH_PASSES") != nullptr;
  gl->SetPassTiming(passes);
  tv::GLRenderer::PassTimes sum;
  for (int i = 0; i < static_cast<int>(warm * 60); ++i) e.RunFrame(1.0f / 60);
  gl->Finish();
  std::vector<double> ms;
  ms.reserve(static_cast<size_t>(frames));
  const double cpu0 = ProcessCpuMs();
  double redrawn = 0;  // share of the scene's pixels drawn again, summed over the frames
  const double pixels = static_cast<double>(e.screen().width) * e.screen().height;
  const char* threads = std::getenv("LP_NUM_THREADS");
  FILE* log = nullptr;
  if (!frameLog.empty()) {
    const std::string path = frameLog + "." + (threads ? threads : "default");
    log = std::fopen(path.c_str(), "w");
    if (!log) std::fprintf(stderr, "cannot write %s\n", path.c_str());
  }
  for (int i = 0; i < frames; ++i) {
    if (whole) gl->RedrawWhole();
    const auto t0 = Clock::now();
    e.RunFrame(1.0f / 60);
    gl->Finish();  // the frame is done when the rasteriser is, as a swap would wait for it
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    redrawn += static_cast<double>(gl->pixelsRedrawn()) / pixels;
    const tv::GLRenderer::PassTimes& p = gl->passTimes();
    if (log)
      std::fprintf(log, "%.3f %.3f %.4f %ld %.2f %.2f %.2f %.2f %.2f\n", e.time().time, ms.back(),
                   static_cast<double>(gl->pixelsRedrawn()) / pixels, gl->shadowTexelsDrawn(), p.cpu, p.shadow,
                   p.scene, p.post, p.quads);
    sum.cpu += p.cpu;
    sum.shadow += p.shadow;
    sum.scene += p.scene;
    sum.post += p.post;
    sum.quads += p.quads;
  }
  const double cpuPerFrame = (ProcessCpuMs() - cpu0) / frames;
  if (log) std::fclose(log);
  const double mean = std::accumulate(ms.begin(), ms.end(), 0.0) / static_cast<double>(ms.size());
  std::vector<double> sorted = ms;
  std::sort(sorted.begin(), sorted.end());
  auto pct = [&](double p) { return sorted[std::min(sorted.size() - 1, static_cast<size_t>(p * sorted.size()))]; };
  std::printf("%dx%d (scene %dx%d) ", width, height, gl->sceneWidth(), gl->sceneHeight());
  std::printf("LP_NUM_THREADS=%-8s %d frames: median %.2f ms, mean %.2f ms, p90 %.2f ms, p99 %.2f ms, worst %.2f ms, "
              "%d frames over 16.7 ms, %d draw calls (%s, %s), %.0f%% of the scene redrawn on average%s\n",
              threads ? threads : "default", frames, pct(0.5), mean, pct(0.9), pct(0.99), sorted.back(),
              static_cast<int>(std::count_if(sorted.begin(), sorted.end(), [](double m) { return m > 16.7; })),
              gl->drawCalls(),
              gl->glRendererName().c_str(), gl->antiAliasingName().c_str(), 100 * redrawn / frames,
              whole ? " (every frame drawn whole)" : "");
  std::printf("  CPU time of all threads: %.2f ms a frame\n", cpuPerFrame);
  if (passes)
    std::printf("  mean a frame: render cpu %.2f, shadow map %.2f, scene %.2f, filter+copy %.2f, screen quads %.2f ms\n",
                sum.cpu / frames, sum.shadow / frames, sum.scene / frames, sum.post / frames, sum.quads / frames);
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
  int frames = 600;
  std::string frameLog;
  bool whole = false;
  int width = 800, height = 480;
  for (int i = 1; i < argc; ++i)
    if (std::string(argv[i]) == "--whole") whole = true;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) == "--frames") frames = std::max(10, std::atoi(argv[i + 1]));
    if (std::string(argv[i]) == "--frame-log") frameLog = argv[i + 1];
    if (std::string(argv[i]) == "--size" &&
        (std::sscanf(argv[i + 1], "%dx%d", &width, &height) != 2 || width < 16 || height < 16)) {
      std::fprintf(stderr, "--size WxH, for example 1920x1080\n");
      return 2;
    }
  }
  if (std::getenv("LP_NUM_THREADS") || std::getenv("TARVONA_BENCH_CHILD")) return Measure(frames, frameLog, whole, width, height);
  std::printf("rendered table frames, %dx%d, %u hardware threads\n", width, height, std::thread::hardware_concurrency());
  std::fflush(stdout);
  const int a = RunChild(argv, "4");
  const int b = RunChild(argv, "2");
  return a || b;
}
