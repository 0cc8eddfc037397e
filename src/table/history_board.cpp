/*
 * Keeps a short queue of results for the current mode and draws it as coloured beads, percentages,
 * a record and a seal. Start fills the queue from the stored history; after that Update polls the
 * game each frame and appends a result when one first appears. Refresh redraws everything from the
 * queue and the game's fair turn, and notes which seal state it drew so that Update can skip
 * frames where nothing changed. Fitting the board to the screen is separate and runs every frame,
 * even with no game set.
 */
#include "table/history_board.h"
#include "table/side_colours.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_rect.h"
#include "platform/prefs/turn_history.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"
#include "table/game_main.h"
#include "storage/stored_keys.h"
#include "storage/money_amounts.h"

namespace tv {

namespace {
const Color kOddBead = side_colour::kOdd;
const Color kEvenBead = side_colour::kEven;
const Color kEmptyBead(1, 1, 1, 0.14f);

// Integer rounding with a half going up: 2 of 3 gives (200 + 1) / 3 = 67, and 1 of 8 gives (100 +
// 4) / 8 = 13. With no turns it gives 0% and avoids dividing by zero.
std::string Percent(int part, int whole) {
  return std::to_string(whole > 0 ? (part * 100 + whole / 2) / whole : 0) + "%";
}
}  // namespace

void HistoryBoard::Start() {
  if (!game) return;
  const std::string mode = GameMain::isPlayWithCom ? "computer" : "friends";
  PrefStore* prefs = engine().Get<PrefStore>();
  if (TurnHistory* h = prefs ? prefs->history() : nullptr) {
    const std::vector<TurnRecord> turns = h->Recent(0);
    for (const TurnRecord& t : turns)
      if (t.mode == mode) results_.push_back(t.result);
    while (results_.size() > static_cast<size_t>(kShareTurns)) results_.pop_front();
    if (!turns.empty()) nextTurn_ = turns.back().id + 1;
  }
  // Runs even without a stored history, so the beads and texts start from real values.
  Refresh();
}

float HistoryBoard::ScaleFor(Vec2 board, Vec2 room) {
  // Written as a negated test so that a NaN size also ends here with scale 1.
  if (!(board.x > 0 && board.y > 0)) return 1;
  const float s = std::min(room.x / board.x, room.y / board.y);
  // The tighter direction decides: a 200 by 100 board in a room of 300 by 250 gets min(1.5, 2.5) =
  // 1.5. Too little or negative room clamps to 1, so the board never shrinks below its own size.
  return std::isfinite(s) ? std::clamp(s, 1.0f, kMostScale) : 1.0f;
}

void HistoryBoard::FitToRoom() {
  // The board is pinned by its bottom-left corner to the canvas's. A screen held upright leaves
  // room between it and the mat's near edge: there it grows, as far as the buttons on the right
  // and the mat above allow.
  const UIRect* rect = gameObject()->GetComponent<UIRect>();
  const Transform* parent = transform().parent();
  const Canvas* canvas = parent ? parent->gameObject()->GetComponent<Canvas>() : nullptr;
  const Camera* camera = Camera::main();
  if (!rect || !canvas || !camera) return;
  const Screen& screen = engine().screen();
  const Rect area = canvas->CanvasRect(screen.width, screen.height);
  const float pixels = canvas->ScaleFactor(screen.width, screen.height);
  // WorldToScreenPoint gives pixels; dividing by the canvas's scale factor brings the mat's edge
  // into the reference units of the board and the margins.
  const float matEdge = camera->WorldToScreenPoint(matNearEdge).y / pixels;
  const Vec2 corner = rect->anchoredPosition;
  const Vec2 room(area.width - rightReserve - margin - corner.x, matEdge - margin - corner.y);
  const float scale = ScaleFor(rect->sizeDelta, room);
  if (transform().localScale().x != scale) transform().SetLocalScale(Vec3(scale, scale, 1));
}

void HistoryBoard::Update() {
  FitToRoom();
  if (!game) return;
  // The conditional yields a temporary string, which this reference keeps alive to the end of the
  // function.
  const std::string& r = game->resultShown() ? game->result() : std::string();
  const FairTurn& f = game->fairTurn();
  if (r == seenResult_ && f.revealed == seenRevealed_ && f.commitment == seenCommitment_) return;
  // Only the step from no result to a result adds a bead. A result that stays up for many frames
  // counts once, and two EVEN turns in a row count twice because the result is cleared between
  // them.
  if (!r.empty() && seenResult_.empty()) {
    // A result has just been shown: it is on the board from now on.
    results_.push_back(r);
    if (results_.size() > static_cast<size_t>(kShareTurns)) results_.pop_front();
    ++nextTurn_;
  }
  // Set after the test above, which needs the previous frame's value.
  seenResult_ = r;
  Refresh();
}

void HistoryBoard::Refresh() {
  const bool vi = Modules::language() == Language::Vietnamese;
  const FairTurn& f = game->fairTurn();
  seenRevealed_ = f.revealed;
  seenCommitment_ = f.commitment;

  // The bead road: the newest kBeads results, oldest in the top-left slot.
  const size_t shown = std::min(results_.size(), static_cast<size_t>(kBeads));
  for (size_t i = 0; i < beads.size(); ++i) {
    if (!beads[i]) continue;
    if (i < shown) {
      // With 25 results and 20 shown, slot 0 takes index 5 and slot 19 takes index 24. With 3
      // results, slots 0 to 2 are filled and the rest stay pale.
      const std::string& r = results_[results_.size() - shown + i];
      beads[i]->color = r == "ODD" ? kOddBead : kEvenBead;
    } else {
      beads[i]->color = kEmptyBead;
    }
  }

  int even = 0;
  for (const std::string& r : results_) even += r == "EVEN" ? 1 : 0;
  const int all = static_cast<int>(results_.size());
  if (shareText) {
    const std::string n = std::to_string(all);
    shareText->text = vi ? "Chẵn " + Percent(even, all) + " · Lẻ " + Percent(all - even, all) + "  (" + n + " ván)"
                         : "EVEN " + Percent(even, all) + " · ODD " + Percent(all - even, all) + "  (" + n +
                               (all == 1 ? " turn)" : " turns)");
  }
  if (recordText) {
    std::string high = SaveLoadData::LoadData(stored::kHighMoney, true);
    // Until a record is stored, the starting wallet stands in for it.
    if (high.empty()) high = std::to_string(kStartingWallet);
    recordText->text = GameMain::isPlayWithCom ? (vi ? "Kỷ lục $" : "Record $") + high : "";
  }
  if (sealText) {
    // The sealed turn: its number and 32 digits (128 bits) of its commitment.
    const std::string number = (vi ? "Ván " : "Turn ") + std::to_string(f.nonce);
    if (!GameMain::isPlayWithCom || !f.sealed())
      sealText->text = "";
    else
      sealText->text = number + (vi ? " · niêm phong\n" : " · sealed\n") + ToHex(f.commitment).substr(0, FairTurn::kSealDigits);
  }
}

void HistoryBoard::DumpState(nlohmann::json& out) const {
  nlohmann::json b;
  const size_t shown = std::min(results_.size(), static_cast<size_t>(kBeads));
  // The same tail of the queue that Refresh draws, oldest first.
  b["beads"] = std::vector<std::string>(results_.end() - static_cast<long>(shown), results_.end());
  b["share"] = shareText ? shareText->text : "";
  b["record"] = recordText ? recordText->text : "";
  b["seal"] = sealText ? sealText->text : "";
  out["historyBoard"] = b;
}

}  // namespace tv
