/*
 * Describes a state machine as plain lists of states, transitions and parameters that refer to
 * each other by name. The Add methods append without checking, so a transition may be added before
 * the states it names. Names are resolved through FindState when needed, and Validate lists the
 * ones that lead nowhere.
 */
#include "platform/animation/animator_controller.h"

#include <set>

namespace tv {

AnimatorController& AnimatorController::AddState(AnimatorState state) {
  states.push_back(std::move(state));
  return *this;
}

AnimatorController& AnimatorController::AddTransition(const std::string& from, const std::string& trigger,
                                                      const std::string& to) {
  transitions.push_back({from, trigger, to, {}, false});
  return *this;
}

AnimatorController& AnimatorController::AddAnyStateTransition(const std::string& trigger, const std::string& to) {
  // An empty source name is what marks a transition as open to every state.
  return AddTransition("", trigger, to);
}

AnimatorController& AnimatorController::AddParameter(const std::string& paramName, AnimatorParameter::Type type,
                                                     float defaultValue) {
  parameters.push_back({paramName, type, defaultValue});
  return *this;
}

// The first match wins, so a later state with the same name cannot be reached by name.
int AnimatorController::FindState(const std::string& stateName) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == stateName) return static_cast<int>(i);
  return -1;
}

// Gives -1 only when there are no states; an unknown default name falls back to the first state,
// so an animator can still run.
int AnimatorController::DefaultStateIndex() const {
  if (states.empty()) return -1;
  if (defaultState.empty()) return 0;
  const int i = FindState(defaultState);
  return i < 0 ? 0 : i;
}

float AnimatorController::StateLength(int index) const {
  if (index < 0 || index >= static_cast<int>(states.size())) return 0;
  const AnimatorState& s = states[static_cast<size_t>(index)];
  // Zero or more overrides the clip: 0.5 on a 2 s clip ends the state after 0.5 s, and 0 ends it
  // at once. A negative length means the clip's own.
  if (s.length >= 0) return s.length;
  return s.clip ? s.clip->length : 0.0f;
}

// Only reports and changes nothing: the animator skips a transition to an unknown state and stays
// in a state whose next is unknown.
std::vector<std::string> AnimatorController::Validate() const {
  std::vector<std::string> problems;
  const std::string who = "animator controller \"" + name + "\": ";
  std::set<std::string> seen;
  for (const AnimatorState& s : states) {
    // Reports each repeat after the first, so three states of one name give two messages.
    if (!seen.insert(s.name).second) problems.push_back(who + "state \"" + s.name + "\" defined twice");
    if (!s.next.empty() && FindState(s.next) < 0)
      problems.push_back(who + "state \"" + s.name + "\" passes to unknown state \"" + s.next + "\"");
  }
  if (!defaultState.empty() && FindState(defaultState) < 0)
    problems.push_back(who + "unknown default state \"" + defaultState + "\"");
  for (const AnimatorTransition& t : transitions) {
    const std::string what = "transition " + (t.from.empty() ? std::string("(any)") : t.from) + " -[" + t.trigger +
                             "]-> " + t.to;
    if (FindState(t.to) < 0) problems.push_back(who + what + " leads to an unknown state");
    if (!t.from.empty() && FindState(t.from) < 0) problems.push_back(who + what + " starts from an unknown state");
    if (t.trigger.empty() && t.conditions.empty())
      problems.push_back(who + what + " has neither trigger nor condition");
  }
  return problems;
}

}  // namespace tv
