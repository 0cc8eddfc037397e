#pragma once
// The press protocol of the game's buttons, spelled once: every pressable button's state machine
// (the table's screen buttons, the menu's 3D buttons) dips when kButtonClick is fired on it.
namespace tv::button {

inline constexpr char kButtonClick[] = "ButtonClick";

}  // namespace tv::button
