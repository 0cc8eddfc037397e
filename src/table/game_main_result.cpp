// GameMain: counting the turned-over seeds, showing EVEN or ODD, and recording the turn.
#include <ctime>
#include <optional>

#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/turn_history.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/random.h"
#include "platform/ui/text.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/side_colours.h"
#include "table/seed_deal.h"
#include "table/seed_faces.h"
#include "table/table_texts.h"
#include "table/player_seed.h"
#include "platform/services/crypto.h"
#include <algorithm>
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

namespace {
// Result colours: a bright green for ODD, a warm gold for EVEN, each with a dark outline.
const Color kOddText = side_colour::kOdd;
const Color kOddOutline = side_colour::kOddOutline;
const Color kEvenText = side_colour::kEven;
const Color kEvenOutline = side_colour::kEvenOutline;
}  // namespace

void GameMain::CheckSeed() {
  turn._countSeed = 0;
  for (int i = 1; i <= 4; ++i) {
    if (IsTurnedOver(SeedBody(i)->gameObject()->transform().eulerAngles())) ++turn._countSeed;
  }
  turn.isCountSeed = true;
}

void GameMain::ShowResult() {
  LastResultShownAt() = engine().time().time;
  const bool odd = turn._countSeed % 2 == 1;
  const long long stakeEven = static_cast<long long>(_setLeft), stakeOdd = static_cast<long long>(_setRight);
  const long long sideNet = side_bets::Net(SideStakes(), turn._countSeed);
  // Against the computer the turn is settled now: the winning stake is paid and stays on the
  // mat, the losing side's notes are swept into the centre.
  if (isPlayWithCom) {
    ChangeValue();
    CleanBet(odd ? table::kCleanLeft : table::kCleanRight);
    SweepLosingSpots();
    PlayResultSound((odd ? _setRight : _setLeft) + WinningSideStakes());
  }
  textResuilt->text = odd ? txtODDVNI : txtEVENVNI;
  textResuilt->color = odd ? kOddText : kEvenText;
  if (auto* outline = textResuilt->gameObject()->GetComponent<Outline>())
    outline->effectColor = odd ? kOddOutline : kEvenOutline;
  effectMesText = odd ? effectMesOdd : effectMesEven;
  shownResult = odd ? "ODD" : "EVEN";
  ShowResultDetail((odd ? stakeOdd - stakeEven : stakeEven - stakeOdd) + sideNet);
  if (!isPlayWithCom) {
    RecordTurn(0, 0);
    SaveAnswered(services.prefs->Transaction([&] {
      WritePendingTurns();
      return true;
    }));
  }
  UpdateValue();
  if (isPlayWithCom) {
    // A result like the last one shows anew: the ribbon (still up from a quick turn) starts over.
    if (PanelResuilt->activeSelf()) PanelResuilt->SetActive(false);
    PanelResuilt->SetActive(true);
    GameObject* fx = engine().Instantiate(effectMesText, effectPoint, Quat(1, 0, 0, 0));
    fx->SetActive(true);
    fx->transform().SetPosition(kResultEffectSpot);
    fx->transform().SetParent(&PanelResuilt->transform(), true);
    panelShake = shakeCount;
    Invoke(table::kCallHidePanelResuilt, kResultPanelTime);
  }
  turn.isCountSeed = false;
  turn.isShowResuilt = true;
  turn.isWatingResuilt = false;
}

void GameMain::ShowResultDetail(long long net) {
  std::string text = std::to_string(turn._countSeed) + " " + TableTexts::For(Modules::language()).turnedOver;
  if (isPlayWithCom) {
    const std::string amount = "$" + std::to_string(net < 0 ? -net : net);
    text += " \u00b7 " + (net > 0 ? "+" + amount : net < 0 ? "\u2212" + amount : amount);
  }
  textResultDetail->text = text;
  // What the turn won is said in green, what it lost in red; with friends, or with nothing
  // won or lost, in the line's own colour.
  if (detailColour_.a == 0) detailColour_ = textResultDetail->color;
  textResultDetail->color = !isPlayWithCom || net == 0 ? detailColour_ : net > 0 ? side_colour::kWon : side_colour::kLost;
  Transform* panel = textResultDetail->gameObject()->transform().parent();
  (panel ? panel->gameObject() : textResultDetail->gameObject())->SetActive(true);
}

void GameMain::ClearResult() {
  HideResult();
  PanelResuilt->SetActive(false);
}

bool GameMain::resultPanelShown() const {
  const GameObject* detail = textResultDetail->gameObject()->transform().parent()
                                 ? textResultDetail->gameObject()->transform().parent()->gameObject()
                                 : textResultDetail->gameObject();
  return PanelResuilt->activeSelf() || !textResuilt->text.empty() || detail->activeSelf();
}

void GameMain::HideResult() {
  // A new turn: the last result's word and detail go, so that the next one is seen to come.
  textResuilt->text = "";
  Transform* panel = textResultDetail->gameObject()->transform().parent();
  (panel ? panel->gameObject() : textResultDetail->gameObject())->SetActive(false);
}

std::string GameMain::FacesOnPlate() const {
  std::string faces;
  for (int i = 1; i <= 4; ++i) faces += IsTurnedOver(SeedBody(i)->gameObject()->transform().eulerAngles()) ? '1' : '0';
  return faces;
}

void GameMain::SealNextTurn() {
  // The turn's number is the row it will have in the history; numbers are never reused.
  TurnHistory* history = services.prefs ? services.prefs->history() : nullptr;
  int64_t number = fair.nonce + 1;
  if (history) number = std::max(number, history->NextId());
  fair.Seal(number, services.prefs ? PlayerSeed::Current(*services.prefs) : PlayerSeed::Fresh());
  Log::Trace("turn " + std::to_string(number) + " sealed " + ToHex(fair.commitment));
}

void GameMain::RevealTurn() {
  fair.Reveal();
  revealed = fair;
  Log::Trace("turn " + std::to_string(fair.nonce) + " revealed " + ToHex(fair.serverSeed));
}

void GameMain::RecordTurn(float stakeEven, float stakeOdd, const std::array<int64_t, side_bets::kSpots>& side) {
  // Queued even while the store has no history to hand (its file locked at launch): it is
  // written once the history can start. The queue keeps no more than the history would.
  if (!services.prefs) return;
  const bool odd = turn._countSeed % 2 == 1;
  TurnRecord t;
  t.time = static_cast<int64_t>(std::time(nullptr));
  t.mode = isPlayWithCom ? "computer" : "friends";
  t.result = odd ? "ODD" : "EVEN";
  t.count = turn._countSeed;
  t.faces = FacesOnPlate();
  if (isPlayWithCom) {
    t.stakeEven = static_cast<int64_t>(stakeEven);
    t.stakeOdd = static_cast<int64_t>(stakeOdd);
    t.sideStakes = side;
    t.net = (odd ? t.stakeOdd - t.stakeEven : t.stakeEven - t.stakeOdd) + side_bets::Net(side, t.count);
    t.wallet = static_cast<int64_t>(_moneyTotal);
    t.riding = odd ? t.stakeOdd : t.stakeEven;
    for (int i = 0; i < side_bets::kSpots; ++i)
      if (side_bets::Wins(i, t.count)) t.riding += side[static_cast<size_t>(i)];
    // What came into the wallet outside turns since the last turn against the computer (grants,
    // rewarded ads, a wallet started afresh): the wallet and the stake riding then, plus it, plus
    // this turn's net, are the wallet and the stake riding now.
    // The last such turn may still wait in the queue for the store.
    std::optional<TurnRecord> last;
    for (auto q = pendingTurns.rbegin(); q != pendingTurns.rend() && !last; ++q)
      if (q->mode == "computer") last = *q;
    if (!last && services.prefs->history()) last = services.prefs->history()->Last("computer");
    if (last) t.added = t.wallet + t.riding - t.net - (last->wallet + last->riding);
    t.commitment = ToHex(fair.commitment);
    t.seed = ToHex(fair.serverSeed);
    t.clientSeed = fair.clientSeed;
    t.nonce = fair.nonce;
    // The seeds on the plate are the turn's deal; should the plate ever disagree with it, the
    // history keeps what the plate showed and `tarvona verify` names the turn.
    const Deal d = fair.deal();
    if (d.count() != turn._countSeed)
      Log::Warning("table: the seeds read " + std::to_string(turn._countSeed) + " turned over, the turn's deal " +
                   std::to_string(d.count()));
  }
  if (pendingTurns.size() >= static_cast<size_t>(TurnHistory::kKeptTurns)) pendingTurns.erase(pendingTurns.begin());
  pendingTurns.push_back(std::move(t));
}

void GameMain::PlayResultSound(float winningStake) {
  const auto& clips = winningStake != 0 ? _winSound : _loseSound;
  const int i = Random::Range(0, static_cast<int>(clips.size()));
  PlayAt(clips[static_cast<size_t>(i)], kTableCentre, Modules::volumeB * kResultSoundVolume);
  if (winningStake != 0) {
    HandBetAni->Play(table::kHandVay);
    Invoke(table::kCallChangeHandAni, kHandWaveTime);
  }
}

}  // namespace tv
