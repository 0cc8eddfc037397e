#pragma once
// OtherGames: the controller of the other-games scene "ListApp". It opens the page at start and
// goes back to the menu on the back key or its back button, so the player can always leave.
#include "platform/core/component.h"

namespace tv {

class ChangeEffect;

class OtherGames : public Component {
  TV_COMPONENT(OtherGames)
 public:
  ChangeEffect* _effectPage = nullptr;

  void Start() override;
  void Update() override;
  /// Back to "GameMenu" through the page overlay (once; later presses wait for it).
  void Back();

 private:
  bool leaving = false;
};

}  // namespace tv
