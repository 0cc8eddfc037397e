#include "app/shake_audit.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>

#include "app/game_app.h"
#include "app/headless_env.h"
#include "flow/scene_names.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"
#include "platform/input/shake_swing.h"
#include "platform/render/camera.h"
#include "table/game_main.h"
#include "table/seed_faces.h"

namespace tv {

namespace {

constexpr float kFrame = 1.0f / 60;

// The finger and the phone, pushed between frames.
class Hand : public InputSource {
 public:
  void Poll(Engine&, InputState& state) override {
    for (auto& c : pending_) {
      if (c.action == ContactAction::Down) ContactDown(c.fingerId, c.position);
      if (c.action == ContactAction::Move) ContactMove(c.fingerId, c.position);
      if (c.action == ContactAction::Up) ContactUp(c.fingerId, c.position);
    }
    pending_.clear();
    state.acceleration = swing_.Next(Vec3(0, 0, -1));
  }
  void Touch(ContactAction a, Vec2 p) { pending_.push_back({0, a, p}); }
  void Shake(float strength) { swing_.Queue(strength, kFrame); }

 private:
  std::vector<ContactEvent> pending_;
  ShakeSwing swing_;
};

struct Player {
  Engine& engine;
  Hand& hand;
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.RunFrame(kFrame);
  }
  GameMain* game() { return GameMain::instance.get(); }
  Vec2 Screen(Vec3 w) {
    const Vec3 s = Camera::main()->WorldToScreenPoint(w);
    return Vec2(s.x, s.y);
  }
  Vec2 Bowl() { return Screen(game()->bowlObject->transform().position() + Vec3(0, 3, 0)); }
  void Drag(Vec2 from, Vec2 to, int steps, int hold) {
    hand.Touch(InputSource::ContactAction::Down, from);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      hand.Touch(InputSource::ContactAction::Move, from + (to - from) * (static_cast<float>(i) / steps));
      Frames(1);
    }
    Frames(hold);
    hand.Touch(InputSource::ContactAction::Up, to);
    Frames(1);
  }
  // The bowl keeps its offset from the finger: aim so that it lands on the plate's centre.
  void PutBack() {
    const Vec2 from = Bowl();
    const Vec3 grab = Camera::main()->ScreenToWorldPoint(Vec3(from, 0)) - game()->bowlObject->transform().position();
    Drag(from, Screen(Vec3(grab.x, 0, grab.z)), 12, 6);
    Frames(3);
  }
};

}  // namespace

bool AuditShakes(const AppOptions& given, long shakes, std::vector<uint8_t>& faces, std::string& error,
                 std::ostream* progress) {
  PrepareHeadlessEnvironment(true);
  // A data folder of its own: the audit's turns never enter the player's history.
  const auto dir = std::filesystem::temp_directory_path() / ("tarvona-audit-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  // Straight to the table with friends, and no advertising card ever over it.
  ::setenv("TARVONA_ADS", "none", 1);
  AppOptions o;
  o.headless = true;
  o.scene = scene_name::kGameMain;
  o.mode = "friends";
  o.dataDir = dir.string();
  o.seed = given.seed;
  o.seedGiven = given.seedGiven;
  auto in = std::make_unique<Hand>();
  Hand* hand = in.get();
  auto rt = CreateRuntime(o, std::move(in), error);
  if (!rt) return false;
  Player p{*rt->engine, *hand};
  p.Frames(2);
  bool ok = true;
  for (long i = 0; i < shakes && ok; ++i) {
    hand->Shake(1);  // the default strength of a swing
    p.Frames(12);
    p.Frames(90);    // the seeds settle under the bowl
    p.Drag(p.Bowl(), p.Screen(Vec3(9, 0, -3)), 12, 0);
    int waited = 0;
    while (!p.game()->resultShown() && waited++ < 360) p.Frames(1);
    if (!p.game()->resultShown()) {
      error = "shake " + std::to_string(i + 1) + " showed no result";
      ok = false;
      break;
    }
    int f = 0;
    GameObject* seeds[] = {p.game()->m1Object, p.game()->m2Object, p.game()->m3Object, p.game()->m4Object};
    for (int s = 0; s < 4; ++s)
      if (IsTurnedOver(seeds[s]->transform().eulerAngles())) f |= 1 << s;
    faces.push_back(static_cast<uint8_t>(f));
    p.PutBack();
    if (progress && (i + 1) % 500 == 0) *progress << "audit: " << (i + 1) << " shakes\n" << std::flush;
  }
  rt.reset();
  std::filesystem::remove_all(dir);
  return ok;
}

}  // namespace tv
