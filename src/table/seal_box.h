#pragma once
// SealBox: a tap on the seal line of the history board opens it over the table:
//   [ THE SEAL · TURN 12                                              ]
//   [ sealed before the turn began: SHA-256 of the server seed and 12 ]
//   [ 3f9a1c2e...(32 digits)                                          ]
//   [ ...(the other 32 digits)                                        ]
//   [ your seed in this turn: ...      (from the next turn: ...)      ]
//   [ last result: turn 11, server seed ...                           ]
//   [ NEW SEED                                               CLOSE    ]
// NEW SEED draws a fresh player's seed; like any change of it, it deals from the next sealed turn.
#include <string>

#include "platform/core/component.h"

namespace tv {

class GameMain;
class Text;

class SealBox : public Component {
  TV_COMPONENT_NOCOPY(SealBox)

 public:
  static constexpr const char* kCmdNewSeed = "SealNewSeed";

  // --- Scene references ---
  GameMain* game = nullptr;
  Text* title = nullptr;
  Text* body = nullptr;
  Text* newSeedLabel = nullptr;
  Text* closeLabel = nullptr;

  /// Fills the box from the table's sealed turn (called as the box opens, and after a new seed).
  void Open();
  /// "SealNewSeed": a fresh player's seed, stored.
  void OnCommand(const std::string& command);
  void DumpState(nlohmann::json& out) const override;
};

}  // namespace tv
