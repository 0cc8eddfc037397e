#pragma once
// Plays a parsed script against game time: at the start of each frame every event whose time has
// come (time <= the game time at the start of the frame) is applied, in script order.
#include "platform/input/input_source.h"
#include "platform/input/script.h"
#include "platform/input/shake_swing.h"

namespace tv {

class ScriptSource : public InputSource {
 public:
  explicit ScriptSource(Script script);

  void Poll(Engine& engine, InputState& state) override;

  /// Events not yet applied.
  size_t remaining() const { return script_.events.size() - next_; }
  /// Every event applied and no swing still playing.
  bool finished() const { return remaining() == 0 && !swing_.active(); }

 private:
  void Apply(const ScriptEvent& e, Engine& engine, InputState& state);

  Script script_;
  size_t next_ = 0;
  Vec3 heldAcceleration_{0, 0, -1};
  ShakeSwing swing_;
};

}  // namespace tv
