// PageMenu: what a pressed 3D button does (ClickMenu), the boxes' commands (OnClickButton), the
// web links, the other-games scene and the converter box.
#include "menu/page_menu.h"

#include "menu/menu_protocol.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "table/game_main.h"

namespace tv {

using namespace menu_protocol;

void PageMenu::ClickMenu() {
  if (inforClick.empty()) return;
  const std::string pressed = inforClick;
  inforClick.clear();
  Log::Trace("menu command " + pressed);
  if (pressed == kBtnPlayWidthFriend || pressed == kBtnPlayWidthComputer) {
    GameMain::isPlayWithCom = pressed == kBtnPlayWidthComputer;
    ChangeScene(kSceneGameMain);
    HideBannerAd();
  } else if (pressed == kBtnPlaySetting) {
    OpenSettings();
  } else if (pressed == kBtnPlayInfor) {
    OpenBox(informationBox);
  } else if (pressed == kBtnPlayOtherGame) {
    ClickOtherGame();
  } else if (pressed == kBtnPlayPolicy) {
    OpenAddress(PolicyLink);
  } else if (pressed == kBtnPlayRate) {
    OpenAddress(AndroidLink);
  } else {
    OpenBox(messageBox);  // the quit button, and any button the menu does not know
  }
}

void PageMenu::OnClickButton(const std::string& name) {
  Log::Trace("menu command " + name);
  if (name == kQuitOK) {
    ChangeScene("");  // the application ends after the closing page animation
  } else if (name == kQuitCancel) {
    CloseBox(messageBox);
  } else if (name == kInforNext) {
    ++indexPageInfor;
    if (indexPageInfor >= static_cast<int>(listPageInfor.size())) indexPageInfor = 0;
    for (size_t i = 0; i < listPageInfor.size(); ++i)
      if (listPageInfor[i]) listPageInfor[i]->SetActive(static_cast<int>(i) == indexPageInfor);
  } else if (name == kInforCancel) {
    CloseBox(informationBox);
  } else if (name == kSettingOK) {
    svc.prefs->SetFloat(kKeyAudioAction, aSoundC);
    svc.prefs->SetFloat(kKeyAudioBackground, bSoundC);
    svc.prefs->SetInt(kKeyLang, languageC);
    svc.prefs->SetInt(kKeyTypeDis, typeDisC);
    language = languageC;
    Modules::SetLanguage(languageC);
    Modules::volumeA = aSoundC;
    Modules::volumeB = bSoundC;
    UpdateAllLangMenu();
    UpdateAllSoundMenu();
    UpdateMaterials();
    CloseBox(settingBox);
  } else if (name == kSettingCancel) {
    CloseBox(settingBox);
  } else if (name == kSettingASound) {
    aSoundC = aSoundC == 1 ? 0 : 1;
    UpdateLangSetting(aSoundC, bSoundC, languageC, typeDisC);
  } else if (name == kSettingBSound) {
    bSoundC = bSoundC == 1 ? 0 : 1;
    UpdateLangSetting(aSoundC, bSoundC, languageC, typeDisC);
  } else if (name == kSettingLanguage) {
    languageC = languageC == 1 ? 0 : 1;
    UpdateLangSetting(aSoundC, bSoundC, languageC, typeDisC);
  } else if (name == kSettingTypeDis) {
    typeDisC = typeDisC == 1 ? 2 : (typeDisC == 2 ? 3 : 1);
    UpdateLangSetting(aSoundC, bSoundC, languageC, typeDisC);
  } else if (name == kToRateApp) {
    OpenAddress(AndroidLink);
    svc.prefs->SetInt(kKeyCountRate, -1);
    CloseBox(RateAPPBox);
  } else if (name == kToRateAppCancel) {
    CloseBox(RateAPPBox);
  } else if (name == kPlayButton) {
    GameMain::isPlayWithCom = true;
    ChangeScene(kSceneGameMain);
    HideBannerAd();
  } else if (name == kQuitButton) {
    OpenBox(messageBox);
  }
}

void PageMenu::ClickOtherGame() {
  HideBannerAd();
  ChangeScene(kSceneListApp);
}

void PageMenu::OpenConvertMoney() {
  // Like a 3D button: only while no box is up.
  if (BackdropIdle()) OpenBox(convertMoneyBox);
}

void PageMenu::CloseConvertMoney() { CloseBox(convertMoneyBox); }

}  // namespace tv
