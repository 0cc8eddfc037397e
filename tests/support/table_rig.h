#pragma once
// The one table rig of the tests: the real "GameMain" scene on the game's own runtime set-up
// (InstallRuntime, as the program), headless, driven frame by frame. Input comes from a script in
// the command line's language, or is pushed by the test between frames (gesture verbs below). The
// store is in memory unless a data folder is given; pictures need `pictures` (GL offscreen).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ads/ad_controller.h"
#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_screen.h"
#include "app/game_app.h"
#include "app/headless_env.h"
#include "app/table_hand.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/input/script.h"
#include "platform/input/script_source.h"
#include "platform/input/shake_swing.h"
#include "platform/prefs/memory_pref_store.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/services/random.h"
#include "flow/process_globals.h"
#include "table/game_main.h"
#include "test_dirs.h"

namespace tv::testing {

/// Input the test pushes between frames; applied at the start of the next frame.
using LiveInput = PushedInput;

/// An empty data folder of its own for the running test, removed when the test program ends.
inline std::string FreshDataDir(const std::string& name) { return MakeTestDir("test-" + name).string(); }

/// The runtime's house-ad network, or nullptr when it runs another one.
inline HouseAdNetwork* HouseAdsOf(Runtime& rt) { return dynamic_cast<HouseAdNetwork*>(rt.ads.get()); }

/// Closes the house ad's full-screen card as a player does: waits for its close button (at most
/// `wait` seconds of frames), then clicks it. False when no card was up.
inline bool CloseHouseAd(Runtime& rt, LiveInput& input, const std::function<void(int)>& frames, float wait = 3) {
  HouseAdNetwork* ads = HouseAdsOf(rt);
  if (!ads || !ads->cardUp()) return false;
  for (int i = 0; i < static_cast<int>(wait * 60) && !ads->screen().closable(); ++i) frames(1);
  input.Click(HouseAdNetwork::kCloseCommand);
  frames(2);
  return true;
}

class TableRig {
 public:
  struct Options {
    bool withComputer = true;
    uint64_t seed = 7;          ///< the game's random numbers (the seeds' deal, the notes' places)
    std::string dataDir;        ///< the store's folder; empty: the rig's in-memory store
    std::string script;         ///< timed input; empty: input pushed through input()
    bool pictures = false;      ///< a GL offscreen renderer, for screenshots
    AdNetworkMaker makeAds;     ///< the advertising network; empty: the game's house ads
  };

  /// Not yet loaded: the in-memory store may be filled first (store(), or SaveLoadData).
  TableRig() {
    PrepareHeadlessEnvironment(true);
    BindProcessGlobals(nullptr, memory_.get());
  }
  /// A table in that mode, loaded at once, its store in a fresh data folder (or in `dataDir`).
  explicit TableRig(bool withComputer, uint64_t seed = 7, std::string dataDir = "") : TableRig() {
    Options o;
    o.withComputer = withComputer;
    o.seed = seed;
    o.dataDir = dataDir.empty() ? FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name())
                                : std::move(dataDir);
    if (!Load(o)) ADD_FAILURE() << error_;
    Frames(2);
  }
  ~TableRig() {
    if (!rt_) BindProcessGlobals(nullptr, nullptr);
  }

  /// Loads "GameMain"; false with error() set when the script is bad or the scene does not load.
  bool Load(const Options& o) {
    AppOptions app;
    app.headless = true;
    app.dataDir = o.dataDir;
    app.seed = o.seed;
    app.seedGiven = true;
    app.scene = "GameMain";
    app.mode = o.withComputer ? "computer" : "friends";
    app.trace = true;  // records every sound played (the log itself stays quiet)
    dataDir_ = o.dataDir;
    std::unique_ptr<InputSource> in;
    if (!o.script.empty()) {
      ScriptParseResult parsed = ParseScript(o.script);
      if (!parsed.ok()) {
        error_ = parsed.error;
        return false;
      }
      in = std::make_unique<ScriptSource>(parsed.script);
    } else {
      auto live = std::make_unique<LiveInput>();
      input_ = live.get();
      in = std::move(live);
    }
    RuntimeExtras extras;
    if (o.dataDir.empty()) extras.store = std::move(memory_);
    extras.offscreenPixels = o.pictures;
    extras.makeAds = o.makeAds;
    rt_ = CreateRuntime(app, std::move(in), error_, std::move(extras));
    return rt_ != nullptr && game() != nullptr;
  }
  /// Shorthand of the scene tests: a scripted table in the given mode, with or without pictures.
  bool Load(const std::string& script = "", bool pictures = false, bool withComputer = true) {
    Options o;
    o.script = script;
    o.pictures = pictures;
    o.withComputer = withComputer;
    o.seed = randomSeed;
    return Load(o);
  }

  /// Seed for Load(script, ...).
  uint64_t randomSeed = 7;

  Engine& engine() { return *rt_->engine; }
  PrefStore& store() { return rt_ ? *rt_->store : *memory_; }
  Renderer* renderer() { return rt_ ? rt_->renderer : nullptr; }
  LiveInput& input() {
    EXPECT_NE(input_, nullptr) << "a scripted table takes no pushed input";
    return *input_;
  }
  /// The table controller of the loaded scene (nullptr once the table has been left).
  GameMain* game() { return rt_ ? engine().FindComponent<GameMain>() : nullptr; }
  const std::string& dataDir() const { return dataDir_; }
  const std::string& error() const { return error_; }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  /// Where a world point shows on the screen.
  Vec2 Screen(Vec3 world) { return hand().Screen(world); }
  /// The point on the table plane under a screen point (what the table's drags follow).
  Vec3 TablePoint(Vec2 screen) { return hand().TablePoint(screen); }
  Vec2 BowlOnScreen() { return hand().BowlOnScreen(); }

  /// A whole tap: down, a frame, up, a frame.
  void Tap(Vec2 p) {
    input().Down(p);
    Frames(1);
    input().Up(p);
    Frames(1);
  }
  /// Shakes and waits for the seeds to settle under the bowl.
  void ShakeAndSettle(float strength = 2, float settle = 1.5f) {
    input().Shake(strength);
    Frames(12);
    Seconds(settle);
  }
  /// Lifts the covered bowl and drags it aside (well past the open distance), then lets go.
  void OpenBowl() { hand().OpenBowl(); }
  /// Waits until the open bowl's seeds have been read and shown (or the time runs out).
  bool WaitForResult(float seconds = 6) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (game()->resultShown()) return true;
      Frames(1);
    }
    return game()->resultShown();
  }
  /// The advertising network the table's ad controller talks to.
  AdNetwork* ads() { return rt_ ? rt_->ads.get() : nullptr; }
  /// The house ads this table shows (the game's default advertising network).
  HouseAdNetwork* houseAds() { return HouseAdsOf(*rt_); }
  bool adOnScreen() { return houseAds() && houseAds()->cardUp(); }
  /// Closes the full-screen ad on the screen as a player does: waits for its close button (at
  /// most `wait` seconds), then clicks it. False when no ad was up.
  bool CloseAd(float wait = 3) { return CloseHouseAd(*rt_, input(), [this](int n) { Frames(n); }, wait); }

  /// Puts the bowl back over the plate.
  void CloseBowl() { hand().CloseBowl(); }
  /// Writes a picture of game second `at` (the rig must have been loaded with pictures).
  bool Shoot(const std::string& path, float at) {
    renderer()->RequestScreenshot(path, at);
    while (!renderer()->screenshotWritten() && engine().time().time < at + 1) engine().RunFrame(1.0f / 60);
    return renderer()->screenshotWritten();
  }

 private:
  TableHand hand() { return TableHand(engine(), input()); }

  std::unique_ptr<MemoryPrefStore> memory_ = std::make_unique<MemoryPrefStore>();
  std::string dataDir_, error_;
  LiveInput* input_ = nullptr;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace tv::testing
