#include "flow/drop_down.h"

#include <cmath>

#include "platform/core/game_object.h"

namespace tv {

bool DropDown::isOpen = false;

void DropDown::Start() {
  GameObject* c = gameObject()->FindChild("Container");
  _container = c ? &c->transform() : nullptr;
}

void DropDown::Update() {
  if (!_container) return;
  // Closes a tenth of the remaining gap every frame, on the vertical scale only.
  Vec3 s = _container->localScale();
  const float target = isOpen ? 1.0f : 0.0f;
  s.y += (target - s.y) * 0.1f;
  // The last hundredth (under a pixel of the panel) is closed at once: a folded panel left at a
  // sliver of its height would keep showing a strip.
  if (std::abs(target - s.y) < 0.01f) s.y = target;
  _container->SetLocalScale(s);
}

}  // namespace tv
