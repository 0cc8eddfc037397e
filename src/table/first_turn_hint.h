#pragma once
// FirstTurnHint: one line at the table, against the computer, that tells a new player how a turn
// goes ("Hold on EVEN or ODD to stake · shake · drag the bowl away"). It shows at every table
// opening until the player's first turn ever has its result shown; then it goes, and a stored
// flag keeps it away for good (Vietnamese and English alike). While the "$ +" drop-down is open
// its reward button lies where the hint is, and the hint steps aside.
#include <string>

#include "platform/core/component.h"
#include "storage/language.h"
#include "storage/stored_keys.h"

namespace tv {

class Text;

class FirstTurnHint : public Component {
  TV_COMPONENT_NOCOPY(FirstTurnHint)

 public:
  /// Stored once the first turn's result has been shown: 1 = the hint is not shown again.
  static constexpr const char* kSeenKey = stored::kHintFirstTurn.name;

  /// The hint in a language.
  static const std::string& TextFor(Language language);

  // --- Scene references ---
  /// The line itself (its panel and label), shown or hidden; this component stays on its parent.
  GameObject* line = nullptr;
  Text* label = nullptr;

  /// The line is up (it comes down at the first result, or never shows).
  bool shown() const;

  void Start() override;
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  bool wanted_ = false;  ///< still to be shown: no first result yet, against the computer
};

}  // namespace tv
