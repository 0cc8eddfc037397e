#pragma once
// What a browser page gives beyond SDL's events: the phone's motion (DeviceMotion, where SDL has
// no sensor) and the browser's back gesture. The desktop has neither (page_input.cpp); the web
// build listens for both (page_input_web.cpp). The SDL input source reads them every frame and
// feeds them to the same paths as a phone's sensor and back key.
#include <optional>

#include "platform/core/math.h"

namespace tv {

struct PageInput {
  /// The latest motion reading, in g with gravity, the game's way round (flat, face up: 0, 0, -1);
  /// none before the first reading.
  std::optional<Vec3> motion;
  /// The back gesture happened since the last call.
  bool back = false;
};

/// Starts listening (once; later calls do nothing). False where the page has no motion events.
bool StartPageInput();
/// What arrived since the last call.
PageInput TakePageInput();

}  // namespace tv
