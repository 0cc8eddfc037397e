#pragma once
// Advances every active Animator and Animation once a frame, after the components' frame hooks
// (so a trigger fired in a frame hook takes effect in the same frame), by the frame's scaled game
// time. Headless frames are a fixed 1/60 s, so animation is a pure function of the frame count.
#include "platform/core/component_list.h"
#include "platform/core/subsystem.h"

namespace tv {

class Engine;

class AnimationSystem : public Subsystem {
 public:
  void AfterUpdate(Engine& engine) override;
  /// The live Animator and Animation components; each joins when attached to an object and
  /// leaves when destroyed.
  static ComponentList<Component>& Animated(Engine& engine);
};

/// Adds the AnimationSystem to the engine (once; a second call returns the first).
AnimationSystem* InstallAnimation(Engine& engine);

}  // namespace tv
