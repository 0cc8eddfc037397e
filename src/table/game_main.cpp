// GameMain: creation, start-up, the per-frame turn loop, input dispatch, back key and pause.
#include "table/game_main.h"

#include "flow/change_effect.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/audio/audio_system.h"
#include "table/melon_seed.h"
#include "storage/modules.h"
#include "storage/save_load_data.h"
#include "table/table_texts.h"
#include "platform/prefs/pref_store.h"

namespace tv {

Ref<GameMain> GameMain::instance;
bool GameMain::isAvailibleShock = true;
bool GameMain::isPlayWithCom = true;

namespace {
// The pointer test only hits colliders on layer 9, within 50 units of the camera.
constexpr int kTableLayerMask = 512;
constexpr float kRayLength = 50;
}  // namespace

void GameMain::Awake() {
  // The controller of a table loaded again replaces the destroyed one of the previous visit.
  if (!instance) instance = ref<GameMain>();
  Bind("CheckDisableBox", [this] { CheckDisableBox(); });
  Bind("DisableBox", [this] { DisableBox(); });
  Bind("OffBackgoundBlur", [this] { OffBackgoundBlur(); });
  Bind("HidePanelResuilt", [this] { HidePanelResuilt(); });
  Bind("ShowMessageBox", [this] { ShowMessageBox(); });
  Bind("ExitApp", [this] { ExitApp(); });
  Bind("ChangeImageBet", [this] { ChangeImageBet(); });
  Bind("SetIdleHandAni", [this] { SetIdleHandAni(); });
  Bind("ChangeHandAni", [this] { ChangeHandAni(); });
  Bind("ShockAdd", [this] { ShockAdd(); });
  Bind("ResetMeshBowl", [this] { ResetMeshBowl(); });
}

void GameMain::Start() {
  // 1. (An interstitial advertisement here once the game has an ad controller.)
  // 2. Box housekeeping now and every second.
  InvokeRepeating("CheckDisableBox", 0, 1);
  // 3. Volumes and the table music.
  UpdateAllSoundMenu();
  // 4. Empty stakes.
  inLeft.clear();
  inRight.clear();
  // 5.
  if (BackgroundBlur) BackgroundBlur->SetActive(false);
  // 6. The wallet and the note value, or no money at all with friends.
  if (isPlayWithCom) {
    LoadWallet();
    for (GameObject* o : {BetButton, EasyPanel, TotalButton})
      if (o) o->SetActive(true);
  } else {
    _moneyBet = 1;
    _moneyTotal = 0;
    for (GameObject* o : {BetButton, EasyPanel, TotalButton})
      if (o) o->SetActive(false);
  }
  // 7. Texts in the chosen language.
  const TableTexts& t = TableTexts::For(Modules::GetLanguage());
  txtODD = t.odd;
  txtEVEN = t.even;
  txtODDVNI = t.oddVni;
  txtEVENVNI = t.evenVni;
  auto set = [](Text* label, const std::string& s) {
    if (label) label->text = s;
  };
  set(textTitleAddTotal, t.titleAddTotal);
  set(textAddTotal, t.addTotal);
  set(textExit, t.exit);
  set(textCancel, t.cancel);
  set(textTitleWarning, t.titleWarning);
  set(textContenWarning, t.contenWarning);
  set(textOK, t.ok);
  // 8.-12.
  UpdateValue();
  ChangeImageBet();
  ResetPos(4);
  if (_effectPage) _effectPage->OpenPage();
  isAvailibleShock = true;
}

void GameMain::OnApplicationPause(bool) { ChangeValue(); }

void GameMain::Update() {
  const InputState* in = engine().Get<InputState>();
  const float dt = engine().time().deltaTime;

  // 1. Accelerometer.
  ReadAccelerometer();

  // 2. Open-bowl test, on the bowl's place before anything moves it this frame.
  const Vec3 bp = bowlObject->transform().position();
  const float d2 = bp.x * bp.x + bp.z * bp.z;
  if (d2 >= 6.25f && !isShowResuilt) {
    if (isCountSeed) {
      ShowResult();
    } else if (!isResetPos) {
      isWatingResuilt = true;
      bool allStay = true;
      for (int i = 1; i <= 4; ++i) {
        const MelonSeed* s = SeedObject(i)->GetComponent<MelonSeed>();
        allStay = allStay && s && s->isStay;
      }
      if (allStay) CheckSeed();
    }
  }

  // 3. Gravity.  4. Shakes, while the bowl covers the plate.
  ApplyGravity();
  if (isAvailibleShock) DetectShake();

  if (in) {
    // 5. Exactly one touch: it is the pointer.
    if (in->touchCount() == 1) ReadPointer(d2);
    // 6. Exactly two touches: the twist.
    if (in->touchCount() == 2) Twist();
  }

  // 7. Hold-repeat timer of staking.
  if (isHoldBet) {
    _coolDown -= dt;
    if (_coolDown <= 0) _coolDown = _coolDura;
  }

  // 8. Back key; ignored (with the rest of the frame) while a page transition runs.
  if (in && in->backReleased) {
    if (_effectPage && !_effectPage->IsDone()) return;
    BackKey();
  }

  // 9. Double-press timer of the clear-bets button.
  if (checkDoubleClick) timeDoubleClick += dt;
}

void GameMain::ReadPointer(float d2) {
  const InputState* in = engine().Get<InputState>();
  const Vec3 world = PointerWorldPoint();

  // 5.1 Press.
  if (in->pointerDown && !IsPointerOverUIObject()) PressOnTable();

  // 5.2 Release: whatever was pressed, the bowl's place decides open or closed.
  if (in->pointerUp) {
    if (isBowl) ReleaseBowl();
    isLeft = isRight = isHoldBet = false;
    isMelon1 = isMelon2 = isMelon3 = isMelon4 = false;
    _coolDown = _coolDura;
    DecideOpenOrClosed(d2);
  }

  // 5.3 Drags.
  if (isBowl) DragBowl(world);
  DragSeeds(world);

  // 5.4 Staking.
  Staking();
}

void GameMain::PressOnTable() {
  const InputState* in = engine().Get<InputState>();
  PhysicsWorld* physics = engine().Get<PhysicsWorld>();
  Camera* cam = Camera::main();
  if (!physics || !cam) return;
  RaycastHit hit;
  if (!physics->Raycast(cam->ScreenPointToRay(in->pointerPosition), hit, kRayLength, kTableLayerMask)) return;
  GameObject* own = hit.colliderObject;      // the hit collider's own object
  GameObject* owner = hit.rigidbodyObject;   // its rigid body's object, else the collider's
  const Vec3 world = PointerWorldPoint();

  if (!isHand && own && own->CompareTag("HandBet")) HandTap();
  if (owner && owner->CompareTag("VNMat")) {
    isHoldBet = true;
    const bool left = in->pointerPosition.x <= static_cast<float>(engine().screen().width / 2);
    isLeft = left;
    isRight = !left;
  }
  if (owner && owner->CompareTag("Bowl") && _MeshShockAni->GetCurrentStateName() != "PlateBowlShock")
    LiftBowl(world);
  if (own) {
    const std::string tags[] = {"Melon1", "Melon2", "Melon3", "Melon4"};
    for (int i = 0; i < 4; ++i)
      if (own->CompareTag(tags[i])) GrabSeed(i + 1, world);
  }
}

void GameMain::HandTap() {
  // The hand ignores further taps until SetIdleHandAni, 0.75 s from now.
  isHand = true;
  PlayAt(soundClick, Vec3(0, 0, 0), Modules::volumeA);
  if (HandBetAni) HandBetAni->Play("HandChangeBet");
  OnButtonClick("MoneyBet");
  Invoke("ChangeImageBet", 0.25f);
}

bool GameMain::IsPointerOverUIObject() {
  const InputState* in = engine().Get<InputState>();
  UISystem* ui = engine().Get<UISystem>();
  return in && ui && !ui->RaycastAll(in->pointerPosition).empty();
}

void GameMain::Staking() {
  if (isLeft && isBetting && !isWatingResuilt) {
    if (isHoldBet && _coolDown == _coolDura) StakeOn(true);
  } else if (isRight && isBetting && !isWatingResuilt && isHoldBet && _coolDown == _coolDura) {
    StakeOn(false);
  }
}

void GameMain::StakeOn(bool left) {
  float& mine = left ? _setLeft : _setRight;
  const float other = left ? _setRight : _setLeft;
  const auto& notes = left ? inLeft : inRight;
  if (other > 0) {
    MoveBet();  // the whole opposite stack comes across; no money is added
    UpdateValue();
    return;
  }
  if (notes.size() >= 100) {
    OpenBetLimitBox();
    return;
  }
  if (_moneyTotal <= 0) return;
  // The stake grows by exactly what the notes laid now took from the wallet, so that it is
  // always the sum of its notes, even when a placement is refused part way through a spread.
  const float before = _moneyTotal;
  CreateBet(_moneyBet, false);
  mine += before - _moneyTotal;
  UpdateValue();
}

void GameMain::OpenBetLimitBox() {
  if (!_messageboxMoneyAni) return;
  _messageboxMoneyAni->gameObject()->SetActive(true);
  if (IsBoxClosed(_messageboxMoneyAni->GetCurrentStateName())) {
    if (BackgroundBlur) BackgroundBlur->SetActive(true);
    if (_backgoundBlurAni) _backgoundBlurAni->SetTrigger("BGBlurOpen");
    _messageboxMoneyAni->SetTrigger("MessageOpen");
  }
}

void GameMain::BackKey() {
  // One press either closes the first open box or leaves the table, never both.
  for (GameObject* box : listBox) {
    if (!box) continue;
    Animator* ani = box->GetComponent<Animator>();
    if (!ani || !ani->gameObject()->activeInHierarchy() || !box->activeSelf()) continue;
    const std::string state = ani->GetCurrentStateName();
    if (!IsBoxOpen(state)) continue;
    ani->SetTrigger(state == "TopUserShowIdle" ? "TopUserHide" : "MessageClose");
    if (_backgoundBlurAni) {
      _backgoundBlurAni->gameObject()->SetActive(true);
      _backgoundBlurAni->SetTrigger("BGBlurClose");
    }
    Invoke("OffBackgoundBlur", 1);
    break;
  }
  for (GameObject* box : listBox)
    if (box && box->activeSelf()) return;

  // Leave: the stakes on the mat go back to the wallet. An unsettled turn is not paid.
  if (isPlayWithCom) {
    AddValue(static_cast<int>(_setLeft) + static_cast<int>(_setRight));
    _setLeft = _setRight = 0;
    SaveValue();
  }
  ChangeValue();
  if (_effectPage) _effectPage->ChangePage("GameMenu", false, true);
}

void GameMain::ChangeHandAni() {
  if (!HandBetAni) return;
  HandBetAni->Play(HandBetAni->gameObject()->name() == "HandIdle" ? "HandVay" : "HandIdle");
}

void GameMain::SetIdleHandAni() {
  if (HandBetAni) HandBetAni->Play("HandIdle");
  isHand = false;
  isChagingBet = false;
}

// --- Shared helpers ---

Vec3 GameMain::PointerWorldPoint() const {
  // The table's camera answers, at depth 0, the point of the table under the finger, so that what
  // is dragged follows the finger across the table.
  const InputState* in = engine().Get<InputState>();
  Camera* cam = Camera::main();
  if (!in || !cam) return Vec3(0);
  return cam->ScreenToWorldPoint(Vec3(in->pointerPosition, 0));
}

Rigidbody* GameMain::SeedBody(int i) const {
  switch (i) {
    case 1: return _rigidM1;
    case 2: return _rigidM2;
    case 3: return _rigidM3;
    case 4: return _rigidM4;
  }
  return nullptr;
}

GameObject* GameMain::SeedObject(int i) const {
  switch (i) {
    case 1: return m1Object;
    case 2: return m2Object;
    case 3: return m3Object;
    case 4: return m4Object;
  }
  return nullptr;
}

void GameMain::PlayAt(const std::shared_ptr<AudioClip>& clip, Vec3 at, float volume) {
  if (!clip) return;
  if (AudioSystem* audio = engine().Get<AudioSystem>()) audio->PlayClipAtPoint(clip, at, volume);
}

bool GameMain::IsBoxClosed(const std::string& state) {
  return state == "MessageBoxWait" || state == "TopUserHideIdle";
}

bool GameMain::IsBoxOpen(const std::string& state) {
  return state == "MessageBoxShow" || state == "TopUserShowIdle";
}

}  // namespace tv
