// Time per physics step of the table: four discs under the bowl, kicked every half second for
// the first 10 s, then lying still; 10,000 steps per iteration.
#include <benchmark/benchmark.h>

#include "physics_table.h"

namespace {

void BM_physics_table_10000_steps(benchmark::State& state) {
  constexpr int kSteps = 10000;
  for (auto _ : state) {
    state.PauseTiming();
    auto rig = std::make_unique<tv::testing::PhysicsTable>(7u, 500);
    state.ResumeTiming();
    for (int i = 0; i < kSteps; ++i) rig->engine.RunFrame(0.02f);  // one physics step a frame
    benchmark::DoNotOptimize(rig->seeds[0]->transform().position());
    state.PauseTiming();
    rig.reset();
    state.ResumeTiming();
  }
  state.counters["step"] = benchmark::Counter(static_cast<double>(kSteps) * state.iterations(),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_physics_table_10000_steps)->Unit(benchmark::kMillisecond);

// The same while the discs are shaken the whole time (no rest, every body awake).
void BM_physics_table_shaken_steps(benchmark::State& state) {
  auto rig = std::make_unique<tv::testing::PhysicsTable>(11u, 1 << 30);
  for (auto _ : state) rig->engine.RunFrame(0.02f);
  state.counters["step"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_physics_table_shaken_steps)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
