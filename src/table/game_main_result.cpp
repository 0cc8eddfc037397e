// GameMain: counting the turned-over seeds and showing EVEN or ODD.
#include "platform/animation/animation.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/services/random.h"
#include "platform/ui/text.h"
#include "storage/modules.h"
#include "table/game_main.h"
#include "table/seed_faces.h"
#include "table/table_protocol.h"
#include "table/table_tuning.h"

namespace tv {

namespace {
// Result colours: a bright green for ODD, a warm gold for EVEN, each with a dark outline.
const Color kOddText{0, 1, 0.17254902f, 1};
const Color kOddOutline{0, 0.21176471f, 0.0627451f, 1};
const Color kEvenText{1, 0.8627451f, 0.41960785f, 1};
const Color kEvenOutline{0.5137255f, 0.18039216f, 0, 1};
}  // namespace

void GameMain::CheckSeed() {
  turn._countSeed = 0;
  for (int i = 1; i <= 4; ++i) {
    if (IsTurnedOver(SeedBody(i)->gameObject()->transform().eulerAngles())) ++turn._countSeed;
  }
  turn.isCountSeed = true;
}

void GameMain::ShowResult() {
  const bool odd = turn._countSeed % 2 == 1;
  // Against the computer the turn is settled now: the winning stake is paid and stays on the
  // mat, the losing side's notes are swept into the centre.
  if (isPlayWithCom) {
    ChangeValue();
    CleanBet(odd ? table::kCleanLeft : table::kCleanRight);
    PlayResultSound(odd ? _setRight : _setLeft);
  }
  textResuilt->text = odd ? txtODDVNI : txtEVENVNI;
  textResuilt->color = odd ? kOddText : kEvenText;
  if (auto* outline = textResuilt->gameObject()->GetComponent<Outline>())
    outline->effectColor = odd ? kOddOutline : kEvenOutline;
  effectMesText = odd ? effectMesOdd : effectMesEven;
  shownResult = odd ? "ODD" : "EVEN";
  UpdateValue();
  if (isPlayWithCom) {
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
