#pragma once
// Where the frame's input comes from: the device (SDL) or a timed --script file.
//
// A source reports finger contacts as raw down / move / up events; the InputSystem turns them into
// touches with phases and movement, and derives the primary pointer from them. Everything else
// (back key, accelerometer, UI clicks, pause, screen size) the source writes itself.
#include <vector>

#include "platform/core/math.h"

namespace tv {

class Engine;
struct InputState;

class InputSource {
 public:
  virtual ~InputSource() = default;
  /// Called at the start of every frame, after last frame's per-frame flags were cleared.
  virtual void Poll(Engine& engine, InputState& state) = 0;
  /// Waits up to `milliseconds` for the device to have something to report; true when it has.
  /// Sources with nothing to wait for answer true at once.
  virtual bool WaitForInput(int milliseconds) {
    (void)milliseconds;
    return true;
  }

  enum class ContactAction { Down, Move, Up };
  struct ContactEvent {
    int fingerId = 0;
    ContactAction action = ContactAction::Down;
    Vec2 position{0, 0};  ///< pixels, origin bottom-left
  };

 protected:
  /// A finger (or the mouse, or a script pointer) touched the screen at `position`.
  void ContactDown(int fingerId, Vec2 position) { contacts_.push_back({fingerId, ContactAction::Down, position}); }
  void ContactMove(int fingerId, Vec2 position) { contacts_.push_back({fingerId, ContactAction::Move, position}); }
  void ContactUp(int fingerId, Vec2 position) { contacts_.push_back({fingerId, ContactAction::Up, position}); }
  /// Every finger that is down lifts where it last was (the window lost focus, was hidden or
  /// minimised, or the application went to the background: no release will ever come for them).
  void ContactCancelAll() { cancelAll_ = true; }

 private:
  friend class InputSystem;
  std::vector<ContactEvent> contacts_;
  bool cancelAll_ = false;
};

}  // namespace tv
