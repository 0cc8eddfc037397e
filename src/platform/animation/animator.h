#pragma once
// Animator: runs an AnimatorController on its object. Game code fires triggers and reads the name
// of the current state; the AnimationSystem advances every active Animator once a frame, after
// the components' frame hooks, by the frame's game time.
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/core/component.h"

namespace tv {

struct AnimatorStateInfo {
  std::string name;
  float time = 0;            ///< seconds spent in the state
  float length = 0;          ///< seconds the state lasts (0 for a state without a clip or length)
  float normalizedTime = 0;  ///< time / length; 1 and above once a state has reached its end
  bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public Component {
  TV_COMPONENT(Animator)
 public:
  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> c) : controller(std::move(c)) {}
  /// A copy shares the controller and settings and starts afresh in the default state.
  Animator(const Animator& other);

  /// The state machine; may be shared by many animators. Set before the object wakes or any time
  /// later (the animator then starts over in the default state).
  std::shared_ptr<const AnimatorController> controller;
  /// Playback rate, 0 or more (0 freezes the machine, triggers included).
  float speed = 1;
  /// When false (the default), the animator starts over in its default state each time its object
  /// becomes active again; pending triggers are kept.
  bool keepAnimatorStateOnDisable = false;

  // Parameters. Names that the controller does not know are logged and ignored.
  void SetTrigger(const std::string& name);
  void ResetTrigger(const std::string& name);
  /// A trigger that is set and not yet consumed.
  bool IsTriggerSet(const std::string& name) const;
  void SetBool(const std::string& name, bool value);
  void SetFloat(const std::string& name, float value);
  void SetInteger(const std::string& name, int value);
  bool GetBool(const std::string& name) const;
  float GetFloat(const std::string& name) const;
  int GetInteger(const std::string& name) const;

  // State. Layer 0 is the only layer.
  /// Name of the current state; "" without a controller.
  const std::string& GetCurrentStateName(int layer = 0) const;
  bool IsInState(const std::string& stateName) const;
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  float normalizedTime() const { return GetCurrentAnimatorStateInfo().normalizedTime; }
  /// Jumps into a state at a normalized time and poses the object at once; unknown names are logged.
  void Play(const std::string& stateName, float atNormalizedTime = 0);
  /// Back to the default state with every parameter at its default.
  void Rebind();

  /// One evaluation of `dt` seconds: transitions, state ends, then the pose. The AnimationSystem
  /// calls it; tests may too.
  void Advance(float dt);

  void Enroll(bool joining) override;
  void OnEnable() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  struct Param {
    std::string name;
    AnimatorParameter::Type type;
    float value;
  };
  bool Ready();
  Param* FindParam(const std::string& name, AnimatorParameter::Type type, bool warn);
  const Param* FindParam(const std::string& name) const;
  void Enter(int state, float time = 0);
  bool TryTransition();
  bool ConditionsHold(const AnimatorTransition& t) const;
  void Consume(const AnimatorTransition& t);
  void Sample();

  std::vector<Param> params_;
  const AnimatorController* built_ = nullptr;  // controller the parameters and state belong to
  std::shared_ptr<const AnimatorController> keep_;  // keeps built_ alive
  int state_ = -1;
  float stateTime_ = 0;
  ClipBinding binding_;  // the current state's clip on this object
};

}  // namespace tv
