// GameMain: the table's buttons (one command entry point), its two message boxes and their
// housekeeping, quitting, and the table's sound volumes.
#include "flow/change_effect.h"
#include "menu/drop_down.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "storage/modules.h"
#include "table/game_main.h"

namespace tv {

void GameMain::OnButtonClick(const std::string& _button) {
  if (_button == "ResetPosition") {
    if (isWatingResuilt) return;
    if (_ButtonResetAni) _ButtonResetAni->SetTrigger("ButtonClick");
    ResetPos(2);
    isAvailibleShock = true;
  } else if (_button == "CleanBet") {
    if (isWatingResuilt) return;
    if (_ButtonTotalAni) _ButtonTotalAni->SetTrigger("ButtonClick");
    // A first press returns one note per side; a second within 0.5 s returns the rest.
    if (!checkDoubleClick) {
      checkDoubleClick = true;
      timeDoubleClick = 0;
    } else if (timeDoubleClick <= 0.5f) {
      timeDoubleClick = 0;
      isDoubleClick = true;
      checkDoubleClick = false;
    } else {
      timeDoubleClick = 0;
    }
    CleanBet("AllBet");
  } else if (_button == "MoneyBet") {
    const std::string v = std::to_string(static_cast<long long>(_moneyBet));
    float next = _moneyBet;
    if (v == "1") next = 2;
    else if (v == "2") next = 5;
    else if (v == "5") next = 10;
    else if (v == "10") next = 100;
    else if (v == "100") next = 1;
    if (next != _moneyBet && !isChagingBet) {
      _moneyBet = next;
      isChagingBet = true;
    }
    UpdateValue();
  } else if (_button == "ShowADS") {
    AddValue(25);
    SaveValue();
    UpdateValue();
    OnButtonClick("Cancel");
  } else if (_button == "Cancel") {
    if (_messageBoxAni) _messageBoxAni->SetTrigger("MessageClose");
    CloseBackdrop();
  } else if (_button == "OK") {
    if (_messageboxMoneyAni) _messageboxMoneyAni->SetTrigger("MessageClose");
    CloseBackdrop();
  } else if (_button == "Exit") {
    if (_messageBoxAni) _messageBoxAni->SetTrigger("MessageClose");
    if (_backgoundBlurAni) {
      _backgoundBlurAni->gameObject()->SetActive(true);
      _backgoundBlurAni->SetTrigger("BGBlurClose");
    }
    Invoke("ExitApp", 0.5f);
    Invoke("OffBackgoundBlur", 1);
  } else if (_button == "DropButton") {
    DropDown::isOpen = !DropDown::isOpen;
  }
}

void GameMain::CloseBackdrop() {
  if (_backgoundBlurAni) {
    _backgoundBlurAni->gameObject()->SetActive(true);
    _backgoundBlurAni->SetTrigger("BGBlurClose");
  }
  Invoke("OffBackgoundBlur", 1);
}

void GameMain::HidePanelResuilt() {
  if (PanelResuilt) PanelResuilt->SetActive(false);
  // A shake since this result started a new turn: its result is still to come.
  if (panelShake == shakeCount) isShowResuilt = true;
  if (isPlayWithCom && _moneyTotal == 0) Invoke("ShowMessageBox", 0.5f);
}

void GameMain::ShowMessageBox() {
  if (BackgroundBlur) BackgroundBlur->SetActive(true);
  if (_backgoundBlurAni) _backgoundBlurAni->SetTrigger("BGBlurOpen");
  if (_messageBoxAni) {
    _messageBoxAni->gameObject()->SetActive(true);
    _messageBoxAni->SetTrigger("MessageOpen");
  }
}

void GameMain::CheckDisableBox() {
  for (size_t i = 0; i < listBox.size(); ++i) {
    GameObject* box = listBox[i];
    if (!box || !box->activeInHierarchy()) continue;
    Animator* ani = box->GetComponent<Animator>();
    if (ani && IsBoxClosed(ani->GetCurrentStateName())) {
      indexDis = static_cast<int>(i);
      Invoke("DisableBox", 1);
    }
  }
}

void GameMain::DisableBox() {
  if (indexDis < 0 || indexDis >= static_cast<int>(listBox.size())) return;
  GameObject* box = listBox[static_cast<size_t>(indexDis)];
  if (!box || !box->activeInHierarchy()) return;
  Animator* ani = box->GetComponent<Animator>();
  if (ani && IsBoxClosed(ani->GetCurrentStateName())) box->SetActive(false);
}

void GameMain::OffBackgoundBlur() {
  if (BackgroundBlur) BackgroundBlur->SetActive(false);
}

void GameMain::ExitApp() { engine().Quit(); }

void GameMain::ClickShowRewardAd() {
  // Shows a rewarded advertisement through the ad controller when the game has one; the reward
  // arrives later as RewardAd (or RewardAdStored once the table has been left).
}

void GameMain::UpdateAllSoundMenu() {
  // The table's music plays from the controller's own object.
  if (auto* music = gameObject()->GetComponent<AudioSource>()) {
    music->volume = Modules::volumeB;
    music->Play();
  }
  for (AudioSource* s : listAsound)
    if (s) s->volume = Modules::volumeA;
}

}  // namespace tv
