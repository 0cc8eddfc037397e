/*
 * Runs a state machine on one object. Ready builds the parameter list and enters the default state
 * whenever the controller differs from the one last built, so the setters, Play and Advance go
 * through it first. Advance alternates between firing transitions and spending time in the current
 * state, then Sample poses the object. The const getters do not build anything: before the first
 * build they give zero, false or an empty name.
 */
#include "platform/animation/animator.h"
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tv {

namespace {
// Most state changes one evaluation may make: stops a cycle of zero-length states or of
// condition-only transitions from freezing the frame.
constexpr int kMaxChangesPerStep = 32;

const char* ParamTypeName(AnimatorParameter::Type t) {
  switch (t) {
    case AnimatorParameter::Type::Trigger: return "trigger";
    case AnimatorParameter::Type::Bool: return "bool";
    case AnimatorParameter::Type::Float: return "float";
    case AnimatorParameter::Type::Int: return "int";
  }
  return "?";
}
}  // namespace

// The parameters, state and clip binding are left out on purpose: they belong to the source's
// object. With built_ null, the copy's first Ready builds its own.
Animator::Animator(const Animator& other)
    : Component(other),
      controller(other.controller),
      speed(other.speed),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable) {}

bool Animator::Ready() {
  if (!controller || controller->states.empty()) return false;
  if (controller.get() == built_) return true;
  // Each controller's problems are logged once, however many animators share it. Weak references
  // keep the identity of a freed controller from passing to a new one at the same address.
  static std::set<std::weak_ptr<const AnimatorController>, std::owner_less<>> reported;
  if (reported.insert(controller).second)
    for (const std::string& problem : controller->Validate()) Log::Warning(problem);
  // Holding the built controller also keeps its address taken, so the pointer comparison above
  // cannot mistake a new controller for the old one.
  keep_ = controller;
  built_ = controller.get();
  params_.clear();
  // The first declaration of a name wins, so the controller's own parameters come before names
  // merely used by transitions. A number that is used in a condition but not declared becomes a
  // bool here, and SetFloat on it is then refused with a warning.
  auto declare = [&](const std::string& name, AnimatorParameter::Type type, float value) {
    if (name.empty()) return;
    for (const Param& p : params_)
      if (p.name == name) return;
    params_.push_back({name, type, value});
  };
  for (const AnimatorParameter& p : controller->parameters) declare(p.name, p.type, p.defaultValue);
  for (const AnimatorTransition& t : controller->transitions) {
    declare(t.trigger, AnimatorParameter::Type::Trigger, 0);
    for (const AnimatorCondition& c : t.conditions) declare(c.parameter, AnimatorParameter::Type::Bool, 0);
  }
  // Needs built_ set first, because Sample reads the state from it. The states are known to be
  // non-empty, so the index is valid.
  Enter(controller->DefaultStateIndex());
  Sample();
  return true;
}

// Building first means a trigger set before the first Advance is kept, and one set after a
// controller swap goes to the new controller. The result points into params_ and holds until the
// next rebuild.
Animator::Param* Animator::FindParam(const std::string& name, AnimatorParameter::Type type, bool warn) {
  if (!Ready()) {
    if (warn) Log::Warning("Animator on \"" + gameObject()->name() + "\" has no controller; \"" + name + "\" ignored");
    return nullptr;
  }
  for (Param& p : params_) {
    if (p.name != name) continue;
    // A trigger and a bool are both flags; numbers are interchangeable as in a float field.
    const bool flag = [](AnimatorParameter::Type t) {
      return t == AnimatorParameter::Type::Trigger || t == AnimatorParameter::Type::Bool;
    }(type);
    // Only the family has to match: SetBool may set a trigger and SetInteger a float, but SetFloat
    // on a bool is refused.
    const bool pflag = p.type == AnimatorParameter::Type::Trigger || p.type == AnimatorParameter::Type::Bool;
    if (flag != pflag) {
      if (warn)
        Log::Warning("Animator parameter \"" + name + "\" is a " + ParamTypeName(p.type) + ", not a " + ParamTypeName(type));
      return nullptr;
    }
    return &p;
  }
  if (warn)
    Log::Warning("Animator on \"" + gameObject()->name() + "\": controller \"" + controller->name +
                 "\" has no parameter \"" + name + "\"");
  return nullptr;
}

const Animator::Param* Animator::FindParam(const std::string& name) const {
  for (const Param& p : params_)
    if (p.name == name) return &p;
  return nullptr;
}

void Animator::SetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Trigger, true)) p->value = 1;
}
void Animator::ResetTrigger(const std::string& name) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Trigger, true)) p->value = 0;
}
bool Animator::IsTriggerSet(const std::string& name) const {
  const Param* p = FindParam(name);
  return p && p->value != 0;
}
void Animator::SetBool(const std::string& name, bool value) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Bool, true)) p->value = value ? 1.0f : 0.0f;
}
void Animator::SetFloat(const std::string& name, float value) {
  // NaN and infinity become 0, so the rounding in GetInteger and in the conditions gets a finite
  // number.
  if (Param* p = FindParam(name, AnimatorParameter::Type::Float, true)) p->value = std::isfinite(value) ? value : 0;
}
void Animator::SetInteger(const std::string& name, int value) {
  if (Param* p = FindParam(name, AnimatorParameter::Type::Int, true)) p->value = static_cast<float>(value);
}
bool Animator::GetBool(const std::string& name) const { return IsTriggerSet(name); }
float Animator::GetFloat(const std::string& name) const {
  const Param* p = FindParam(name);
  return p ? p->value : 0.0f;
}
int Animator::GetInteger(const std::string& name) const { return static_cast<int>(std::lround(GetFloat(name))); }

const std::string& Animator::GetCurrentStateName(int layer) const {
  static const std::string kNone;
  // state_ is an index into built_. After a controller swap it says nothing about the new one, so
  // the name is empty until Ready has run again.
  if (!built_ || state_ < 0 || built_ != controller.get()) return kNone;
  return built_->states[static_cast<size_t>(state_)].name;
}

bool Animator::IsInState(const std::string& stateName) const { return GetCurrentStateName() == stateName; }

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  AnimatorStateInfo info;
  info.name = GetCurrentStateName(layer);
  if (info.name.empty()) return info;
  info.time = stateTime_;
  info.length = built_->StateLength(state_);
  // Not capped: 3 s in a 2 s state gives 1.5. A state of no length counts as finished, so code
  // waiting for 1 does not wait forever.
  info.normalizedTime = info.length > 0 ? stateTime_ / info.length : 1.0f;
  return info;
}

void Animator::Play(const std::string& stateName, float atNormalizedTime) {
  if (!Ready()) return;
  const int i = controller->FindState(stateName);
  if (i < 0) {
    Log::Warning("Animator on \"" + gameObject()->name() + "\": no state \"" + stateName + "\" to play");
    return;
  }
  const float t = std::isfinite(atNormalizedTime) ? std::max(0.0f, atNormalizedTime) : 0.0f;
  // For a 4 s state, 0.5 enters at 2 s. Parameters are untouched, so a trigger already waiting may
  // leave this state on the next Advance.
  Enter(i, t * controller->StateLength(i));
  Sample();
}

void Animator::Rebind() {
  // Forgetting the built controller makes Ready take its full path, which resets the parameters as
  // well as the state.
  built_ = nullptr;
  Ready();
}

void Animator::Enroll(bool joining) {
  auto& list = AnimationSystem::Animated(engine());
  joining ? list.Add(this) : list.Remove(this);
}

void Animator::OnEnable() {
  // Restarts by hand because Ready returns early for a controller already built. In the other
  // branch Ready either builds and enters the default state, or changes nothing when the state is
  // to be kept.
  if (!keepAnimatorStateOnDisable && built_ && built_ == controller.get()) {
    Enter(controller->DefaultStateIndex());
    Sample();
  } else {
    Ready();
  }
}

void Animator::Enter(int state, float time) {
  state_ = state;
  stateTime_ = time;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  if (!t.trigger.empty() && !IsTriggerSet(t.trigger)) return false;
  for (const AnimatorCondition& c : t.conditions) {
    const Param* p = FindParam(c.parameter);
    // A condition with an empty parameter name finds nothing and reads as 0, so IfNot holds for
    // it.
    const float v = p ? p->value : 0.0f;
    bool ok = false;
    switch (c.mode) {
      case AnimatorCondition::Mode::If: ok = v != 0; break;
      case AnimatorCondition::Mode::IfNot: ok = v == 0; break;
      case AnimatorCondition::Mode::Greater: ok = v > c.threshold; break;
      case AnimatorCondition::Mode::Less: ok = v < c.threshold; break;
      // Compares whole numbers, so a float of 1.6 equals a threshold of 2.
      case AnimatorCondition::Mode::Equals: ok = std::lround(v) == std::lround(c.threshold); break;
      case AnimatorCondition::Mode::NotEqual: ok = std::lround(v) != std::lround(c.threshold); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Clears triggers only; a bool named by the transition keeps its value and can satisfy it again.
void Animator::Consume(const AnimatorTransition& t) {
  auto clear = [&](const std::string& name) {
    for (Param& p : params_)
      if (p.name == name && p.type == AnimatorParameter::Type::Trigger) p.value = 0;
  };
  clear(t.trigger);
  for (const AnimatorCondition& c : t.conditions) clear(c.parameter);
}

// Any-state transitions first, then those of the current state, each list in order.
bool Animator::TryTransition() {
  const AnimatorController& c = *controller;
  const std::string& current = c.states[static_cast<size_t>(state_)].name;
  for (int pass = 0; pass < 2; ++pass) {
    for (const AnimatorTransition& t : c.transitions) {
      const bool any = t.from.empty();
      if (pass == 0 ? !any : (any || t.from != current)) continue;
      if (t.trigger.empty() && t.conditions.empty()) continue;
      const int to = c.FindState(t.to);
      if (to < 0) continue;
      // Without this, an any-state transition on a bool that stays true would restart its own
      // target state over and over.
      if (any && to == state_ && !t.canTransitionToSelf) continue;
      if (!ConditionsHold(t)) continue;
      // Used up before returning, so one trigger cannot fire a second transition when Advance
      // calls again in the same frame.
      Consume(t);
      Enter(to);
      return true;
    }
  }
  return false;
}

void Animator::Sample() {
  if (state_ < 0) return;
  const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
  if (!s.clip) return;
  // Wraps only when there is no next state, since a state with one is left at its end. Unwrapped
  // time past the clip's end reads the last keys, which holds the final pose.
  const float t = s.loop && s.next.empty() ? WrapTime(stateTime_, s.clip->length, WrapMode::Loop) : stateTime_;
  s.clip->SampleAnimation(gameObject(), t, &binding_);
}

// Outline: fire what the triggers allow, then spend the frame's time in the state; a state that
// reaches its end is posed at its last frame and hands the rest of the time to its next state,
// which may in turn consume a waiting trigger at once.
void Animator::Advance(float dt) {
  if (!Ready()) return;
  // Written so that a NaN speed also stops here. Returning before TryTransition leaves triggers
  // waiting; a dt of 0 goes on and can still fire them.
  if (!(speed > 0) || !std::isfinite(dt) || dt < 0) return;
  float remaining = dt * speed;
  for (int changes = 0; changes < kMaxChangesPerStep; ++changes) {
    // A transition takes no time: the loop goes round with the same remainder, and the new state
    // may fire another at once.
    if (TryTransition()) continue;
    const AnimatorState& s = built_->states[static_cast<size_t>(state_)];
    const float rate = std::max(0.0f, s.speed);
    const float length = built_->StateLength(state_);
    const int next = s.next.empty() ? -1 : built_->FindState(s.next);
    // A state with rate 0 does not run out, even at length 0; only a transition or Play leaves it.
    if (next >= 0 && rate > 0) {
      // Frame time, not state time: at 0.9 s of a 1 s state with rate 2, 0.05 s is needed, so a
      // remainder of 0.08 s hands 0.03 s to the next state.
      const float needed = std::max(0.0f, length - stateTime_) / rate;
      if (remaining >= needed) {
        stateTime_ = std::max(stateTime_, length);
        // Posed before Enter, so whatever the next clip does not move is left at this clip's final
        // values instead of those of the previous frame.
        Sample();
        remaining -= needed;
        Enter(next);
        continue;
      }
    }
    stateTime_ += remaining * rate;
    remaining = 0;
    break;
  }
  Sample();
}

void Animator::DumpState(nlohmann::json& out) const {
  // Keyed by object name: of animators whose objects share a name, the last one dumped stays.
  out["animators"][gameObject()->name()] = GetCurrentStateName();
}

}  // namespace tv
