// GameMain: the table's buttons (one command entry point), its two message boxes and their
// housekeeping, quitting, and the table's sound volumes.
#include "ads/ad_controller.h"
#include "assets/note_values.h"
#include "flow/change_effect.h"
#include "flow/drop_down.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "flow/box_protocol.h"
#include "flow/modules.h"
#include "table/game_main.h"
#include "table/history_viewer.h"
#include "table/seal_box.h"
#include "table/table_protocol.h"
#include "table/table_texts.h"
#include "table/table_tuning.h"

namespace tv {

void GameMain::OnButtonClick(const std::string& _button) {
  // Commands match exactly; a name that matches none does nothing.
  using Handler = void (GameMain::*)();
  static constexpr struct {
    const char* command;
    Handler handler;
  } kCommands[] = {
      {table::kCmdResetPosition, &GameMain::CommandResetPosition},
      {table::kCmdCleanBet, &GameMain::CommandCleanBet},
      {table::kCmdMoneyBet, &GameMain::CommandMoneyBet},
      {table::kCmdShowADS, &GameMain::CommandShowADS},
      {table::kCmdCancel, &GameMain::CommandCancel},
      {table::kCmdOK, &GameMain::CommandOK},
      {table::kCmdExit, &GameMain::CommandExit},
      {table::kCmdDropButton, &GameMain::CommandDropButton},
      {table::kCmdRebet, &GameMain::CommandRebet},
      {table::kCmdHistory, &GameMain::CommandHistory},
      {table::kCmdHistoryClose, &GameMain::CommandHistoryClose},
      {table::kCmdSeal, &GameMain::CommandSeal},
      {table::kCmdSealClose, &GameMain::CommandSealClose},
  };
  for (const auto& c : kCommands)
    if (_button == c.command) return (this->*c.handler)();
}

void GameMain::CommandResetPosition() {
  // A fresh look at the plate would lay other seeds than a seen turn's deal.
  if (turn.isWatingResuilt || turn.seen) return;
  _ButtonResetAni->SetTrigger(table::kButtonClick);
  ResetPos(2);
  LaySeedsToRest();  // a fresh deal, each seed flat on a free spot
  ClearResult();
  isAvailibleShock = true;
}

void GameMain::CommandCleanBet() {
  // Nothing is taken back once a turn's seeds have been seen, until its result.
  if (turn.isWatingResuilt || turn.seen) return;
  _ButtonTotalAni->SetTrigger(table::kButtonClick);
  rebetQueue_.clear();  // taking back also stops what Rebet has yet to lay
  // A first press returns one note per side; a second within the double-press window returns
  // the rest.
  if (!checkDoubleClick) {
    checkDoubleClick = true;
    timeDoubleClick = 0;
  } else if (timeDoubleClick <= kDoublePressWindow) {
    timeDoubleClick = 0;
    isDoubleClick = true;
    checkDoubleClick = false;
  } else {
    timeDoubleClick = 0;
  }
  CleanBet(table::kCleanAllBet);
}

void GameMain::CommandMoneyBet() {
  // The next note value, judged by the value's whole part; any other value stays.
  const float whole = static_cast<float>(static_cast<long long>(_moneyBet));
  const float next = IsNoteValue(whole) ? NextNoteValue(whole) : _moneyBet;
  if (next != _moneyBet && !isChagingBet) {
    _moneyBet = next;
    isChagingBet = true;
  }
  UpdateValue();
}

namespace {
/// A box's buttons act only while it rests open: a press sent again while it closes (or before it
/// has opened) does nothing, so a grant is given once per box.
bool AtRestOpen(Animator* box) {
  return box->gameObject()->activeInHierarchy() && box::IsOpen(box->GetCurrentStateName());
}
}  // namespace

void GameMain::CommandShowADS() {
  if (!AtRestOpen(_messageBoxAni)) return;
  AddValue(kOutOfMoneyGrant);
  SaveValue();
  UpdateValue();
  // The box the player answered closes first: the grant's ad is not held back by it.
  CommandCancel();
  if (AdController::instance) AdController::instance->showInterstitial();
}

void GameMain::CommandCancel() {
  if (!AtRestOpen(_messageBoxAni)) return;
  _messageBoxAni->SetTrigger(box::kMessageClose);
  CloseBackdrop();
}

void GameMain::CommandOK() {
  if (!AtRestOpen(_messageboxMoneyAni)) return;
  _messageboxMoneyAni->SetTrigger(box::kMessageClose);
  CloseBackdrop();
}

void GameMain::CommandExit() {
  if (!AtRestOpen(_messageBoxAni)) return;
  _messageBoxAni->SetTrigger(box::kMessageClose);
  Invoke(table::kCallExitApp, kExitDelay);
  CloseBackdrop();
}

void GameMain::CommandHistory() {
  // Opens as the other boxes do, over the backdrop, read afresh from the store.
  Animator* box = historyViewer->gameObject()->GetComponent<Animator>();
  if (historyViewer->gameObject()->activeSelf() && !box::IsClosed(box->GetCurrentStateName())) return;
  historyViewer->gameObject()->SetActive(true);
  historyViewer->Open();
  BackgroundBlur->SetActive(true);
  _backgoundBlurAni->SetTrigger(box::kBGBlurOpen);
  box->SetTrigger(box::kMessageOpen);
}

void GameMain::CommandHistoryClose() {
  Animator* box = historyViewer->gameObject()->GetComponent<Animator>();
  if (!AtRestOpen(box)) return;
  box->SetTrigger(box::kMessageClose);
  CloseBackdrop();
}

void GameMain::CommandDropButton() { DropDown::isOpen = !DropDown::isOpen; }

void GameMain::CloseBackdrop() {
  _backgoundBlurAni->gameObject()->SetActive(true);
  _backgoundBlurAni->SetTrigger(box::kBGBlurClose);
  Invoke(table::kCallOffBackgoundBlur, kBackdropOffDelay);
}

void GameMain::HidePanelResuilt() {
  PanelResuilt->SetActive(false);
  // A shake since this result started a new turn: its result is still to come.
  if (panelShake == shakeCount) turn.isShowResuilt = true;
  if (isPlayWithCom && _moneyTotal == 0 && !walletUnread) Invoke(table::kCallShowMessageBox, kOutOfMoneyBoxDelay);
}

void GameMain::ShowMessageBox() {
  BackgroundBlur->SetActive(true);
  _backgoundBlurAni->SetTrigger(box::kBGBlurOpen);
  _messageBoxAni->gameObject()->SetActive(true);
  _messageBoxAni->SetTrigger(box::kMessageOpen);
}

void GameMain::CheckDisableBox() {
  for (size_t i = 0; i < listBox.size(); ++i) {
    GameObject* b = listBox[i];
    if (!b->activeInHierarchy()) continue;
    Animator* ani = b->GetComponent<Animator>();
    if (ani && box::IsClosed(ani->GetCurrentStateName())) {
      indexDis = static_cast<int>(i);
      Invoke(table::kCallDisableBox, kBoxDisableDelay);
    }
  }
}

void GameMain::DisableBox() {
  if (indexDis < 0 || indexDis >= static_cast<int>(listBox.size())) return;
  GameObject* b = listBox[static_cast<size_t>(indexDis)];
  if (!b->activeInHierarchy()) return;
  Animator* ani = b->GetComponent<Animator>();
  if (ani && box::IsClosed(ani->GetCurrentStateName())) b->SetActive(false);
}

void GameMain::OffBackgoundBlur() { BackgroundBlur->SetActive(false); }

void GameMain::ExitApp() { engine().Quit(); }

void GameMain::ClickShowRewardAd() {
  // Shows a rewarded advertisement through the ad controller when the game has one; the reward
  // arrives later as RewardAd (or RewardAdStored once the table has been left).
  // A video the player asks for is never held back; when there is none, the player is told.
  if (AdController::instance && AdController::instance->HaveRewardVideo())
    AdController::instance->showRewardVideo();
  else
    ShowNotice(TableTexts::For(Modules::language()).noVideo);
}

void GameMain::ShowNotice(const std::string& text) {
  if (!NoticeLine || !textNotice) return;
  textNotice->text = text;
  NoticeLine->SetActive(true);
  CancelInvoke(table::kCallHideNotice);
  Invoke(table::kCallHideNotice, kNoticeSeconds);
}

void GameMain::HideNotice() {
  if (NoticeLine) NoticeLine->SetActive(false);
}

std::string GameMain::notice() const {
  return NoticeLine && NoticeLine->activeSelf() && textNotice ? textNotice->text : std::string();
}

void GameMain::UpdateAllSoundMenu() {
  // The table's music plays from the controller's own object.
  if (auto* music = gameObject()->GetComponent<AudioSource>()) {
    music->volume = Modules::volumeB;
    music->Play();
  }
  for (AudioSource* s : listAsound) s->volume = Modules::volumeA;
}

void GameMain::CommandSeal() {
  // Opens as the history box does, filled from the sealed turn.
  Animator* box = sealBox->gameObject()->GetComponent<Animator>();
  if (sealBox->gameObject()->activeSelf() && !box::IsClosed(box->GetCurrentStateName())) return;
  sealBox->gameObject()->SetActive(true);
  sealBox->Open();
  BackgroundBlur->SetActive(true);
  _backgoundBlurAni->SetTrigger(box::kBGBlurOpen);
  box->SetTrigger(box::kMessageOpen);
}

void GameMain::CommandSealClose() {
  Animator* box = sealBox->gameObject()->GetComponent<Animator>();
  if (!AtRestOpen(box)) return;
  box->SetTrigger(box::kMessageClose);
  CloseBackdrop();
}

}  // namespace tv
