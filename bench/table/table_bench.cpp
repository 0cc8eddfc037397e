// One frame of the table (logic and physics, null renderer) while the seeds fly under the bowl.
#include <benchmark/benchmark.h>

#include "app/game_app.h"
#include "flow/scene_names.h"
#include "app/headless_env.h"
#include "platform/core/engine.h"
#include "platform/input/input_source.h"
#include "platform/input/input.h"
#include "table/game_main.h"

namespace {

class NoInput : public tv::InputSource {
 public:
  void Poll(tv::Engine&, tv::InputState&) override {}
};

void table_frame(benchmark::State& state) {
  tv::PrepareHeadlessEnvironment(true);
  tv::AppOptions o;
  o.headless = true;
  o.seed = 1;
  o.seedGiven = true;
  o.mode = "computer";
  o.scene = tv::scene_name::kGameMain;
  o.dataDir = "/tmp/tarvona-bench-table";
  std::string error;
  auto rt = tv::CreateRuntime(o, std::make_unique<NoInput>(), error);
  if (!rt) {
    state.SkipWithError(error.c_str());
    return;
  }
  tv::Engine& e = *rt->engine;
  for (int i = 0; i < 5; ++i) e.RunFrame(1.0f / 60);
  long frames = 0;
  for (auto _ : state) {
    // A shake every second keeps the seeds moving.
    if (frames % 60 == 0) tv::GameMain::instance->ShockUP(2);
    e.RunFrame(1.0f / 60);
    ++frames;
  }
}
BENCHMARK(table_frame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
