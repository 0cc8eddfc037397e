#pragma once
// What the player reads on the screen, and whether it is legible: every label (the screen UI's
// and the 3D texts standing in the scene, as the camera shows them), every control a finger can
// press, and the banner, gathered from the state dump; and the check run over them.
//
// The check finds, for each text that is seen:
//   off-screen  its lines leave the screen
//   cut         its lines spill out of the box they are laid out in
//   overlap     its lines lie over another text's
//   control     its lines lie over a button it is not the label of
//   banner      its lines lie under the banner
//   small       its capitals are shorter than the legible height
// A text under a box's backdrop (a surface filling the screen) is hidden and not checked.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/math.h"

namespace tv {

class Engine;

/// The smallest cap height (pixels) a player reads at arm's length on a phone.
inline constexpr float kLegibleCapHeight = 11;

/// Completes the state dump's `texts` and `buttons` (the screen UI's, UISystem::DumpTexts and
/// DumpButtons): marks each `covered` when a box's backdrop lies over it, and appends to `texts`
/// the 3D texts the camera shows, each {text, name (the object's names from the scene's root
/// down), rect of its lines on the screen [x, y, w, h], capHeight, world: true, covered}.
void AddLayoutFacts(const Engine& engine, nlohmann::json& dump);

struct LayoutFinding {
  std::string kind;    ///< off-screen, cut, overlap, control, banner or small
  std::string text;    ///< the text, as shown
  std::string detail;  ///< where, and what it meets
};

/// Runs the check over a state dump (its texts, buttons, 3D buttons, banner and screen size).
std::vector<LayoutFinding> CheckLayout(const nlohmann::json& dump, float minCapHeight = kLegibleCapHeight);

}  // namespace tv
