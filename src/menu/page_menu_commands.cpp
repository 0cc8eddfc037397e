// PageMenu: what a pressed 3D button does (ClickMenu), the boxes' commands (OnClickButton), the
// web links, the other-games scene and the converter box.
#include "menu/page_menu.h"

#include "ads/consent/consent.h"

#include "menu/menu_protocol.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/prefs/pref_store.h"
#include "table/game_main.h"

namespace tv {

using namespace menu_protocol;

void PageMenu::ClickMenu() {
  if (inforClick.empty()) return;
  // The name is taken and cleared before the command runs, so a call with nothing pending does
  // nothing and one press is never acted on twice.
  const std::string pressed = inforClick;
  inforClick.clear();
  Log::Trace("menu command " + pressed);
  if (pressed == kBtnPlayWidthFriend || pressed == kBtnPlayWidthComputer) {
    // The mode flag is written before the scene change is requested, so the table scene cannot
    // come up with the mode of an earlier game.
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
  // Commands match exactly; a name that matches none does nothing.
  using Handler = void (*)(PageMenu&);
  static constexpr struct {
    const char* command;
    Handler handler;
  } kCommands[] = {
      // The application ends after the closing page animation.
      {kQuitOK, [](PageMenu& m) { m.ChangeScene(""); }},
      {kQuitCancel, [](PageMenu& m) { m.CloseBox(m.messageBox); }},
      {kInforNext, [](PageMenu& m) { m.ShowNextInformationPage(); }},
      {kInforCancel, [](PageMenu& m) { m.CloseBox(m.informationBox); }},
      {kSettingOK, [](PageMenu& m) { m.ApplySettings(); }},
      {kSettingCancel, [](PageMenu& m) { m.CloseBox(m.settingBox); }},
      {kSettingASound, [](PageMenu& m) { m.ToggleChoice(m.aSoundC); }},
      {kSettingBSound, [](PageMenu& m) { m.ToggleChoice(m.bSoundC); }},
      {kSettingLanguage, [](PageMenu& m) { m.ToggleChoice(m.languageC); }},
      {kSettingFullScreen, [](PageMenu& m) { m.ToggleChoice(m.fullScreenC); }},
      {kSettingSideBets, [](PageMenu& m) { m.ToggleChoice(m.sideBetsC); }},
      // The form opens over the settings box; its answer is stored and acted on at once, whatever
      // the box's OK or CANCEL does after.
      {kSettingPrivacy, [](PageMenu& m) { OpenPrivacyChoices(m.engine()); }},
      {kSettingTypeDis,
       [](PageMenu& m) {
         m.typeDisC = m.typeDisC == 1 ? 2 : (m.typeDisC == 2 ? 3 : 1);
         m.ShowSettingChoices();
       }},
      {kToRateApp,
       [](PageMenu& m) {
         m.OpenAddress(m.AndroidLink);
         m.svc.prefs->SetInt(kKeyCountRate, -1);
         m.CloseBox(m.RateAPPBox);
       }},
      {kToRateAppCancel, [](PageMenu& m) { m.CloseBox(m.RateAPPBox); }},
      {kPlayButton,
       [](PageMenu& m) {
         GameMain::isPlayWithCom = true;
         m.ChangeScene(kSceneGameMain);
         m.HideBannerAd();
       }},
      {kQuitButton, [](PageMenu& m) { m.OpenBox(m.messageBox); }},
  };
  for (const auto& c : kCommands)
    if (name == c.command) return c.handler(*this);
}

// Moves to the next page and shows that one alone. With three pages, index 2 becomes 3 and wraps
// to 0; with an empty list the index returns to 0 and the loop has nothing to do.
void PageMenu::ShowNextInformationPage() {
  ++indexPageInfor;
  if (indexPageInfor >= static_cast<int>(listPageInfor.size())) indexPageInfor = 0;
  for (size_t i = 0; i < listPageInfor.size(); ++i)
    if (listPageInfor[i]) listPageInfor[i]->SetActive(static_cast<int>(i) == indexPageInfor);
}

void PageMenu::ApplySettings() {
  svc.prefs->SetFloat(kKeyAudioAction, aSoundC);
  svc.prefs->SetFloat(kKeyAudioBackground, bSoundC);
  svc.prefs->SetInt(kKeyLang, languageC);
  svc.prefs->SetInt(kKeyTypeDis, typeDisC);
  svc.prefs->SetInt(kKeyFullScreen, fullScreenC);
  svc.prefs->SetInt(kKeySideBets, sideBetsC);
  engine().screen().fullScreen = fullScreenC == 1;  // the window follows at its next frame
  language = languageC;
  Modules::SetLanguage(languageC);
  Modules::volumeA = aSoundC;
  Modules::volumeB = bSoundC;
  UpdateAllLangMenu();
  UpdateAllSoundMenu();
  UpdateMaterials();
  CloseBox(settingBox);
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
