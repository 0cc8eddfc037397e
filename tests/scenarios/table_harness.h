#pragma once
// Drives the real table scene headless, frame by frame, with input pushed by the test: the same
// set-up as the game program (preference store, subsystems, scenes), a fresh data folder each time.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/game_app.h"
#include "app/headless_env.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/input/shake_swing.h"
#include "platform/render/camera.h"
#include "table/game_main.h"

namespace tv::testing_support {

/// Input the test pushes between frames; applied at the start of the next frame.
class LiveInput : public InputSource {
 public:
  void Poll(Engine&, InputState& state) override {
    for (auto& c : pending_) {
      if (c.action == ContactAction::Down) ContactDown(c.fingerId, c.position);
      if (c.action == ContactAction::Move) ContactMove(c.fingerId, c.position);
      if (c.action == ContactAction::Up) ContactUp(c.fingerId, c.position);
    }
    pending_.clear();
    state.backReleased = back_;
    back_ = false;
    for (auto& c : clicks_) state.pendingClicks.push_back(c);
    clicks_.clear();
    state.acceleration = swing_.Next(held_);
  }
  void Down(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Down, p}); }
  void Move(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Move, p}); }
  void Up(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Up, p}); }
  void Back() { back_ = true; }
  void Click(const std::string& command) { clicks_.push_back(command); }
  void Shake(float strength) { swing_.Queue(strength, 1.0f / 60); }
  bool shaking() const { return swing_.active(); }

 private:
  std::vector<ContactEvent> pending_;
  std::vector<std::string> clicks_;
  bool back_ = false;
  ShakeSwing swing_;
  Vec3 held_{0, 0, -1};
};

inline std::string FreshDataDir(const std::string& name) {
  const auto dir = std::filesystem::temp_directory_path() /
                   ("tarvona-test-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

class Table {
 public:
  /// A table in the given mode; `dataDir` empty makes a fresh one.
  explicit Table(bool withComputer, uint64_t seed = 7, std::string dataDir = "") {
    PrepareHeadlessEnvironment(true);
    dataDir_ = dataDir.empty() ? FreshDataDir(::testing::UnitTest::GetInstance()->current_test_info()->name())
                               : dataDir;
    AppOptions o;
    o.headless = true;
    o.dataDir = dataDir_;
    o.seed = seed;
    o.seedGiven = true;
    o.mode = withComputer ? "computer" : "friends";
    o.trace = true;  // records every sound played (the log itself stays quiet)
    auto in = std::make_unique<LiveInput>();
    input_ = in.get();
    std::string error;
    rt_ = CreateRuntime(o, std::move(in), error);
    if (!rt_) ADD_FAILURE() << error;
    Frames(2);
  }

  Engine& engine() { return *rt_->engine; }
  LiveInput& input() { return *input_; }
  GameMain* game() { return GameMain::instance.get(); }
  const std::string& dataDir() const { return dataDir_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine().RunFrame(1.0f / 60);
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

  /// Where a world point shows on the screen.
  Vec2 Screen(Vec3 world) {
    Camera* cam = Camera::main();
    const Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3(0);
    return Vec2(s.x, s.y);
  }
  /// The point on the table plane under a screen point (what the table's drags follow).
  Vec3 TablePoint(Vec2 screen) { return Camera::main()->ScreenToWorldPoint(Vec3(screen, 0)); }
  Vec2 BowlOnScreen() { return Screen(game()->bowlObject->transform().position() + Vec3(0, 3, 0)); }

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
  /// Lifts the covered bowl and drags it aside (well past 2.5 units), then lets go.
  void OpenBowl() {
    const Vec2 from = BowlOnScreen();
    const Vec2 to = Screen(Vec3(9, 0, -3));
    input().Down(from);
    Frames(1);
    for (int i = 1; i <= 12; ++i) {
      input().Move(from + (to - from) * (static_cast<float>(i) / 12));
      Frames(1);
    }
    input().Up(to);
    Frames(1);
  }
  /// Waits until the open bowl's seeds have been read and shown (or the time runs out).
  bool WaitForResult(float seconds = 6) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (game()->resultShown()) return true;
      Frames(1);
    }
    return game()->resultShown();
  }
  /// Puts the bowl back over the plate.
  void CloseBowl() {
    const Vec2 from = BowlOnScreen();
    // The bowl keeps its offset from the finger's table point: aim the finger so the bowl lands
    // on the centre.
    const Vec3 grab = TablePoint(from) - game()->bowlObject->transform().position();
    const Vec2 to = Screen(Vec3(grab.x, 0, grab.z));
    input().Down(from);
    Frames(1);
    for (int i = 1; i <= 12; ++i) {
      input().Move(from + (to - from) * (static_cast<float>(i) / 12));
      Frames(1);
    }
    Frames(6);  // the bowl closes half the remaining distance every frame
    input().Up(to);
    Frames(3);
  }

 private:
  std::string dataDir_;
  LiveInput* input_ = nullptr;
  std::unique_ptr<Runtime> rt_;
};

}  // namespace tv::testing_support
