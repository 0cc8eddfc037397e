#pragma once
// The --dump-state JSON: what a test or a player reads of the running game in one object.
#include <nlohmann/json.hpp>

namespace tv {
class Engine;

/// The --dump-state object: scene, game time, frames, every active component's own part, the
/// screen UI's buttons, the consent service's state, the screen orientation and how far the
/// input script has played.
nlohmann::json DumpState(const Engine& engine);
}  // namespace tv
