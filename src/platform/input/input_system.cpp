#include "platform/input/input_system.h"

#include <algorithm>
#include <set>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tv {

InputSystem::InputSystem(std::unique_ptr<InputSource> source) : source_(std::move(source)) {}

Touch* InputSystem::FindTouch(int fingerId) {
  for (Touch& t : state_.touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

void InputSystem::BeginFrame(Engine& engine) {
  // Last frame's edges are over: lifted fingers leave, the rest start the frame stationary.
  std::erase_if(state_.touches, [](const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
  });
  previous_.clear();
  for (Touch& t : state_.touches) {
    t.phase = TouchPhase::Stationary;
    t.deltaPosition = Vec2(0, 0);
    previous_.push_back(t.position);
  }
  if (pointerFinger_ >= 0 && !FindTouch(pointerFinger_)) pointerFinger_ = -1;
  state_.pointerDown = false;
  state_.pointerUp = false;
  state_.backReleased = false;
  state_.confirmReleased = false;
  state_.pendingClicks.clear();

  if (!source_) return;
  source_->Poll(engine, state_);

  std::vector<ContactEvent> events = std::move(deferred_);
  deferred_.clear();
  events.insert(events.end(), source_->contacts_.begin(), source_->contacts_.end());
  source_->contacts_.clear();
  ApplyContacts(std::move(events));
  // A pause (or a source that lost its contacts) lifts every finger now: a press held across it
  // would otherwise stay down for good, its release never arriving.
  const bool pausedNow = engine.paused() && !wasPaused_;
  wasPaused_ = engine.paused();
  if (pausedNow || source_->cancelAll_) ReleaseAll();
  source_->cancelAll_ = false;

  // Movement of the fingers that were already down.
  const size_t kept = previous_.size();
  for (size_t i = 0; i < state_.touches.size(); ++i) {
    Touch& t = state_.touches[i];
    if (i >= kept || t.phase == TouchPhase::Began) continue;
    t.deltaPosition = t.position - previous_[i];
    if (t.phase == TouchPhase::Stationary && t.deltaPosition != Vec2(0, 0)) t.phase = TouchPhase::Moved;
  }

  // The primary pointer.
  if (pointerFinger_ < 0)
    for (const Touch& t : state_.touches)
      if (t.phase == TouchPhase::Began) {
        pointerFinger_ = t.fingerId;
        state_.pointerDown = true;
        break;
      }
  state_.pointerHeld = false;
  if (const Touch* p = pointerFinger_ >= 0 ? FindTouch(pointerFinger_) : nullptr) {
    state_.pointerPosition = p->position;
    if (p->phase == TouchPhase::Ended || p->phase == TouchPhase::Canceled)
      state_.pointerUp = true;
    else
      state_.pointerHeld = true;
  }

  // Someone is using the game: a finger on the screen, a click, the back key, or the device
  // moved (a shake starts as a swing of more than a few hundredths of a g).
  constexpr float kMoved = 0.05f;
  const bool moved = glm::length(state_.acceleration - lastAcceleration_) > kMoved;
  lastAcceleration_ = state_.acceleration;
  if (!state_.touches.empty() || !state_.pendingClicks.empty() || state_.backReleased || state_.confirmReleased || moved) engine.NoteInput();
}

void InputSystem::ReleaseAll() {
  deferred_.clear();
  for (Touch& t : state_.touches)
    if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) t.phase = TouchPhase::Ended;
}

void InputSystem::ApplyContacts(std::vector<ContactEvent> events) {
  // A finger whose event had to wait keeps the rest of its events in order behind it.
  std::set<int> waiting;
  for (const ContactEvent& e : events) {
    if (waiting.count(e.fingerId)) {
      deferred_.push_back(e);
      continue;
    }
    Touch* t = FindTouch(e.fingerId);
    switch (e.action) {
      case InputSource::ContactAction::Down:
        if (!t) {
          state_.touches.push_back(Touch{e.fingerId, TouchPhase::Began, e.position, Vec2(0, 0)});
        } else if (t->phase == TouchPhase::Ended) {
          waiting.insert(e.fingerId);  // lifted this frame: it lands again next frame
          deferred_.push_back(e);
        } else {
          t->position = e.position;  // a second down of a finger that is down: just where it is
        }
        break;
      case InputSource::ContactAction::Move:
        if (t && t->phase != TouchPhase::Ended) t->position = e.position;
        break;
      case InputSource::ContactAction::Up:
        if (!t || t->phase == TouchPhase::Ended) break;
        if (t->phase == TouchPhase::Began) {
          waiting.insert(e.fingerId);  // pressed this frame: the release shows next frame
          deferred_.push_back(e);
        } else {
          t->position = e.position;
          t->phase = TouchPhase::Ended;
        }
        break;
    }
  }
}

InputSystem* InstallInput(Engine& engine, std::unique_ptr<InputSource> source) {
  if (engine.FindSubsystem<Subsystem>())
    Log::Warning("input: installed after other subsystems; they will see last frame's input");
  auto system = std::make_unique<InputSystem>(std::move(source));
  InputSystem* raw = system.get();
  engine.AddSubsystem(std::move(system));
  engine.Provide<InputState>(&raw->state());
  engine.Provide<InputSystem>(raw);
  return raw;
}

}  // namespace tv
