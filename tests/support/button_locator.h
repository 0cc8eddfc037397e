#pragma once
// The one way a test finds where to tap a UI button: by its scene object's name, as the UI system
// lists the buttons on the screen.
#include <string>

#include "platform/core/engine.h"
#include "platform/core/math.h"
#include "platform/ui/ui_system.h"

namespace tv::testing {

/// Centre of the live, pressable button of that object name, origin bottom-left; (-1, -1) when
/// there is none.
inline Vec2 ButtonCentre(Engine& engine, const std::string& name) {
  for (const ButtonInfo& b : engine.Get<UISystem>()->Buttons())
    if (b.name == name && b.interactable) return Vec2(b.rect.x + b.rect.width / 2, b.rect.y + b.rect.height / 2);
  return Vec2(-1);
}

}  // namespace tv::testing
