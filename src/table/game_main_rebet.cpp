// GameMain: Rebet. At the start of a turn with nothing on the mat, the Rebet button lays the last
// settled turn's notes again, each on the side it lay on and near where it lay, one note a staking
// period with the sound of a note laid by hand, as far as the wallet pays for them. The notes are
// remembered as the turn is settled; on a new visit, from the last turn in the store.
#include <algorithm>

#include "assets/note_values.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/services/random.h"
#include "table/dolar_move.h"
#include "table/game_main.h"
#include "table/note_spot_internal.h"
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

namespace {
/// Where Rebet lays the notes of a side it knows only by amount (from the store): the middle of
/// the half, towards the player.
const Vec3 kRebetEven{-9, 0, -2};
const Vec3 kRebetOdd{9, 0, -2};
}  // namespace

void GameMain::RememberStakes() {
  std::vector<LaidNote> notes;
  auto add = [&](const std::vector<Ref<GameObject>>& side, int spot) {
    for (const auto& r : side) {
      const GameObject* note = r.get();
      if (!note) continue;
      const auto* dm = note->GetComponent<DolarMove>();
      notes.push_back({spot, NoteValueOf(note), dm ? dm->_curPos : note->transform().position()});
    }
  };
  add(inLeft, kSpotEven);
  add(inRight, kSpotOdd);
  for (int i = 0; i < side_bets::kSpots; ++i) add(inSide[static_cast<size_t>(i)], kSpotSide + i);
  // A turn played without a stake (a look) keeps the stakes of the last one that had them.
  if (!notes.empty()) lastStakes_ = std::move(notes);
}

void GameMain::RememberStakesFromHistory() {
  TurnHistory* history = services.prefs ? services.prefs->history() : nullptr;
  if (!history) return;
  const std::vector<TurnRecord> recent = history->Recent(0);
  auto last = std::find_if(recent.rbegin(), recent.rend(), [](const TurnRecord& t) {
    return t.mode == "computer" && t.stakeEven + t.stakeOdd > 0;
  });
  if (last == recent.rend()) return;
  // The store keeps each side's amount: laid again in the largest notes that make it up.
  lastStakes_.clear();
  auto add = [&](int64_t amount, int spot, Vec3 at) {
    for (auto v = kNoteValues.rbegin(); v != kNoteValues.rend(); ++v)
      for (; amount >= *v && lastStakes_.size() < kMaxNotesPerSide * 2; amount -= *v)
        lastStakes_.push_back({spot, *v, at});
  };
  add(last->stakeEven, kSpotEven, kRebetEven);
  add(last->stakeOdd, kSpotOdd, kRebetOdd);
}

void GameMain::CommandRebet() {
  // Only at the start of a turn, with nothing staked and nothing being laid.
  if (!isPlayWithCom || !StakingOpen() || turn.isWatingResuilt) return;
  if (StakesOnMat() > 0 || !rebetQueue_.empty() || lastStakes_.empty()) return;
  if (auto* press = RebetButton->GetComponent<Animator>()) press->SetTrigger(table::kButtonClick);
  rebetQueue_ = lastStakes_;
  rebetTimer_ = 0;  // the first note at once
}

void GameMain::RebetStep(float dt) {
  if (rebetQueue_.empty()) return;
  // A shake's seeds dealt (or the bowl opened) close staking: what is not laid yet stays off.
  if (!StakingOpen() || turn.isWatingResuilt) {
    rebetQueue_.clear();
    return;
  }
  rebetTimer_ -= dt;
  if (rebetTimer_ > 0) return;
  rebetTimer_ = kStakeRepeat;
  // The next note the wallet pays for; notes it cannot pay for are left out.
  while (!rebetQueue_.empty()) {
    const LaidNote n = rebetQueue_.front();
    rebetQueue_.erase(rebetQueue_.begin());
    if (n.spot >= kSpotSide) {
      // A side-bet spot: only while the spots are on.
      const size_t i = static_cast<size_t>(n.spot - kSpotSide);
      if (!sideBets_ || i >= inSide.size() || static_cast<float>(n.value) > _moneyTotal || IsSideFull(inSide[i].size()))
        continue;
      GameObject* note = LayNote(n.value, Random::Range(1, 3), SpotPlace(static_cast<int>(i)));
      if (!note) continue;
      inSide[i].push_back(note->ref());
      _setSide[i] += static_cast<float>(n.value);
      UpdateValue();
      SaveMoney();
      break;
    }
    const bool even = n.spot == kSpotEven;
    std::vector<Ref<GameObject>>& side = even ? inLeft : inRight;
    if (static_cast<float>(n.value) > _moneyTotal || IsSideFull(side.size())) continue;
    const float rx = Random::Range(-kNoteScatter, kNoteScatter) * 0.3f;
    const float rz = Random::Range(-kNoteScatter, kNoteScatter) * 0.3f;
    GameObject* note = LayNote(n.value, Random::Range(1, 3), NotePlaceOnHalf(n.place + Vec3(rx, 0, rz), even));
    if (!note) continue;
    side.push_back(note->ref());
    (even ? _setLeft : _setRight) += static_cast<float>(n.value);
    UpdateValue();
    SaveMoney();
    break;
  }
}

}  // namespace tv
