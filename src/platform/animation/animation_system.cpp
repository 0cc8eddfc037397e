#include "platform/animation/animation_system.h"

#include <memory>

#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"

namespace tv {

void AnimationSystem::AfterUpdate(Engine& engine) {
  const float dt = engine.time().deltaTime;
  engine.ForEachActiveComponent([dt](Component& c) {
    if (auto* animator = dynamic_cast<Animator*>(&c))
      animator->Advance(dt);
    else if (auto* player = dynamic_cast<Animation*>(&c))
      player->Advance(dt);
  });
}

AnimationSystem* InstallAnimation(Engine& engine) {
  if (auto* existing = engine.FindSubsystem<AnimationSystem>()) return existing;
  auto system = std::make_unique<AnimationSystem>();
  AnimationSystem* raw = system.get();
  engine.AddSubsystem(std::move(system));
  engine.Provide<AnimationSystem>(raw);
  return raw;
}

}  // namespace tv
