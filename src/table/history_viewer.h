#pragma once
// HistoryViewer: the table's history opened in the game, a box over the table. A tap on the
// history board opens it on the last kTurns turns of this mode, newest first, kRows a page:
//   [ HISTORY · the last 100 turns                                   ]
//   [ Turn  Time         Result  Count  Faces  Stakes    Net   Seal  ]
//   [ 12    01-05 14:32  ODD     3      ●○○○   E$3       -$3   3f9a… ]  x kRows, each a button
//   [ ‹  1 / 13  ›                                          CLOSE    ]
// A tap on a turn shows it whole instead of the page: its seal (the commitment shown before the
// lift), its seed, the player's seed, and a tick when the game's own check of the turn (CheckTurn,
// the one `tarvona verify` runs on every row) passes; BACK returns to the page.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/prefs/turn_history.h"

namespace tv {

class Text;

class HistoryViewer : public Component {
  TV_COMPONENT_NOCOPY(HistoryViewer)

 public:
  static constexpr int kTurns = 100;
  static constexpr int kRows = 8;
  static constexpr int kColumns = 8;

  // --- Scene references ---
  /// The card that holds everything below; scaled down to fit a small screen.
  GameObject* card = nullptr;
  Text* title = nullptr;
  /// The column titles, kColumns of them.
  std::vector<Text*> headings;
  /// kRows rows (each a button) of kColumns cells.
  std::vector<GameObject*> rows;
  std::vector<std::vector<Text*>> cells;
  Text* pageText = nullptr;
  Text* emptyText = nullptr;
  GameObject* list = nullptr;    ///< the page: headings and rows
  GameObject* detail = nullptr;  ///< one turn, whole
  Text* detailText = nullptr;
  GameObject* pager = nullptr;   ///< the page buttons, shown with the page
  GameObject* backButton = nullptr;  ///< shown with a turn
  Text* backLabel = nullptr;
  Text* closeLabel = nullptr;

  /// Reads the history again and shows its first page (called as the box opens).
  void Open();
  /// Viewer commands: "HistoryPrev", "HistoryNext", "HistoryRow0".."HistoryRow7", "HistoryBack".
  void OnCommand(const std::string& command);

  /// The turns shown, newest first.
  const std::vector<TurnRecord>& turns() const { return turns_; }
  int page() const { return page_; }
  int pages() const;
  /// The turn shown whole, or -1 while the page is shown.
  int64_t shownTurn() const { return shown_; }

  /// Keeps the whole box on the screen: on a screen narrower (or lower) than the box it shrinks.
  void Update() override;
  void DumpState(nlohmann::json& out) const override;

 private:
  void ShowPage(int page);
  void ShowTurn(const TurnRecord& t);
  std::vector<TurnRecord> turns_;
  int page_ = 0;
  int64_t shown_ = -1;
};

}  // namespace tv
