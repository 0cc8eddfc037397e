#pragma once
// The names the menu scene and its controller agree on: the 3D buttons, the commands of the boxes'
// buttons, and the triggers and states of the boxes' and the backdrop's state machines. The scene
// builder and PageMenu both spell them from here.
#include "storage/stored_keys.h"
#include "flow/box_protocol.h"
#include "flow/button_protocol.h"
#include "flow/scene_names.h"

namespace tv::menu_protocol {

// 3D buttons, pressed by the name of the object hit. The quit button may bear any other name.
inline constexpr const char* kBtnPlayWidthFriend = "BtnPlayWidthFriend";
inline constexpr const char* kBtnPlayWidthComputer = "BtnPlayWidthComputer";
inline constexpr const char* kBtnPlaySetting = "BtnPlaySetting";
inline constexpr const char* kBtnPlayInfor = "BtnPlayInfor";
inline constexpr const char* kBtnPlayOtherGame = "BtnPlayOtherGame";
inline constexpr const char* kBtnPlayPolicy = "BtnPlayPolicy";
inline constexpr const char* kBtnPlayRate = "BtnPlayRate";
inline constexpr const char* kBtnQuit = "BtnPlayQuit";

// Commands of PageMenu::OnClickButton.
inline constexpr const char* kQuitOK = "QuitOK";
inline constexpr const char* kQuitCancel = "QuitCancel";
inline constexpr const char* kInforNext = "InforNext";
inline constexpr const char* kInforCancel = "InforCancel";
inline constexpr const char* kSettingOK = "SettingOK";
inline constexpr const char* kSettingCancel = "SettingCancel";
inline constexpr const char* kSettingASound = "SettingASound";
inline constexpr const char* kSettingBSound = "SettingBSound";
inline constexpr const char* kSettingLanguage = "SettingLanguage";
inline constexpr const char* kSettingTypeDis = "SettingTypeDis";
inline constexpr const char* kSettingFullScreen = "SettingFullScreen";
inline constexpr const char* kSettingSideBets = "SettingSideBets";
/// Opens the consent form again (the row shows only where the form applies).
inline constexpr const char* kSettingPrivacy = "SettingPrivacy";
inline constexpr const char* kToRateApp = "ToRateApp";
inline constexpr const char* kToRateAppCancel = "ToRateAppCancel";
inline constexpr const char* kPlayButton = "PlayButton";
inline constexpr const char* kQuitButton = "QuitButton";
inline constexpr const char* kEnterName = "EnterName";
// The converter box's own buttons (the scene's choice: the menu's commands never open it).
inline constexpr const char* kConvertMoneyOpen = "ConvertMoneyOpen";
inline constexpr const char* kConvertMoneyOK = "ConvertMoneyOK";

// Box state machines: the pop-up box protocol the table shares.
using box::kMessageBoxShow;
using box::kMessageBoxWait;
using box::kMessageClose;
using box::kMessageOpen;
using box::kTopUserHide;
using box::kTopUserHideIdle;
using box::kTopUserShowIdle;
// The backdrop.
using box::kBGBlurClose;
using box::kBGBlurOpen;
inline constexpr const char* kBackgroundBlurIdle = "BackgroundBlurIdle";
inline constexpr const char* kBackgroundBlurShow = "BackgroundBlurShow";
// Each 3D button.
using button::kButtonClick;
// The card-brand list.
inline constexpr const char* kComboboxShow = "ComboboxShow";
inline constexpr const char* kComboboxHide = "ComboboxHide";
inline constexpr const char* kComboboxHideIdle = "ComboboxHideIdle";

// Scenes the menu leaves for.
inline constexpr const char* kSceneGameMain = scene_name::kGameMain;
inline constexpr const char* kSceneListApp = scene_name::kListApp;
inline constexpr const char* kSceneGameMenu = scene_name::kGameMenu;

// Stored keys, by the menu's names for them (the catalogue is storage/stored_keys.h).
inline constexpr const char* kKeyLang = stored::kLanguage.name;
inline constexpr const char* kKeyTypeDis = stored::kTypeDis.name;
inline constexpr const char* kKeyAudioAction = stored::kAudioAction.name;
inline constexpr const char* kKeyAudioBackground = stored::kAudioBackground.name;
inline constexpr const char* kKeyFullScreen = stored::kFullScreen.name;
inline constexpr const char* kKeySideBets = stored::kSideBets.name;
inline constexpr const char* kKeyCountRate = stored::kCountRate.name;
inline constexpr const char* kKeyName = stored::kName.name;
inline constexpr const char* kKeyMoneyTotal = stored::kMoneyTotal.name;
inline constexpr const char* kKeyHighMoney = stored::kHighMoney.name;

}  // namespace tv::menu_protocol
