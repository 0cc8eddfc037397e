/*
 * Once a frame, passes the frame's delta time to each active component in the engine's animation
 * list, where components add and remove themselves through Enroll.
 */
#include "platform/animation/animation_system.h"

#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace tv {

ComponentList<Component>& AnimationSystem::Animated(Engine& engine) {
  return engine.Registered<Component, AnimationSystem>();
}

void AnimationSystem::AfterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime;
  // The list holds only animators and clip players; the type name tells which.
  Animated(engine).ForEachActive([dt](Component& c) {
    // The cast is unchecked, so a third component type in this list would need its own branch
    // here.
    if (c.TypeName() == Animator::kTypeName)
      static_cast<Animator&>(c).Advance(dt);
    else
      static_cast<Animation&>(c).Advance(dt);
  });
}

AnimationSystem* InstallAnimation(Engine& engine) {
  if (auto* existing = engine.FindSubsystem<AnimationSystem>()) return existing;
  auto system = std::make_unique<AnimationSystem>();
  // Taken before the move below empties the unique_ptr; the engine then owns the system and this
  // pointer only refers to it.
  AnimationSystem* raw = system.get();
  engine.AddSubsystem(std::move(system));
  engine.Provide<AnimationSystem>(raw);
  return raw;
}

}  // namespace tv
