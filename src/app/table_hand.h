#pragma once
// Playing the game from code as a player's hand does: input pushed between frames (touches, the
// back key, button clicks, swings of the phone), and the table's two bowl gestures (lifting the
// covered bowl aside, putting it back on the plate). The shakes audit plays the table this way,
// and so do the tests' rigs.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/input/input_source.h"
#include "platform/input/shake_swing.h"

namespace tv {

class Engine;

/// Input pushed between frames; applied at the start of the next frame.
class PushedInput : public InputSource {
 public:
  void Poll(Engine& engine, InputState& state) override;

  void Down(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Down, p}); }
  void Move(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Move, p}); }
  void Up(Vec2 p, int finger = 0) { pending_.push_back({finger, ContactAction::Up, p}); }
  void Back() { back_ = true; }
  void Confirm() { confirm_ = true; }
  void Click(const std::string& command) { clicks_.push_back(command); }
  /// A swing of the phone the shake detector accepts, played over the next frames.
  void Shake(float strength);
  bool shaking() const { return swing_.active(); }

 private:
  std::vector<ContactEvent> pending_;
  std::vector<std::string> clicks_;
  bool back_ = false;
  bool confirm_ = false;
  ShakeSwing swing_;
  Vec3 held_{0, 0, -1};
};

/// The table's gestures, over the engine's loaded table, one 1/60 s frame at a time.
class TableHand {
 public:
  TableHand(Engine& engine, PushedInput& input) : engine_(engine), input_(input) {}

  void Frames(int n);
  /// Plays frames until `seconds` of game time have passed.
  void Seconds(float seconds);
  /// Each frame's length from now on (a player's phone never keeps one fixed timing); empty: 1/60 s.
  void SetCadence(std::function<float()> frameSeconds) { cadence_ = std::move(frameSeconds); }
  /// Where a world point shows on the screen ((0, 0) without a camera).
  Vec2 Screen(Vec3 world) const;
  /// The point on the table plane under a screen point (what the table's drags follow).
  Vec3 TablePoint(Vec2 screen) const;
  /// A grip point on the bowl, on the screen.
  Vec2 BowlOnScreen() const;
  /// Lifts the covered bowl and drags it aside (well past the open distance), then lets go.
  void OpenBowl();
  /// Puts the bowl back over the plate.
  void CloseBowl();

 private:
  void Drag(Vec2 from, Vec2 to, int holdFrames);

  Engine& engine_;
  PushedInput& input_;
  std::function<float()> cadence_;
};

}  // namespace tv
