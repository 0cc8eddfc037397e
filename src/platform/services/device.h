#pragma once
// What the game asks of the device itself: the region the player's system is set to, and the
// screen orientation the window should take (on phones SDL's orientation hint; a desktop window
// keeps its shape and the choice is only recorded and traced).
#include <string>

#include "platform/core/screen.h"
#include "platform/core/subsystem.h"

namespace tv {

/// The country of the system's preferred locale as two upper-case letters ("DE"), or "" when the
/// system names none (the "C" locale).
std::string SystemRegion();

const char* ToString(ScreenOrientation orientation);

/// Applies Engine::screen().orientation to the window whenever a component changed it, once per
/// change, with a trace line "screen orientation <name>".
class OrientationHint : public Subsystem {
 public:
  void BeginFrame(Engine& engine) override { Apply(engine); }
  void AfterUpdate(Engine& engine) override { Apply(engine); }

 private:
  void Apply(Engine& engine);
  bool applied_ = false;
  ScreenOrientation last_ = ScreenOrientation::LandscapeLeft;
};

}  // namespace tv
