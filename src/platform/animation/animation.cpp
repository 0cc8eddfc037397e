/*
 * Plays named clips on a game object, one at a time. The clips sit in a list of states, and
 * current_ is an index into that list, negative when no clip is selected, so code that removes a
 * state must correct it. Play selects a state and marks it playing; Advance then moves that
 * state's time and poses the object from its clip. Stopping or finishing a clip leaves current_ on
 * it, so the last clip can still be named.
 */
#include "platform/animation/animation.h"

#include "platform/core/engine.h"
#include "platform/animation/animation_system.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace tv {

Animation::Animation(const Animation& other)
    : Component(other),
      clip(other.clip),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      states_(other.states_) {
  // The copy shares the clips but starts with every state stopped and rewound, whatever the source
  // was playing.
  for (AnimationState& s : states_) {
    s.time = 0;
    s.playing = false;
  }
}

void Animation::AddClip(std::shared_ptr<const AnimationClip> newClip, const std::string& name) {
  if (!newClip) {
    Log::Warning("Animation.AddClip: no clip given for \"" + name + "\"");
    return;
  }
  const std::string key = name.empty() ? newClip->name : name;
  // A known name gets its clip swapped in place: the state keeps its index, so current_ stays
  // right, and a playing state goes on from the new clip's start.
  if (AnimationState* s = Find(key)) {
    s->clip = std::move(newClip);
    s->time = 0;
    return;
  }
  AnimationState s;
  s.name = key;
  s.clip = std::move(newClip);
  // Growing the list can move the states, so a pointer from Find must not be kept across AddClip.
  states_.push_back(std::move(s));
}

void Animation::RemoveClip(const std::string& name) {
  for (size_t i = 0; i < states_.size(); ++i) {
    if (states_[i].name != name) continue;
    states_.erase(states_.begin() + static_cast<long>(i));
    // With current_ at 2, removing state 0 moves it to 1, removing state 2 clears it to -1, and
    // removing state 3 leaves it alone.
    if (current_ == static_cast<int>(i))
      current_ = -1;
    else if (current_ > static_cast<int>(i))
      --current_;
    return;
  }
}

AnimationState* Animation::Find(const std::string& name) {
  for (AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

const AnimationState* Animation::Find(const std::string& name) const {
  for (const AnimationState& s : states_)
    if (s.name == name) return &s;
  return nullptr;
}

void Animation::EnsureDefaultClip() {
  // Without the Find test, each Play would add the clip again and so rewind it.
  if (clip && !Find(clip->name)) AddClip(clip);
}

bool Animation::Play() {
  EnsureDefaultClip();
  if (!clip) return false;
  return Play(clip->name);
}

bool Animation::Play(const std::string& name) {
  // Has to come before Find, since it may add a state and move the others.
  EnsureDefaultClip();
  AnimationState* s = Find(name);
  if (!s) {
    Log::Warning("Animation on \"" + (gameObject() ? gameObject()->name() : std::string("?")) + "\": no clip \"" +
                 name + "\"");
    return false;
  }
  const int index = static_cast<int>(s - states_.data());
  for (AnimationState& other : states_)
    if (&other != s) other.playing = false;
  // Playing a clip that already runs lets it continue; only a stopped one starts from the
  // beginning.
  if (!s->playing) s->time = 0;
  s->playing = true;
  current_ = index;
  return true;
}

void Animation::Stop() {
  for (AnimationState& s : states_) {
    s.playing = false;
    s.time = 0;
  }
}

void Animation::Stop(const std::string& name) {
  if (AnimationState* s = Find(name)) {
    s->playing = false;
    s->time = 0;
  }
}

void Animation::Rewind(const std::string& name) {
  if (AnimationState* s = Find(name)) s->time = 0;
}

bool Animation::IsPlaying(const std::string& name) const {
  const AnimationState* s = Find(name);
  return s && s->playing;
}

const std::string& Animation::currentClip() const {
  static const std::string kNone;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : kNone;
}

WrapMode Animation::EffectiveWrapMode(const AnimationState& s) const {
  // The most specific setting wins: the state's, then the component's, then the clip's own, and
  // Once if all are Default.
  if (s.wrapMode != WrapMode::Default) return s.wrapMode;
  if (wrapMode != WrapMode::Default) return wrapMode;
  if (s.clip && s.clip->wrapMode != WrapMode::Default) return s.clip->wrapMode;
  return WrapMode::Once;
}

void Animation::Advance(float dt) {
  if (current_ < 0 || !std::isfinite(dt) || dt < 0) return;
  AnimationState& s = states_[static_cast<size_t>(current_)];
  if (!s.playing || !s.clip) return;
  if (s.clip->restsWhenIdle) {
    const Time& t = engine().time();
    // resting_ is set only by a step taken at zero motion, so the time gathered before is still
    // spent on one last pose.
    if (t.idleMotion <= 0 && resting_) return;  // at rest, posed where it stopped
    // With idleMotion 0.5, three frames of 0.016 s gather 0.024 s; if only the third is an idle
    // step, the clip moves by all of it there.
    idleTime_ += dt * t.idleMotion;
    if (!t.idleStep) return;  // slowed: the next step takes this frame's time too
    dt = idleTime_;
    idleTime_ = 0;
    resting_ = t.idleMotion <= 0;
  } else {
    resting_ = false;
  }
  // A negative speed counts as 0: the clip holds its pose and does not run backwards.
  s.time += dt * std::max(0.0f, s.speed);
  const float length = s.length();
  const WrapMode mode = EffectiveWrapMode(s);
  if (mode == WrapMode::Once && s.time >= length) {
    // The end pose stays; the clip stops and rewinds so that the next Play starts over.
    s.clip->SampleAnimation(gameObject(), length, &binding_);
    s.playing = false;
    s.time = 0;
    return;
  }
  if (mode == WrapMode::Loop || mode == WrapMode::PingPong) {
    // Keep the stored time small so that float precision holds over a long session.
    const float period = mode == WrapMode::Loop ? length : 2 * length;
    // A ping-pong period is there and back: for a 2 s clip it is 4 s, so 4.5 becomes 0.5. The test
    // for a positive period keeps a zero-length clip out of fmod.
    if (period > 0 && s.time >= period) s.time = std::fmod(s.time, period);
  }
  s.clip->SampleAnimation(gameObject(), WrapTime(s.time, length, mode), &binding_);
}

void Animation::Awake() { EnsureDefaultClip(); }

void Animation::Enroll(bool joining) {
  auto& list = AnimationSystem::Animated(engine());
  joining ? list.Add(this) : list.Remove(this);
}

void Animation::Start() {
  // A clip already started by other code before Start is not replaced by the default one.
  if (playAutomatically && clip && !isPlaying()) Play();
}

void Animation::DumpState(nlohmann::json& out) const {
  auto& mine = out["animations"][gameObject()->name()];
  mine["clip"] = currentClip();
  mine["playing"] = isPlaying();
}

}  // namespace tv
