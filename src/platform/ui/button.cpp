/*
 * Implements a button's click, its choice of graphic and its tint. The pressed state and the tint
 * are only stored or computed here; applying them is left to the UI system.
 */
#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace tv {

// The pressed state is not copied, so a copy starts released. A reset target makes TargetGraphic
// fall back to the Image on the copy's own object.
Button::Button(const Button& other)
    : Component(other),
      command(other.command),
      onClick(other.onClick),
      interactable(other.interactable),
      colors(other.colors),
      targetGraphic(other.targetGraphic) {
  // A pointer into the original's object would tint the template instead of the copy.
  if (Graphic* g = targetGraphic.get(); g && g->gameObject() == other.gameObject()) targetGraphic.reset();
}

void Button::SetTargetGraphic(Graphic* g) {
  if (g)
    targetGraphic = g->ref<Graphic>();
  else
    targetGraphic.reset();
}

Graphic* Button::TargetGraphic() const {
  if (Graphic* g = targetGraphic.get(); g && !g->destroyed()) return g;
  return gameObject() ? gameObject()->GetComponent<Image>() : nullptr;
}

void Button::Press() {
  Log::Trace("ui click " + command);
  if (onClick) onClick(command);
}

Color Button::CurrentTint() const {
  // Disabled wins over pressed. The multiplier scales only red, green and blue; alpha stays as
  // set.
  const Color c = !interactable ? colors.disabledColor : pressed_ ? colors.pressedColor : colors.normalColor;
  return Color(Vec3(c) * colors.colorMultiplier, c.a);
}

}  // namespace tv
