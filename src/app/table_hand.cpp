/*
 * Turns pushed touches, keys and swings into engine input and builds the bowl gestures from them.
 * A gesture queues a contact and then runs a frame, whose Poll passes it on, so the call returns
 * only once its frames are played. World points go through the main camera to find where the
 * finger belongs.
 */
#include "app/table_hand.h"

#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "table/game_main.h"

namespace tv {

namespace {
constexpr float kFrame = 1.0f / 60;
constexpr int kDragSteps = 12;  // frames a drag takes, one move each
}  // namespace

void PushedInput::Poll(Engine&, InputState& state) {
  for (auto& c : pending_) {
    if (c.action == ContactAction::Down) ContactDown(c.fingerId, c.position);
    if (c.action == ContactAction::Move) ContactMove(c.fingerId, c.position);
    if (c.action == ContactAction::Up) ContactUp(c.fingerId, c.position);
  }
  pending_.clear();
  // Each key flag lasts one poll: the next poll writes false unless the key was pushed again.
  state.backReleased = back_;
  back_ = false;
  state.confirmReleased = confirm_;
  confirm_ = false;
  for (auto& c : clicks_) state.pendingClicks.push_back(c);
  clicks_.clear();
  state.acceleration = swing_.Next(held_);
}

void PushedInput::Shake(float strength) { swing_.Queue(strength, kFrame); }

void TableHand::Frames(int n) {
  for (int i = 0; i < n; ++i) engine_.RunFrame(cadence_ ? cadence_() : kFrame);
}

void TableHand::Seconds(float seconds) {
  for (float t = 0; t < seconds;) {
    // Drawn once, so the time counted is the time played. The last frame may overshoot: 0.04 s at
    // 1/60 plays three frames, 0.05 s.
    const float dt = cadence_ ? cadence_() : kFrame;
    engine_.RunFrame(dt);
    t += dt;
  }
}

Vec2 TableHand::Screen(Vec3 world) const {
  Camera* cam = Camera::main();
  const Vec3 s = cam ? cam->WorldToScreenPoint(world) : Vec3(0);
  return Vec2(s.x, s.y);
}

Vec3 TableHand::TablePoint(Vec2 screen) const { return Camera::main()->ScreenToWorldPoint(Vec3(screen, 0)); }

Vec2 TableHand::BowlOnScreen() const {
  return Screen(engine_.FindComponent<GameMain>()->bowlObject->transform().position() + Vec3(0, 3, 0));
}

void TableHand::OpenBowl() { Drag(BowlOnScreen(), Screen(Vec3(9, 0, -3)), 0); }

void TableHand::CloseBowl() {
  const Vec2 from = BowlOnScreen();
  // The bowl keeps its offset from the finger's table point: aim the finger so the bowl lands on
  // the centre.
  const Vec3 grab = TablePoint(from) - engine_.FindComponent<GameMain>()->bowlObject->transform().position();
  // Six still frames cut the remaining gap to 1/64 before the finger lifts.
  Drag(from, Screen(Vec3(grab.x, 0, grab.z)), 6);  // the bowl closes half the remaining distance every frame
  Frames(2);
}

void TableHand::Drag(Vec2 from, Vec2 to, int holdFrames) {
  input_.Down(from);
  Frames(1);
  for (int i = 1; i <= kDragSteps; ++i) {
    // At i = 12 the fraction is 1, so the finger reaches the target before Up.
    input_.Move(from + (to - from) * (static_cast<float>(i) / kDragSteps));
    Frames(1);
  }
  Frames(holdFrames);
  input_.Up(to);
  Frames(1);
}

}  // namespace tv
