#include "table/history_board.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "storage/modules.h"
#include "storage/save_load_data.h"
#include "table/game_main.h"

namespace tv {

namespace {
const Color kOddBead(0.86f, 0.13f, 0.11f, 1);
const Color kEvenBead(0.97f, 0.95f, 0.9f, 1);
const Color kEmptyBead(1, 1, 1, 0.14f);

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
  Refresh();
}

void HistoryBoard::Update() {
  if (!game) return;
  const std::string& r = game->resultShown() ? game->result() : std::string();
  const FairTurn& f = game->fairTurn();
  if (r == seenResult_ && f.revealed == seenRevealed_ && f.fingerprint() == seenFingerprint_) return;
  if (!r.empty() && seenResult_.empty()) {
    // A result has just been shown: it is on the board from now on.
    results_.push_back(r);
    if (results_.size() > static_cast<size_t>(kShareTurns)) results_.pop_front();
    ++nextTurn_;
  }
  seenResult_ = r;
  Refresh();
}

void HistoryBoard::Refresh() {
  const bool vi = Modules::GetLanguage() == 1;
  const FairTurn& f = game->fairTurn();
  seenRevealed_ = f.revealed;
  seenFingerprint_ = f.fingerprint();

  // The bead road: the newest kBeads results, oldest in the top-left slot.
  const size_t shown = std::min(results_.size(), static_cast<size_t>(kBeads));
  for (size_t i = 0; i < beads.size(); ++i) {
    if (!beads[i]) continue;
    if (i < shown) {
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
    std::string high = SaveLoadData::LoadData("highMoney", true);
    if (high.empty()) high = "25";
    recordText->text = GameMain::isPlayWithCom ? (vi ? "Kỷ lục $" : "Record $") + high : "";
  }
  if (sealText) {
    // The turn in play (the one just shown keeps its number while its seed is out).
    const int64_t turn = f.revealed ? nextTurn_ - 1 : nextTurn_;
    const std::string number = (vi ? "Ván " : "Turn ") + std::to_string(turn);
    if (!GameMain::isPlayWithCom)
      sealText->text = "";
    else if (f.revealed)
      sealText->text = number + (vi ? " · hạt giống " : " · seed ") + ToHex(f.seed).substr(0, 12) + "…";
    else
      sealText->text = number + (vi ? " · niêm phong " : " · sealed ") + f.fingerprint();
  }
}

void HistoryBoard::DumpState(nlohmann::json& out) const {
  nlohmann::json b;
  const size_t shown = std::min(results_.size(), static_cast<size_t>(kBeads));
  b["beads"] = std::vector<std::string>(results_.end() - static_cast<long>(shown), results_.end());
  b["share"] = shareText ? shareText->text : "";
  b["record"] = recordText ? recordText->text : "";
  b["seal"] = sealText ? sealText->text : "";
  out["historyBoard"] = b;
}

}  // namespace tv
