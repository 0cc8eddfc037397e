#pragma once
// A screen button: a press inside it and a release inside it make a click, which calls onClick
// with the button's command name (the scene binds onClick to a controller's entry point, e.g.
// GameMain::OnButtonClick). While pressed its target graphic is tinted with the pressed colour;
// a button that is not interactable shows the disabled colour and ignores presses.
// The hit area is the rectangle of the element hit by the ray cast: the button's own graphic or
// any graphic below it in the tree (its label).
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"

namespace tv {

class Graphic;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
};

class Button : public Component {
  TV_COMPONENT(Button)
 public:
  Button() = default;
  /// A copy targets the copy's own graphic when the original targeted a graphic on its own object.
  Button(const Button& other);

  /// Command name given to onClick ("ResetPosition", "CleanBet"...).
  std::string command;
  std::function<void(const std::string& command)> onClick;
  bool interactable = true;
  ColorBlock colors;
  /// The graphic tinted by the press; empty means the Image on this object.
  Ref<Graphic> targetGraphic;
  void SetTargetGraphic(Graphic* g);

  /// Runs the click: calls onClick with the command (a trace line names it).
  void Press();
  /// The graphic tinted by this button, or nullptr.
  Graphic* TargetGraphic() const;

  // Set by the UI system each frame.
  /// The pointer went down on this button and is still held over it.
  bool isPressed() const { return pressed_; }
  void SetPressedState(bool pressed) { pressed_ = pressed; }
  /// Tint for the current state (normal, pressed or disabled).
  Color CurrentTint() const;

 private:
  bool pressed_ = false;
};

}  // namespace tv
