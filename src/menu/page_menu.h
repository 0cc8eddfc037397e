#pragma once
// PageMenu: the controller of the menu scene "GameMenu". The main buttons are 3D objects standing
// in the scene: a tap becomes a ray from the main camera at the next physics step and the object
// hit is pressed by name. The pop-up boxes' screen buttons call OnClickButton with a command name.
// Every box opens and closes the same way, over one darkened backdrop (backgroundBlur) that also
// blocks the 3D buttons while a box is up.
//
// A press, in time:
//   frame        pointer released within Modules radiusClick (5 px) of where it went down: bClick
//   physics step ray through the pointer against mapClick; a hit object on a `player` layer goes
//                to CheckClickMenu, which (backdrop idle only) animates it, plays a click and keeps
//                its name in inforClick
//   +0.25 s      ClickMenu acts on inforClick and clears it (several presses: the last one wins)
//
// Where the bodies live:
//   page_menu.cpp           creation, start-up, taps, the ray, presses, the back key, the hiding sweep
//   page_menu_commands.cpp  ClickMenu, OnClickButton, the links, other games, the converter box
//   page_menu_settings.cpp  the settings box, texts in both languages, sounds, dish materials
//   page_menu_rate.cpp      the rating check and prompt
//   page_menu_state.cpp     the menu's part of the state dump
#include <memory>
#include <string>
#include <vector>

#include "flow/player_moment.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_world.h"
#include "flow/modules.h"

namespace tv {

class Animator;
class AudioClip;
class AudioSource;
class ChangeEffect;
struct InputState;
class Material;
class PrefStore;
class Text;
class TextMesh;
class Texture2D;
class UrlOpener;
class WebRequest;

class PageMenu : public Component, public BoxHolder {
  TV_COMPONENT_NOCOPY(PageMenu)

 public:
  PageMenu();
  ~PageMenu() override;

  // --- Scene fields (set by the scene builder) ---
  /// Layers the tap ray can hit, and the layers whose objects are menu buttons.
  LayerMask mapClick;
  LayerMask player;
  /// The last tap ray's hit.
  RaycastHit hit;
  ChangeEffect* _effectPage = nullptr;
  GameObject* messageBox = nullptr;
  GameObject* settingBox = nullptr;
  GameObject* informationBox = nullptr;
  GameObject* RateAPPBox = nullptr;
  GameObject* convertMoneyBox = nullptr;
  std::vector<GameObject*> listPageInfor;
  /// The game's page in the application store.
  std::string AndroidLink;
  /// The privacy-policy page, and the address fetched to prove the device is online.
  std::string PolicyLink;
  std::string ConnectivityLink;
  /// The longest the connectivity request may take, seconds; past it the prompt is skipped.
  float ConnectivityTimeout = 10;
  Text* textTitleSet = nullptr;
  Text* textBOkSet = nullptr;
  Text* textBCanSet = nullptr;
  Text* textTitleASound = nullptr;
  Text* textTitleBSound = nullptr;
  Text* textTitleLang = nullptr;
  Text* textTitleTypeDis = nullptr;
  Text* textASound = nullptr;
  Text* textBSound = nullptr;
  Text* textLanguage = nullptr;
  Text* textTypeDis = nullptr;
  /// The full-screen row (a desktop window filling the screen): its caption and its ON/OFF value.
  Text* textTitleFullScreen = nullptr;
  Text* textFullScreen = nullptr;
  Text* textTitleSideBets = nullptr;
  Text* textSideBets = nullptr;
  /// The privacy-choices row (its caption and button), shown only where the consent form applies.
  std::vector<GameObject*> privacyRow;
  Text* textTitlePrivacy = nullptr;
  Text* textPrivacy = nullptr;
  Text* textTitleQuit = nullptr;
  Text* textBOkQuit = nullptr;
  Text* textBCanQuit = nullptr;
  Text* textContentQuit = nullptr;
  Text* textTitleInfor = nullptr;
  Text* textBOkInfor = nullptr;
  Text* textBCanInfor = nullptr;
  Text* textContentInfor0 = nullptr;
  Text* textContentInfor1 = nullptr;
  Text* textContentInfor2 = nullptr;
  Text* textTitleMMoney = nullptr;
  Text* textBOKMMoney = nullptr;
  TextMesh* highMoneyEN = nullptr;
  TextMesh* highMoneyVN = nullptr;
  GameObject* titleLogoEN = nullptr;
  GameObject* titleLogoVN = nullptr;
  /// The 3D buttons' labels, each carrying a TextMesh; textBQuit's parent is the quit button.
  GameObject* textBPlayFriend = nullptr;
  GameObject* textBPlayComputer = nullptr;
  GameObject* textBSetting = nullptr;
  GameObject* textBInfor = nullptr;
  GameObject* textBQuit = nullptr;
  GameObject* textBOther = nullptr;
  GameObject* textBRate = nullptr;
  GameObject* backgroundBlur = nullptr;
  std::vector<std::shared_ptr<AudioClip>> listAudioClick;
  AudioSource* audioButClick = nullptr;
  AudioSource* audioBackground = nullptr;
  /// The dish materials and one texture list per dish style, one texture per material.
  std::vector<std::shared_ptr<Material>> listMat;
  std::vector<std::shared_ptr<Texture2D>> listTexType1, listTexType2, listTexType3;

  // --- Lifecycle (page_menu.cpp) ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void DumpState(nlohmann::json& out) const override;  // page_menu_state.cpp

  // --- Presses and boxes (page_menu.cpp) ---
  void CheckClickMenu(GameObject* objClick);
  void CheckDisableBox();
  void DisableBox();
  void ShowInterStart();

  // --- Commands (page_menu_commands.cpp) ---
  void ClickMenu();
  void OnClickButton(const std::string& name);
  void ClickOtherGame();
  /// The converter box's own opener and OK button (the scene binds them; no menu command does).
  void OpenConvertMoney();
  void CloseConvertMoney();

  // --- Settings and language (page_menu_settings.cpp) ---
  void UpdateLangSetting(float aSoundInput, float bSoundInput, int languageInput, int typeDisInput);
  void UpdateAllLangMenu();
  void UpdateAllSoundMenu();
  void UpdateMaterials();

  // --- Rating (page_menu_rate.cpp) ---
  Routine ShowRateApp();
  void ShowBoxRate();

  // Read-only views for tests and the state dump.
  const std::string& pendingPress() const { return inforClick; }
  int pageIndex() const { return indexPageInfor; }
  const std::vector<GameObject*>& boxes() const { return goList; }
  /// Enter: the box in front is answered as its OK button answers it.
  void ConfirmKey();
  /// One of the menu's boxes is open in front of the player.
  bool BoxInFront() const override;

 private:
  // Box procedures, written out the same way everywhere.
  void OpenBox(GameObject* box);
  void CloseBox(GameObject* box);
  static Animator* AnimatorOf(const GameObject* box);
  std::string BackdropState() const;
  bool BackdropIdle() const;
  void BackKey();
  void OpenSettings();
  void OpenAddress(const std::string& address);
  void ChangeScene(const std::string& name);
  // What some of OnClickButton's commands do (page_menu_commands.cpp).
  void ShowNextInformationPage();
  void ApplySettings();
  void ShowSettingChoices();
  /// An on/off choice of the settings box (1 on, 0 off) turned over, and shown.
  template <class T>
  void ToggleChoice(T& choice) {
    choice = choice == 1 ? 0 : 1;
    ShowSettingChoices();
  }
  // The ad controller's call sites: each asks whether the process has an ad controller first.
  bool HasAdController() const;
  void ShowBannerAd();
  void HideBannerAd();
  void FirstStartOfLaunch();
  void WriteRecordLines();

  // Services, resolved once when the controller wakes.
  struct Services {
    InputState* input = nullptr;
    PhysicsWorld* physics = nullptr;
    PrefStore* prefs = nullptr;
    UrlOpener* urls = nullptr;
  } svc;

  // --- Run-time state ---
  std::vector<GameObject*> goList;
  int indexDis = -1;
  bool bClick = false;
  Vec2 mouseDown{0, 0};
  std::string inforClick;
  Animator* aniBut = nullptr;
  int indexPageInfor = 0;
  float aSound = 1, aSoundC = 1, bSound = 1, bSoundC = 1;
  int typeDis = 2, typeDisC = 2;
  int fullScreenC = 0;  ///< working copy of the full-screen switch: 1 on, 0 off
  int sideBetsC = 0;    ///< working copy of the side-bets switch: 1 on, 0 off
  int language = 0, languageC = 0;
  /// The rating check's connectivity request while it runs.
  std::unique_ptr<WebRequest> rateRequest;
  /// What the rating check decided: "", "waiting", "shown", "skipped: ...".
  std::string rateCheck;
};

}  // namespace tv
