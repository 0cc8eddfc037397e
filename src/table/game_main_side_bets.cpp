// GameMain: side bets. With the stored setting "sideBets" at 1, four small spots lie along the
// mat's near edge, one for each count that pays more than EVEN or ODD: four white (all four seeds
// turned over), four red (none), three white, three red (side_bets.h). A tap (or a held finger,
// one note each staking period) lays one note of the hand's value on a spot; the take-back button
// returns them with the rest. At the result a winning spot is paid its odds and its notes ride on
// for the next turn; a losing spot's notes are swept into the middle. With the setting at 0 the
// spots are not there and the table is as it always was.
#include <algorithm>
#include <string>

#include "assets/note_values.h"
#include "flow/modules.h"
#include "platform/core/game_object.h"
#include "platform/prefs/pref_store.h"
#include "platform/services/random.h"
#include "platform/text/text_mesh.h"
#include "table/dolar_move.h"
#include "table/game_main.h"
#include "table/note_spot_internal.h"
#include "table/table_texts.h"
#include "table/table_tuning.h"

namespace tv {

namespace {
std::string WholeText(float v) { return std::to_string(static_cast<long long>(v)); }
}  // namespace

void GameMain::SetUpSideBets() {
  sideBets_ = isPlayWithCom && services.prefs && services.prefs->GetInt(side_bets::kSettingKey, 0) == 1;
  for (GameObject* spot : sideSpots)
    if (spot->activeSelf() != sideBets_) spot->SetActive(sideBets_);
  UpdateSideLabels();
}

int GameMain::StakesOnMat() const {
  int stakes = static_cast<int>(_setLeft) + static_cast<int>(_setRight);
  for (float s : _setSide) stakes += static_cast<int>(s);
  return stakes;
}

int GameMain::notesOnSpot(int spot) const {
  int n = 0;
  for (const auto& r : inSide[static_cast<size_t>(spot)]) n += r ? 1 : 0;
  return n;
}

std::array<int64_t, side_bets::kSpots> GameMain::SideStakes() const {
  std::array<int64_t, side_bets::kSpots> out{};
  for (size_t i = 0; i < out.size(); ++i) out[i] = static_cast<int64_t>(_setSide[i]);
  return out;
}

float GameMain::WinningSideStakes() const {
  float won = 0;
  for (int i = 0; i < side_bets::kSpots; ++i)
    if (side_bets::Wins(i, turn._countSeed)) won += _setSide[static_cast<size_t>(i)];
  return won;
}

Vec3 GameMain::SpotPlace(int spot) const {
  // Near the spot's middle, a little apart from the notes before, and always on the spot.
  const Vec3 centre = sideSpots[static_cast<size_t>(spot)]->transform().position();
  const float rx = Random::Range(-kSideNoteScatterX, kSideNoteScatterX);
  const float rz = Random::Range(-kSideNoteScatterZ, kSideNoteScatterZ);
  return Vec3(centre.x + rx, kNoteHeight, centre.z + rz);
}

Vec3 GameMain::NotePlaceOnHalf(Vec3 p, bool even) const {
  if (sideBets_) p.z = std::max(p.z, kSideSpotsFarEdge + kNoteHalfDepth);
  return NoteSpotOnHalf(p, even);
}

void GameMain::StakeOnSpot(int spot) {
  rebetQueue_.clear();  // the player's own stake takes over from Rebet
  auto& notes = inSide[static_cast<size_t>(spot)];
  if (IsSideFull(notes.size())) {
    OpenBetLimitBox();
    return;
  }
  if (_moneyTotal <= 0) return;
  // One note: of the hand's value, or the largest the wallet still pays.
  float value = _moneyBet;
  while (value > _moneyTotal && LowerNoteValue(value) < value) value = LowerNoteValue(value);
  if (value > _moneyTotal) return;
  GameObject* note = LayNote(static_cast<int>(value), Random::Range(1, 3), SpotPlace(spot));
  if (!note) return;
  notes.push_back(note->ref());
  _setSide[static_cast<size_t>(spot)] += value;
  UpdateValue();
  SaveMoney();
}

void GameMain::SettleSideBets() {
  for (int i = 0; i < side_bets::kSpots; ++i) {
    float& stake = _setSide[static_cast<size_t>(i)];
    if (stake <= 0) continue;
    if (side_bets::Wins(i, turn._countSeed))
      AddValue(static_cast<int>(side_bets::Net(i, static_cast<int64_t>(stake), turn._countSeed)));
    else
      stake = 0;
  }
}

void GameMain::SweepLosingSpots() {
  bool swept = false;
  for (size_t i = 0; i < inSide.size(); ++i) {
    if (_setSide[i] > 0 || inSide[i].empty()) continue;
    for (auto& r : inSide[i]) SendNoteAway(r.get(), kTableCentre);
    inSide[i].clear();
    swept = true;
  }
  if (swept) PlayAt(soundMove, kTableCentre, Modules::volumeA);
  UpdateSideLabels();
}

void GameMain::UpdateSideLabels() {
  if (!sideBets_) return;
  const TableTexts& t = TableTexts::For(Modules::language());
  const std::string* names[] = {&t.sideFourWhite, &t.sideFourRed, &t.sideThreeWhite, &t.sideThreeRed};
  for (size_t i = 0; i < sideLabels.size(); ++i) {
    if (!sideLabels[i]) continue;
    const std::string odds = std::to_string(side_bets::kOdds[i]) + ":1";
    const float stake = _setSide[i];
    sideLabels[i]->text = *names[i] + "\n" + (stake > 0 ? odds + "  $" + WholeText(stake) : odds);
  }
}

}  // namespace tv
