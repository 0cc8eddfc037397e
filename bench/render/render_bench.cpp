// Frames per second of the demonstration scene drawn offscreen at 800x480 (items/s = frames/s).
// Run with SDL_VIDEODRIVER=offscreen where there is no display (set here when missing).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/demo_scene.h"
#include "platform/render/gl_renderer.h"

namespace {

void Frames(benchmark::State& state, int samples) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  tv::Log::SetLevel(tv::LogLevel::Warning);
  tv::Engine engine;
  tv::RenderOptions o;
  o.headless = true;
  o.width = 800;
  o.height = 480;
  o.msaaSamples = samples;
  tv::GLRenderer* r = tv::InstallGLRenderer(engine, o);
  if (!r) {
    state.SkipWithError("no GL context");
    return;
  }
  tv::BuildRenderDemoScene(engine);
  engine.Awaken();
  engine.RunFrame(1.0f / 60);  // uploads happen on the first frame
  std::vector<uint8_t> px;
  int w = 0, h = 0;
  for (auto _ : state) {
    engine.RunFrame(1.0f / 60);
    r->ReadFrame(px, w, h);  // wait for the frame to be finished, as a screenshot or a swap does
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = r->drawCalls();
}

void render(benchmark::State& state) { Frames(state, 4); }
void render_noaa(benchmark::State& state) { Frames(state, 1); }

}  // namespace

BENCHMARK(render)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(render_noaa)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
