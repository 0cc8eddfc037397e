#pragma once
// A state machine as data: states with their clips and lengths, and the transitions between them.
// The scene builds one controller and shares it between every Animator that uses it.
//
//   auto c = std::make_shared<AnimatorController>();
//   c->AddState({.name = "MessageBoxWait", .clip = hidden});
//   c->AddState({.name = "MessageBoxOpen", .clip = pop, .next = "MessageBoxShow"});
//   c->AddState({.name = "MessageBoxShow"});
//   c->AddTransition("MessageBoxWait", "MessageOpen", "MessageBoxOpen");
//   c->AddAnyStateTransition("MessageClose", "MessageBoxClose");
//
// A state without `next` stays once entered, holding its clip's last pose (or looping it).
// A transition fires when its trigger is set (and its conditions hold) while the machine is in its
// source state; it consumes the trigger. A trigger nothing can consume yet stays set and waits.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animation_clip.h"

namespace tv {

struct AnimatorState {
  std::string name{};
  /// Clip played while in the state; may be empty (a pure waiting state).
  std::shared_ptr<const AnimationClip> clip{};
  /// State entered when this one has run `length` seconds; empty: stay here.
  std::string next{};
  /// Seconds; below 0 means the clip's length (0 without a clip).
  float length = -1;
  /// Playback rate of this state, multiplied with the Animator's speed.
  float speed = 1;
  /// Repeat the clip while staying in the state (only without `next`).
  bool loop = false;
};

struct AnimatorParameter {
  enum class Type { Trigger, Bool, Float, Int };
  std::string name{};
  Type type = Type::Trigger;
  float defaultValue = 0;  ///< for Bool (0/1), Float and Int
};

struct AnimatorCondition {
  enum class Mode { If, IfNot, Greater, Less, Equals, NotEqual };
  std::string parameter{};
  Mode mode = Mode::If;
  float threshold = 0;
};

struct AnimatorTransition {
  /// Source state; empty means any state.
  std::string from{};
  /// Trigger that fires the transition (consumed when it does); may be empty when conditions decide.
  std::string trigger{};
  std::string to{};
  /// Extra conditions on bool, float and int parameters; all must hold.
  std::vector<AnimatorCondition> conditions{};
  /// Only for any-state transitions: may fire while already in `to` (re-entering it).
  bool canTransitionToSelf = false;
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  /// Parameters beyond the triggers the transitions name (those are declared by their use).
  std::vector<AnimatorParameter> parameters;
  /// State entered at start; empty means the first state.
  std::string defaultState;

  AnimatorController& AddState(AnimatorState state);
  AnimatorController& AddTransition(const std::string& from, const std::string& trigger, const std::string& to);
  AnimatorController& AddAnyStateTransition(const std::string& trigger, const std::string& to);
  AnimatorController& AddParameter(const std::string& name, AnimatorParameter::Type type, float defaultValue = 0);

  /// Index of the state with that name, -1 when absent.
  int FindState(const std::string& stateName) const;
  int DefaultStateIndex() const;
  /// Seconds the state lasts: its own length, else its clip's.
  float StateLength(int index) const;
  /// Problems with the data (unknown state names, duplicates, transitions that can never wait);
  /// empty when sound. Animators log these once and skip what is broken.
  std::vector<std::string> Validate() const;
};

}  // namespace tv
