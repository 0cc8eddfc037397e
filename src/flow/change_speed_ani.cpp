/*
 * Finds the clip's state in the player by name and sets its speed, or logs a warning when there is
 * none.
 */
#include "flow/change_speed_ani.h"

#include "platform/animation/animation.h"
#include "platform/core/log.h"

namespace tv {

void ChangeSpeedAni::Start() {
  if (!ani || !aniClip) return;
  if (AnimationState* s = ani->GetState(aniClip->name))
    s->speed = speedAni;
  else
    Log::Warning("ChangeSpeedAni: the player holds no clip \"" + aniClip->name + "\"");
}

}  // namespace tv
