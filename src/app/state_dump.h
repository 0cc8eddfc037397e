#pragma once
#include <nlohmann/json.hpp>

namespace tv {
class Engine;

/// The --dump-state object: scene, game time, frames, and every active component's own part.
nlohmann::json DumpState(const Engine& engine);
}  // namespace tv
