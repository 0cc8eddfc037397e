#pragma once
// The input subsystem: at the start of every frame it clears last frame's flags, lets the source
// poll, and turns the reported contacts into touches (phase, position, movement) and the primary
// pointer. Components read the result with engine().Get<InputState>().
//
// Touch rules, per finger:
//   - a finger that went down this frame has phase Began and no movement;
//   - later frames it is Moved when its position changed since the last frame, else Stationary;
//   - the frame it lifts it is still listed, phase Ended; the next frame it is gone;
//   - a finger changes edge at most once a frame: an up that arrives on the same frame as its down
//     (a quick tap) is held over to the next frame, so the press and the release are each seen.
//   - when the application pauses (or the source says every contact is gone: focus lost, window
//     hidden or minimised) every finger lifts that frame where it was, and contact events still
//     waiting are dropped, so no press outlives the pause and the next press starts afresh.
// The primary pointer is the first finger that goes down while no pointer is held; it stays the
// pointer until it lifts. Later fingers add touches but do not press the pointer.
#include <memory>
#include <vector>

#include "platform/core/subsystem.h"
#include "platform/input/input.h"
#include "platform/input/input_source.h"

namespace tv {

class Engine;

class InputSystem : public Subsystem {
 public:
  explicit InputSystem(std::unique_ptr<InputSource> source);

  void BeginFrame(Engine& engine) override;

  InputState& state() { return state_; }
  const InputState& state() const { return state_; }
  InputSource* source() const { return source_.get(); }

 private:
  using ContactEvent = InputSource::ContactEvent;
  void ApplyContacts(std::vector<ContactEvent> events);
  void ReleaseAll();
  Touch* FindTouch(int fingerId);

  std::unique_ptr<InputSource> source_;
  InputState state_;
  std::vector<Vec2> previous_;          ///< touch positions at the start of the frame, by index
  std::vector<ContactEvent> deferred_;  ///< contact events held over to the next frame
  int pointerFinger_ = -1;              ///< finger acting as the primary pointer, -1 for none
  bool wasPaused_ = false;              ///< the engine was paused at the end of the last frame
  Vec3 lastAcceleration_{0, 0, -1};     ///< last frame's, to tell a moved device
};

/// Adds the input subsystem (it must be the first subsystem, so input is ready before anything
/// else runs) and offers its state to components as engine.Get<InputState>().
InputSystem* InstallInput(Engine& engine, std::unique_ptr<InputSource> source);

}  // namespace tv
