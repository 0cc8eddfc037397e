#include "platform/input/script_source.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"

namespace tv {
namespace {
// Game time adds up frame lengths in single precision: an event due "at 1" must not slip a frame
// because sixty frames of 1/60 s sum to a hair under one second.
constexpr double kTimeSlack = 1e-4;
}  // namespace

ScriptSource::ScriptSource(Script script) : script_(std::move(script)) {}

void ScriptSource::Poll(Engine& engine, InputState& state) {
  const double now = engine.time().time;
  while (next_ < script_.events.size() && script_.events[next_].time <= now + kTimeSlack)
    Apply(script_.events[next_++], engine, state);
  state.acceleration = swing_.Next(heldAcceleration_);
}

void ScriptSource::Apply(const ScriptEvent& e, Engine& engine, InputState& state) {
  switch (e.kind) {
    case ScriptEventKind::Touch:
    case ScriptEventKind::Pointer:
      if (e.action == ContactAction::Down)
        ContactDown(e.fingerId, e.position);
      else if (e.action == ContactAction::Move)
        ContactMove(e.fingerId, e.position);
      else
        ContactUp(e.fingerId, e.position);
      break;
    case ScriptEventKind::Accel:
      heldAcceleration_ = e.acceleration;
      break;
    case ScriptEventKind::Shake: {
      // Planned for frames as long as the last one (headless runs have fixed frames).
      const float dt = engine.time().deltaTime > 0 ? engine.time().deltaTime : 1.0f / 60.0f;
      swing_.Queue(e.strength, dt);
      break;
    }
    case ScriptEventKind::Back:
      state.backReleased = true;
      break;
    case ScriptEventKind::Confirm:
      state.confirmReleased = true;
      break;
    case ScriptEventKind::Click:
      state.pendingClicks.push_back(e.command);
      break;
    case ScriptEventKind::Pause:
      if (!engine.paused()) engine.SetPaused(true);
      break;
    case ScriptEventKind::Resume:
      if (engine.paused()) engine.SetPaused(false);
      break;
    case ScriptEventKind::Screen:
      engine.screen().width = e.width;
      engine.screen().height = e.height;
      break;
  }
  if (Log::Tracing()) Log::Trace("script line " + std::to_string(e.line) + " applied");
}

}  // namespace tv
