#pragma once
// Internal to the menu scene's builder: the pieces built in one file and used by another.
#include <string>

namespace tv {

class Engine;
class PageMenu;
struct TableAssets;

/// The menu's screen UI (game_menu_ui.cpp): the backdrop, the five boxes with their buttons bound
/// to PageMenu::OnClickButton, the converter's small button and the page overlay.
void BuildMenuUI(Engine& engine, PageMenu& menu, const TableAssets& assets);

/// The addresses the menu opens and fetches: settings read from the environment, with defaults.
struct MenuAddresses {
  std::string store, privacy, connectivity;
  /// Seconds the connectivity request may take (a number from 0.1 to 60; otherwise 10).
  float connectivityTimeout = 10;
  static MenuAddresses FromEnvironment();
};

}  // namespace tv
