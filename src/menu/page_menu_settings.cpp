// PageMenu: the settings box and its working copies, the menu's texts in both languages, the two
// volumes on the menu's sounds, and the dish style on the dish materials.
#include "menu/page_menu.h"

#include "ads/consent/consent.h"
#include "menu/menu_protocol.h"
#include "menu/menu_texts_internal.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/material.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/text.h"

namespace tv {

using namespace menu_protocol;

namespace {
// A label that is not wired up is skipped, so the callers below can set a whole list of texts
// without testing each one.
void Set(Text* label, const std::string& s) {
  if (label) label->text = s;
}
// The same for a 3D button's label, where the text belongs to the object's TextMesh; an object
// without one is left alone.
void Set(GameObject* label, const std::string& s) {
  if (!label) return;
  if (auto* mesh = label->GetComponent<TextMesh>()) mesh->text = s;
}
}  // namespace

// Starts each opening from the values in force. CANCEL only closes the box, so refilling the
// working copies here is what drops choices the player abandoned last time.
void PageMenu::OpenSettings() {
  aSound = Modules::volumeA;
  bSound = Modules::volumeB;
  language = Modules::GetLanguage();
  typeDis = svc.prefs->GetInt(kKeyTypeDis, 2);
  typeDisC = typeDis;
  aSoundC = aSound;
  bSoundC = bSound;
  languageC = language;
  // Taken from the screen itself, not from the stored switch that ApplySettings writes.
  fullScreenC = engine().screen().fullScreen ? 1 : 0;
  // Any stored value other than 1 counts as off, which keeps the copy at 0 or 1.
  sideBetsC = svc.prefs->GetInt(kKeySideBets, 0) == 1 ? 1 : 0;
  const bool privacy = PrivacyChoicesOffered(engine());
  for (GameObject* o : privacyRow)
    if (o) o->SetActive(privacy);
  ShowSettingChoices();
  OpenBox(settingBox);
}

// Texts follow the working copy of the language, so a tap on the language row changes this box at
// once while the rest of the menu waits for OK.
void PageMenu::ShowSettingChoices() {
  UpdateLangSetting(aSoundC, bSoundC, languageC, typeDisC);
  const MenuSettingTexts& t = MenuSettingTexts::For(LanguageOf(languageC));
  Set(textTitleFullScreen, t.fullScreen);
  Set(textFullScreen, t.OnOff(static_cast<float>(fullScreenC)));
  Set(textTitleSideBets, t.sideBets);
  Set(textSideBets, t.OnOff(static_cast<float>(sideBetsC)));
  Set(textTitlePrivacy, t.privacy);
  Set(textPrivacy, t.privacyOpen);
}

// Draws only from its arguments and stores nothing, so choices can be shown before they are
// applied.
void PageMenu::UpdateLangSetting(float aSoundInput, float bSoundInput, int languageInput, int typeDisInput) {
  const MenuSettingTexts& t = MenuSettingTexts::For(LanguageOf(languageInput));
  Set(textTitleSet, t.title);
  Set(textTitleASound, t.aSound);
  Set(textTitleBSound, t.bSound);
  Set(textTitleLang, t.lang);
  Set(textTitleTypeDis, t.typeDis);
  Set(textBOkSet, t.ok);
  Set(textBCanSet, t.cancel);
  Set(textASound, t.OnOff(aSoundInput));
  Set(textBSound, t.OnOff(bSoundInput));
  Set(textLanguage, t.language);
  Set(textTypeDis, t.Type(typeDisInput));
}

// Reads the language from the preferences, not from languageC, so ApplySettings has to store the
// new value before calling this.
void PageMenu::UpdateAllLangMenu() {
  language = svc.prefs->GetInt(kKeyLang, 0);
  const bool vi = LanguageOf(language) == Language::Vietnamese;
  titleLogoEN->SetActive(!vi);
  titleLogoVN->SetActive(vi);
  const MenuTexts& t = MenuTexts::For(LanguageOf(language));
  Set(textBPlayFriend, t.playFriend);
  Set(textBPlayComputer, t.playComputer);
  Set(textBSetting, t.setting);
  Set(textBInfor, t.infor);
  Set(textBQuit, t.quit);
  Set(textBOther, t.other);
  Set(textBRate, t.rate);
  Set(textTitleQuit, t.titleQuit);
  Set(textBOkQuit, t.okQuit);
  Set(textBCanQuit, t.cancelQuit);
  Set(textContentQuit, t.contentQuit);
  Set(textTitleInfor, t.titleInfor);
  Set(textBOkInfor, t.okInfor);
  Set(textBCanInfor, t.cancelInfor);
  Set(textContentInfor0, t.contentInfor0);
  Set(textContentInfor1, t.contentInfor1);
  Set(textContentInfor2, t.contentInfor2);
  Set(textTitleMMoney, t.titleMMoney);
  Set(textBOKMMoney, t.okMMoney);
}

// Uses the volumes held in Modules; ApplySettings sets them first, otherwise the old ones would be
// applied again.
void PageMenu::UpdateAllSoundMenu() {
  audioBackground->volume = Modules::volumeB;
  audioBackground->Play();  // from its beginning
  audioButClick->volume = Modules::volumeA;
}

void PageMenu::UpdateMaterials() {
  const int stored = svc.prefs->GetInt(kKeyTypeDis, 2);
  // With nothing stored the style is 2. Values 1 and 2 pick their own lists and any other value
  // falls to the third.
  const auto& chosen = stored == 2 ? listTexType2 : (stored == 1 ? listTexType1 : listTexType3);
  // (A texture list shorter than the materials fails the wiring check; the loop still stays inside it.)
  for (size_t i = 0; i < listMat.size() && i < chosen.size(); ++i)
    if (listMat[i]) listMat[i]->mainTexture = chosen[i];
}

}  // namespace tv
