#pragma once
// Drives the real menu scene headless, frame by frame, with the game program's own set-up and a
// fresh data folder: taps on the 3D buttons where the camera shows them, box buttons by command,
// the back key. A rig is one launch of the game; a second rig on the same folder is the next one.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/prefs/sqlite_pref_store.h"
#include "support/table_rig.h"
#include "assets/dish_styles.h"
#include "menu/page_menu.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/recording_audio_backend.h"
#include "platform/physics/collider.h"
#include "platform/prefs/pref_store.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"

namespace tv::testing {

/// Sets an environment setting for its lifetime (the scene reads them when it is built).
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) { ::setenv(name, value.c_str(), 1); }
  ~ScopedEnv() { ::unsetenv(name_); }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
};

class MenuRig {
 public:
  /// One launch at the menu; `dataDir` empty makes a fresh folder. `before` runs on the store
  /// before the menu starts (to plant stored values).
  explicit MenuRig(std::string dataDir = "", std::function<void(PrefStore&)> before = {}) {
    PrepareHeadlessEnvironment(true);
    Modules::isFirst = false;  // a new launch of the game
    Modules::volumeA = Modules::volumeB = 1;
    dataDir_ = dataDir.empty() ? FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name())
                               : dataDir;
    if (before) {
      auto store = OpenPrefStore(dataDir_);
      before(*store);
      store->Save();
    }
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir_;
    o.seed = 3;
    o.seedGiven = true;
    o.scene = "GameMenu";
    o.trace = true;
    auto in = std::make_unique<LiveInput>();
    input_ = in.get();
    std::string error;
    rt_ = CreateRuntime(o, std::move(in), error);
    if (!rt_) ADD_FAILURE() << error;
    Frames(2);
  }

  /// Puts back what a launch may change for the whole process: the language, the volumes, the
  /// table's mode and the dish style on the shared materials.
  ~MenuRig() {
    rt_.reset();
    Modules::SetLanguage(0);
    Modules::volumeA = Modules::volumeB = 1;
    GameMain::isPlayWithCom = true;
    DishSet& dishes = GetDishSet();
    for (size_t i = 0; i < dishes.materials.size(); ++i) dishes.materials[i]->mainTexture = dishes.textures[1][i];
  }
  MenuRig(const MenuRig&) = delete;
  MenuRig& operator=(const MenuRig&) = delete;

  Engine& engine() { return *rt_->engine; }
  Runtime& rt() { return *rt_; }
  PrefStore& prefs() { return *rt_->store; }
  LiveInput& input() { return *input_; }
  const std::string& dataDir() const { return dataDir_; }
  PageMenu* menu() { return engine().FindComponent<PageMenu>(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }
  /// Runs frames, letting real time pass beside them (for work on other threads), until `done`
  /// holds or `realSeconds` have gone; answers `done()`.
  bool RunUntil(const std::function<bool()>& done, float realSeconds = 5) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<float>(realSeconds);
    while (!done() && std::chrono::steady_clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }

  /// Where a 3D button's collider centre shows on the screen.
  Vec2 ButtonOnScreen(const std::string& name) {
    GameObject* b = engine().Find(name);
    EXPECT_NE(b, nullptr) << name;
    if (!b) return Vec2(0);
    const auto* box = b->GetComponent<BoxCollider>();
    EXPECT_NE(box, nullptr) << name << " has no collider to press";
    if (!box) return Vec2(0);
    const Vec3 s = Camera::main()->WorldToScreenPoint(b->transform().TransformPoint(box->center()));
    return Vec2(s.x, s.y);
  }
  /// Press at `from`, release at `to` (a frame each).
  void Tap(Vec2 from, Vec2 to) {
    input().Down(from);
    Frames(1);
    input().Up(to);
    Frames(1);
  }
  void Tap(Vec2 at) { Tap(at, at); }
  /// Taps a 3D button and lets its command run (0.25 s) and its box open.
  void Press(const std::string& name, float settle = 0.8f) {
    Tap(ButtonOnScreen(name));
    Seconds(settle);
  }
  void Click(const std::string& command, float settle = 0.1f) {
    input().Click(command);
    Frames(1);
    Seconds(settle);
  }
  void Back(float settle = 0.1f) {
    input().Back();
    Frames(1);
    Seconds(settle);
  }

  /// Closes the full-screen ad on the screen (the menu asks for an interstitial as it starts).
  bool CloseAd(float wait = 3) { return CloseHouseAd(*rt_, input(), [this](int n) { Frames(n); }, wait); }

  /// An object of the scene by name, active or not (Engine::Find sees active ones only).
  GameObject* Box(const std::string& name) {
    for (const auto& o : engine().objects())
      if (o->name() == name && !o->destroyRequested()) return o.get();
    return nullptr;
  }
  bool BoxActive(const std::string& name) {
    GameObject* b = Box(name);
    return b && b->activeSelf();
  }
  std::string BoxState(const std::string& name) {
    GameObject* b = Box(name);
    const Animator* a = b ? b->GetComponent<Animator>() : nullptr;
    return a && b->activeSelf() ? a->GetCurrentStateName() : "";
  }
  std::string Backdrop() { return engine().Find("BackgroundBlur")->GetComponent<Animator>()->GetCurrentStateName(); }
  /// The state dump's "menu" part.
  nlohmann::json Dump() {
    nlohmann::json j;
    menu()->DumpState(j);
    return j["menu"];
  }
  std::string Label(const std::string& name) { return Dump()["labels"][name]; }
  /// Sounds played since the rig started (or since ClearSounds).
  size_t SoundCount() { return engine().Get<AudioSystem>()->recording()->plays().size(); }
  void ClearSounds() { engine().Get<AudioSystem>()->recording()->Clear(); }

 private:
  std::string dataDir_;
  LiveInput* input_ = nullptr;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace tv::testing
