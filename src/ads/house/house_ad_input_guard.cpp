#include "ads/house/house_ad_input_guard_internal.h"

#include <algorithm>

#include "ads/house/house_ad_network.h"
#include "ads/house/house_ad_screen.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"

namespace tv {

void HouseAdInputGuard::BeginFrame(Engine& engine) {
  InputState* in = engine.Get<InputState>();
  if (!in) return;
  if (!network_.cardUp()) {
    capturing_ = false;
    pressed_ = nullptr;
    heldAcceleration_ = in->acceleration;
    return;
  }
  HouseAdScreen& screen = network_.screen();
  if (!capturing_) {
    capturing_ = true;
    pressed_ = nullptr;
    if (in->pointerHeld || !in->touches.empty()) {
      // The finger that was down when the card came up is let go for the scene, once.
      for (Touch& t : in->touches) t.phase = TouchPhase::Ended;
      in->pointerUp = true;
      in->pointerDown = in->pointerHeld = false;
      in->backReleased = in->confirmReleased = false;
      in->acceleration = heldAcceleration_;
      in->pendingClicks.clear();
      return;
    }
  }

  // The card's own close button under the pointer.
  UISystem* ui = engine.Get<UISystem>();
  Button* under = ui ? ui->ButtonAt(in->pointerPosition) : nullptr;
  if (!screen.closable() || !screen.IsCloseControl(under)) under = nullptr;
  if (in->pointerDown) pressed_ = under;
  Button* close = nullptr;
  if (in->pointerUp) {
    if (pressed_ && pressed_ == under) close = under;
    pressed_ = nullptr;
  }
  if (under) under->SetPressedState(in->pointerHeld && pressed_ == under);
  const bool back = in->backReleased && screen.closable();
  // The back key before the close button has come: the card shows that it is counting down.
  if (in->backReleased && !screen.closable()) screen.ShowWaiting();

  // Script clicks: only the card's own.
  std::vector<std::string> keep;
  for (const std::string& c : in->pendingClicks) {
    if (c == HouseAdNetwork::kCloseCommand)
      keep.push_back(c);
    else
      Log::Warning("click \"" + c + "\": an ad covers the screen, the click goes nowhere");
  }
  in->pendingClicks.swap(keep);

  // Nothing else reaches the scene.
  hiddenTouches_.swap(in->touches);
  in->touches.clear();
  hidden_ = true;
  in->pointerDown = in->pointerUp = in->pointerHeld = false;
  in->backReleased = in->confirmReleased = false;
  in->acceleration = heldAcceleration_;

  if (close) close->Press();
  else if (back) screen.Close();
}

void HouseAdInputGuard::EndFrame(Engine& engine) {
  if (!hidden_) return;
  hidden_ = false;
  if (InputState* in = engine.Get<InputState>()) in->touches.swap(hiddenTouches_);
  hiddenTouches_.clear();
}

}  // namespace tv
