/*
 * Opens the page overlay at start and leaves for the menu scene on the back key, through the
 * overlay if one is set and by a direct load otherwise.
 */
#include "menu/other_games.h"

#include "flow/change_effect.h"
#include "menu/menu_protocol.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace tv {

void OtherGames::Start() {
  if (_effectPage) _effectPage->OpenPage();
}

void OtherGames::Update() {
  const InputState* in = engine().Get<InputState>();
  if (in && in->backReleased) Back();
}

void OtherGames::Back() {
  // The flag is never lowered, so repeated presses cannot start a second scene change.
  if (leaving) return;
  leaving = true;
  if (_effectPage) _effectPage->ChangePage(menu_protocol::kSceneGameMenu, false, true);
  else engine().LoadScene(menu_protocol::kSceneGameMenu);
}

}  // namespace tv
