#pragma once
// The game's own runtime, headless, opened at a chosen scene (the first scene by default), with
// input the test pushes and a consent service chosen through TARVONA_CONSENT_SCRIPT /
// TARVONA_REGION for the life of the rig. Frames are 1/60 s unless a test runs single physics
// steps with Step().
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/state_dump.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/core/log.h"
#include "support/table_rig.h"

namespace tv::testing {

class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old, had_ = true;
    if (value) setenv(name, value, 1); else unsetenv(name);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_.c_str(), old_.c_str(), 1); else unsetenv(name_.c_str());
  }

 private:
  std::string name_, old_;
  bool had_ = false;
};

/// Error-level log lines written while it lives.
class ErrorLog {
 public:
  ErrorLog() {
    Log::SetSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  ~ErrorLog() { Log::SetSink(nullptr); }
  std::vector<std::string> lines;
};

class Game {
 public:
  /// `consentScript`: words for the scriptable consent service, nullptr for the desktop form.
  explicit Game(const char* consentScript, std::string dataDir = "", std::string scene = "",
                const char* region = nullptr)
      : script_("TARVONA_CONSENT_SCRIPT", consentScript), region_("TARVONA_REGION", region ? region : "US") {
    PrepareHeadlessEnvironment(true);
    dataDir_ = dataDir.empty() ? FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name()) : dataDir;
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir_;
    o.seed = 3;
    o.seedGiven = true;
    o.trace = true;  // records the sounds played
    o.scene = scene;
    auto in = std::make_unique<LiveInput>();
    input_ = in.get();
    std::string error;
    rt_ = CreateRuntime(o, std::move(in), error);
    if (!rt_) ADD_FAILURE() << error;
  }
  Engine& engine() { return *rt_->engine; }
  LiveInput& input() { return *input_; }
  const std::string& dataDir() const { return dataDir_; }
  std::string scene() { return engine().activeScene(); }
  /// Frames of 1/60 s.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.0f / 60);
  }
  /// Frames of exactly one physics step each.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(Time::kFixedDeltaTime);
  }
  /// Frames of 1/60 s until the scene is `name` (at most `limit` frames); false if it never came.
  bool RunUntilScene(const std::string& name, int limit = 1200) {
    for (int i = 0; i < limit && scene() != name; ++i) Frames(1);
    return scene() == name;
  }
  void Tap(Vec2 p) {
    input_->Down(p);
    Frames(1);
    input_->Up(p);
    Frames(1);
  }
  std::vector<PlayRecord> sounds() {
    auto* audio = engine().Get<AudioSystem>();
    return audio && audio->recording() ? audio->recording()->plays() : std::vector<PlayRecord>{};
  }
  nlohmann::json Dump() { return DumpState(engine()); }

 private:
  ScopedEnv script_, region_;
  std::string dataDir_;
  LiveInput* input_ = nullptr;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace tv::testing
