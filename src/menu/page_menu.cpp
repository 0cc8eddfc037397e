// PageMenu: creation, start-up, taps, the tap ray, presses, the back key and the hiding sweep.
#include "menu/page_menu.h"

#include <algorithm>

#include "ads/ad_controller.h"
#include "flow/change_effect.h"
#include "menu/menu_protocol.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/wiring.h"
#include "platform/input/input.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/services/random.h"
#include "platform/services/url_opener.h"
#include "platform/services/web_request.h"
#include "platform/text/text_mesh.h"
#include "platform/ui/ui_system.h"
#include "storage/money_record.h"
#include "storage/save_load_data.h"
#include "storage/money_amounts.h"

namespace tv {

using namespace menu_protocol;

PageMenu::PageMenu() = default;
PageMenu::~PageMenu() = default;

void PageMenu::Awake() {
  svc.input = engine().Get<InputState>();
  svc.physics = engine().Get<PhysicsWorld>();
  svc.prefs = engine().Get<PrefStore>();
  svc.urls = engine().Get<UrlOpener>();
  // The scene's wiring, checked once; the menu then uses these without testing each use.
  const bool texturesForEveryMaterial = listTexType1.size() >= listMat.size() &&
                                        listTexType2.size() >= listMat.size() && listTexType3.size() >= listMat.size();
  CheckWired("PageMenu", {{"_effectPage", _effectPage},
                          {"messageBox", messageBox},
                          {"settingBox", settingBox},
                          {"informationBox", informationBox},
                          {"RateAPPBox", RateAPPBox},
                          {"convertMoneyBox", convertMoneyBox},
                          {"backgroundBlur", backgroundBlur},
                          {"textBQuit", textBQuit},
                          {"textTitleSet", textTitleSet},
                          {"textBOkSet", textBOkSet},
                          {"textBCanSet", textBCanSet},
                          {"textTitleASound", textTitleASound},
                          {"textTitleBSound", textTitleBSound},
                          {"textTitleLang", textTitleLang},
                          {"textTitleTypeDis", textTitleTypeDis},
                          {"textASound", textASound},
                          {"textBSound", textBSound},
                          {"textLanguage", textLanguage},
                          {"textTypeDis", textTypeDis},
                          {"textTitleFullScreen", textTitleFullScreen},
                          {"textFullScreen", textFullScreen},
                          {"textTitleSideBets", textTitleSideBets},
                          {"textSideBets", textSideBets},
                          {"textTitleQuit", textTitleQuit},
                          {"textContentQuit", textContentQuit},
                          {"textTitleInfor", textTitleInfor},
                          {"highMoneyEN", highMoneyEN},
                          {"highMoneyVN", highMoneyVN},
                          {"titleLogoEN", titleLogoEN},
                          {"titleLogoVN", titleLogoVN},
                          {"audioButClick", audioButClick},
                          {"audioBackground", audioBackground},
                          Wire::Holds("listAudioClick", !listAudioClick.empty()),
                          Wire::Holds("listTexType1/2/3", texturesForEveryMaterial)});
  CheckWired("PageMenu",
             {{"input", svc.input}, {"physics", svc.physics}, {"prefs", svc.prefs}, {"urls", svc.urls}},
             "is not offered by the engine");

  Bind("CheckDisableBox", [this] { CheckDisableBox(); });
  Bind("DisableBox", [this] { DisableBox(); });
  Bind("ClickMenu", [this] { ClickMenu(); });
  Bind("ShowInterStart", [this] { ShowInterStart(); });
}

void PageMenu::Start() {
  // 1. The boxes, in the order the back key and the sweep walk them.
  goList = {messageBox, settingBox, informationBox, RateAPPBox, convertMoneyBox};
  // 2. The hiding sweep, now and every second.
  InvokeRepeating("CheckDisableBox", 0, 1);
  // 3.
  svc.physics->SetGravity(Vec3(0, -9.81f, 0));
  // 4.
  UpdateAllLangMenu();
  UpdateAllSoundMenu();
  UpdateMaterials();
  // 5.
  Modules::SetLanguage(svc.prefs->GetInt(kKeyLang, 0));
  // 6. Once per launch: the wallet refill and the rating counter.
  if (!Modules::isFirst) FirstStartOfLaunch();
  // 7.
  _effectPage->OpenPage();
  // 8.
  WriteRecordLines();
  // 9. The banner and an interstitial, when the process has an ad controller.
  if (HasAdController()) {
    // The interstitial follows half a second after the banner; ShowInterStart tests for the
    // controller again when that time comes.
    ShowBannerAd();
    Invoke("ShowInterStart", 0.5f);
  }
  // A player name is asked for when none is stored; the menu has no name entry of its own.
  if (svc.prefs->GetString(kKeyName).empty()) OnClickButton(kEnterName);
}

void PageMenu::FirstStartOfLaunch() {
  Modules::isFirst = true;
  // A wallet the store cannot read now is no empty one: nothing is granted or written over it.
  if (const std::optional<std::string> read = SaveLoadData::LoadKnown(kKeyMoneyTotal, true)) {
    std::string money = *read;
    // A stake still on record (its refund could not be stored at start) is money: an empty wallet
    // beside it gets no grant, or a later start would pay the player both.
    const bool stakeOnRecord = money == "0" && MoneyRecord::LoadStake() > 0;
    if (!stakeOnRecord) {
      if (money.empty() || money == "0") money = std::to_string(kStartingWallet);
      SaveLoadData::SaveData(kKeyMoneyTotal, money, true);
    }
  }
  const int countRate = svc.prefs->GetInt(kKeyCountRate, 0);
  if (countRate == -1) return;
  if (countRate <= 5) {
    svc.prefs->SetInt(kKeyCountRate, countRate + 1);
  } else {
    StartCoroutine(ShowRateApp());
  }
}

void PageMenu::WriteRecordLines() {
  std::string high = SaveLoadData::LoadData(kKeyHighMoney, true);
  if (high.empty()) high = std::to_string(kStartingWallet);
  // Written as the wallet is: the dollar sign before the amount.
  highMoneyEN->text = "High money: $" + high;
  highMoneyVN->text = "Kỷ lục: $" + high;
}

void PageMenu::Update() {
  const InputState* in = svc.input;
  if (!in) return;
  // Taps: a release within radiusClick pixels of the press, however long it was held.
  if (in->pointerDown) mouseDown = in->pointerPosition;
  if (in->pointerUp) bClick = glm::length(in->pointerPosition - mouseDown) <= Modules::GetRadiusClick();
  if (in->backReleased) BackKey();
  if (in->confirmReleased) ConfirmKey();
}

void PageMenu::ConfirmKey() {
  // Enter answers the box in front as its OK (or NEXT) button does.
  const std::pair<GameObject*, const char*> answers[] = {{messageBox, kQuitOK},
                                                         {settingBox, kSettingOK},
                                                         {informationBox, kInforNext},
                                                         {RateAPPBox, kToRateApp},
                                                         {convertMoneyBox, kConvertMoneyOK}};
  for (auto [box, command] : answers)
    if (Showing(box, AnimatorOf(box)) && box::IsOpen(AnimatorOf(box)->GetCurrentStateName())) {
      if (UISystem* ui = engine().Get<UISystem>()) ui->Click(command);
      return;
    }
}

void PageMenu::FixedUpdate() {
  if (!bClick) return;
  // Cleared before the tests below, so a tap that hits nothing or finds no camera is dropped
  // instead of being tried again at the next step.
  bClick = false;
  Camera* cam = Camera::main();
  if (!cam) return;
  if (!svc.physics->Raycast(cam->ScreenPointToRay(svc.input->pointerPosition), hit,
                            std::numeric_limits<float>::infinity(), mapClick.value))
    return;
  GameObject* obj = hit.colliderObject;
  // Two masks apply: mapClick limits what the ray can hit, and player decides which hit objects
  // count as buttons.
  if (obj && Modules::IsInLayerMask(obj, player)) CheckClickMenu(obj);
}

void PageMenu::CheckClickMenu(GameObject* objClick) {
  // Only with no box up and the backdrop at rest; otherwise dropped without a sound.
  if (!objClick || !BackdropIdle()) return;
  aniBut = objClick->GetComponent<Animator>();
  if (aniBut) aniBut->SetTrigger(kButtonClick);
  // ClickMenu is called later by name and gets no argument, so the pressed button's name is kept
  // in a member.
  inforClick = objClick->name();
  Log::Trace("menu press " + inforClick);
  if (!listAudioClick.empty()) {
    const int i = Random::Range(0, static_cast<int>(listAudioClick.size()));
    Camera* cam = Camera::main();
    PlayClipAtPoint(engine(), listAudioClick[static_cast<size_t>(i)],
                    cam ? cam->transform().position() : Vec3(0), Modules::volumeA);
  }
  // Leaves a quarter of a second for the click animation and sound before the command runs.
  Invoke("ClickMenu", 0.25f);
}

void PageMenu::BackKey() {
  // 1. Close the first box that is open and at rest.
  for (GameObject* box : goList) {
    Animator* ani = AnimatorOf(box);
    if (!box || !box->activeSelf() || !ani) continue;
    const std::string& state = ani->GetCurrentStateName();
    if (!box::IsOpen(state)) continue;
    ani->SetTrigger(state == kTopUserShowIdle ? kTopUserHide : kMessageClose);
    backgroundBlur->SetActive(true);
    if (Animator* blur = AnimatorOf(backgroundBlur)) blur->SetTrigger(kBGBlurClose);
    return;
  }
  // 2. A box still opening keeps the menu; one closing (or closed and not yet hidden) does not,
  // so the press after a box has closed is a back press again.
  if (BoxInFront()) return;
  // 3. Otherwise the back key presses the quit button.
  if (textBQuit->transform().parent())
    CheckClickMenu(textBQuit->transform().parent()->gameObject());
}

// Runs every second and looks for boxes whose closing animation has ended but which are still
// active. It only schedules the hiding; DisableBox carries it out a second later.
void PageMenu::CheckDisableBox() {
  for (size_t i = 0; i < goList.size(); ++i) {
    GameObject* box = goList[i];
    Animator* ani = AnimatorOf(box);
    if (!box || !box->activeSelf() || !ani) continue;
    if (box::IsClosed(ani->GetCurrentStateName())) {
      // One index is remembered at a time. If a sweep finds two closed boxes, the later one in
      // goList is kept and the other is left to a later sweep.
      indexDis = static_cast<int>(i);
      Invoke("DisableBox", 1);
    }
  }
}

void PageMenu::DisableBox() {
  if (indexDis < 0 || indexDis >= static_cast<int>(goList.size())) return;
  GameObject* box = goList[static_cast<size_t>(indexDis)];
  Animator* ani = AnimatorOf(box);
  if (!box || !box->activeSelf() || !ani) return;
  // The state is read again because the box may have been reopened during the wait: found closed
  // at second 3 and opened at 3.5, it is no longer closed at second 4 and stays.
  if (box::IsClosed(ani->GetCurrentStateName())) box->SetActive(false);
}

void PageMenu::ShowInterStart() {
  if (HasAdController()) AdController::instance->showInterstitial();
}

// --- Ad controller call sites: each skips when the process has no ad controller. ---
bool PageMenu::HasAdController() const { return static_cast<bool>(AdController::instance); }
void PageMenu::ShowBannerAd() {
  if (HasAdController()) AdController::instance->showBannerAd();
}
void PageMenu::HideBannerAd() {
  if (HasAdController()) AdController::instance->hideBannerAd();
}

// --- Box procedures ---
Animator* PageMenu::AnimatorOf(const GameObject* box) { return box ? box->GetComponent<Animator>() : nullptr; }

bool PageMenu::BoxInFront() const {
  return std::any_of(goList.begin(), goList.end(), [](const GameObject* b) { return Showing(b, AnimatorOf(b)); });
}

// Without a backdrop or its animator the result is empty, which never equals the idle state, so
// CheckClickMenu then drops every press.
std::string PageMenu::BackdropState() const {
  const Animator* blur = AnimatorOf(backgroundBlur);
  return blur ? blur->GetCurrentStateName() : "";
}

bool PageMenu::BackdropIdle() const { return BackdropState() == kBackgroundBlurIdle; }

void PageMenu::OpenBox(GameObject* box) {
  if (!box) return;
  // Activated before the trigger is set, because DisableBox leaves closed boxes inactive.
  box->SetActive(true);
  if (Animator* ani = AnimatorOf(box)) ani->SetTrigger(kMessageOpen);
  if (Animator* blur = AnimatorOf(backgroundBlur)) blur->SetTrigger(kBGBlurOpen);
  Log::Trace("menu box open " + box->name());
}

// Starts the closing animation but leaves the box active; CheckDisableBox and DisableBox hide it
// once it has reached a closed state.
void PageMenu::CloseBox(GameObject* box) {
  if (!box) return;
  if (Animator* ani = AnimatorOf(box)) ani->SetTrigger(kMessageClose);
  if (Animator* blur = AnimatorOf(backgroundBlur)) blur->SetTrigger(kBGBlurClose);
  Log::Trace("menu box close " + box->name());
}

// Leaves through the page overlay instead of loading directly; _effectPage is used untested
// because Awake has checked it.
void PageMenu::ChangeScene(const std::string& name) { _effectPage->ChangePage(name, false, true); }

void PageMenu::OpenAddress(const std::string& address) {
  // An empty address is ignored, so a link that is not set opens nothing.
  if (!address.empty()) svc.urls->Open(address);
}

}  // namespace tv
