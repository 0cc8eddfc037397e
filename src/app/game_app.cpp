#include "app/game_app.h"

#include <chrono>
#include <iostream>
#include <thread>

#include "app/headless_env.h"
#include "app/state_dump.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

namespace {

constexpr float kHeadlessFrame = 1.0f / 60.0f;

// Until the real first scene exists: an empty scene that proves the loop.
void BuildPlaceholderScene(Engine& engine) { engine.CreateObject("Placeholder"); }

bool ShouldStop(const Engine& engine, const AppOptions& o) {
  if (engine.quitRequested()) return true;
  if (o.frames >= 0 && engine.time().frameCount >= o.frames) return true;
  if (o.seconds >= 0 && engine.time().time + 1e-6 >= o.seconds) return true;
  return false;
}

}  // namespace

int RunApp(const AppOptions& o) {
  Log::SetTracing(o.trace);
  PrepareHeadlessEnvironment(o.headless);

  Engine engine;
  engine.RegisterScene("Placeholder", BuildPlaceholderScene);

  const std::string first = o.scene.empty() ? "Placeholder" : o.scene;
  if (!engine.LoadSceneNow(first)) {
    std::cerr << "tarvona: no scene named \"" << first << "\"\n";
    return 2;
  }

  if (o.headless) {
    // A run is a pure function of its seed and script: fixed frames, no clock.
    while (!ShouldStop(engine, o)) engine.RunFrame(kHeadlessFrame);
  } else {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!ShouldStop(engine, o)) {
      const auto now = Clock::now();
      const float dt = std::min(0.25f, std::chrono::duration<float>(now - last).count());
      last = now;
      engine.RunFrame(dt);
      const int fps = engine.screen().targetFrameRate > 0 ? engine.screen().targetFrameRate : 60;
      const auto frameEnd = now + std::chrono::microseconds(1000000 / fps);
      if (!engine.screen().vSync) std::this_thread::sleep_until(frameEnd);
    }
  }

  if (o.dumpState) std::cout << DumpState(engine).dump(2) << std::endl;
  return 0;
}

}  // namespace tv
