// GameMain: creation, start-up, the per-frame turn loop, input dispatch, back key and pause.
#include "table/game_main.h"

#include <algorithm>

#include "ads/ad_controller.h"
#include "flow/change_effect.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "platform/audio/audio_system.h"
#include "table/melon_seed.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"
#include "flow/box_protocol.h"
#include "flow/scene_names.h"
#include "table/table_protocol.h"
#include "table/table_texts.h"
#include "table/table_tuning.h"

namespace tv {

Ref<GameMain> GameMain::instance;
bool GameMain::isAvailibleShock = true;
bool GameMain::isPlayWithCom = true;

void GameMain::Awake() {
  // The controller of a table loaded again replaces the destroyed one of the previous visit.
  if (!instance) instance = ref<GameMain>();
  CheckWiring();
  FetchServices();
  using namespace table;
  Bind(kCallCheckDisableBox, [this] { CheckDisableBox(); });
  Bind(kCallDisableBox, [this] { DisableBox(); });
  Bind(kCallOffBackgoundBlur, [this] { OffBackgoundBlur(); });
  Bind(kCallHidePanelResuilt, [this] { HidePanelResuilt(); });
  Bind(kCallShowMessageBox, [this] { ShowMessageBox(); });
  Bind(kCallExitApp, [this] { ExitApp(); });
  Bind(kCallChangeImageBet, [this] { ChangeImageBet(); });
  Bind(kCallSetIdleHandAni, [this] { SetIdleHandAni(); });
  Bind(kCallChangeHandAni, [this] { ChangeHandAni(); });
  Bind(kCallShockAdd, [this] { ShockAdd(); });
  Bind(kCallHideNotice, [this] { HideNotice(); });
  Bind(kCallSettleSurfaces, [this] { SetShakeSurfaces(false); });
  Bind(kCallResetMeshBowl, [this] { ResetMeshBowl(); });
}

void GameMain::Start() {
  // 1. An interstitial advertisement, when the game has an ad controller.
  if (AdController::instance) AdController::instance->showInterstitial();
  // 2. Box housekeeping now and every second.
  InvokeRepeating(table::kCallCheckDisableBox, 0, kBoxSweepPeriod);
  // 3. Volumes and the table music.
  UpdateAllSoundMenu();
  // 4. Empty stakes.
  inLeft.clear();
  inRight.clear();
  // 5.
  BackgroundBlur->SetActive(false);
  // 6. The wallet and the note value, or no money at all with friends.
  if (isPlayWithCom) {
    LoadWallet();
    RememberStakesFromHistory();
    for (GameObject* o : {BetButton, EasyPanel, TotalButton, RebetButton}) o->SetActive(true);
  } else {
    _moneyBet = 1;
    _moneyTotal = 0;
    for (GameObject* o : {BetButton, EasyPanel, TotalButton, RebetButton}) o->SetActive(false);
  }
  // The side-bet spots, when the setting asks for them.
  SetUpSideBets();
  // 7. Texts in the chosen language.
  const TableTexts& t = TableTexts::For(Modules::language());
  txtODD = t.odd;
  txtEVEN = t.even;
  txtODDVNI = t.oddVni;
  txtEVENVNI = t.evenVni;
  textTitleAddTotal->text = t.titleAddTotal;
  textAddTotal->text = t.addTotal;
  textExit->text = t.exit;
  textCancel->text = t.cancel;
  textTitleWarning->text = t.titleWarning;
  textContenWarning->text = t.contenWarning;
  textOK->text = t.ok;
  textNotSaved->text = t.notSaved;
  // A store found damaged at launch says so on the same line, for a while, once.
  if (services.prefs && services.prefs->notice() != StoreNotice::None) {
    storeNotice = services.prefs->notice() == StoreNotice::Recovered ? t.saveRecovered : t.saveUnreadable;
    storeNoticeLeft = kStoreNoticeTime;
    services.prefs->ClearNotice();
  }
  // The day's first opening against the computer brings a gift.
  if (isPlayWithCom) GiveDailyGift();
  // 8.-12.
  UpdateValue();
  ChangeImageBet();
  // The first turn is sealed before any stake: it may even be lifted without a shake.
  if (isPlayWithCom) SealNextTurn();
  ResetPos(4);
  _effectPage->OpenPage();
  isAvailibleShock = true;
}

void GameMain::OnApplicationPause(bool paused) {
  ChangeValue();
  // Going to the background may be the last moment the game runs: store where the money is.
  if (paused && isPlayWithCom) SaveValue();
}

void GameMain::OnDestroy() {
  // The table goes (quit, window closed, a signal, the scene changed): a seen turn settles by its
  // deal, no stake stays behind, and what a refused save left unstored is tried once more.
  SettleSeenTurn();
  if (TakeStakesBack()) unsavedMoney = true;
  saveRetryIn = 0;
  RetrySave(0);
}

void GameMain::Update() {
  const InputState* in = services.input;
  const float dt = engine().time().deltaTime;

  // 0. A refused save, tried again now and then with the money in play; a notice about the store
  //    goes after a while.
  RetrySave(dt);
  if (storeNoticeLeft > 0 && (storeNoticeLeft -= dt) <= 0) ShowSaveState();

  // 1. Accelerometer.
  ReadAccelerometer();

  // 2. Open-bowl test, on the bowl's place before anything moves it this frame.
  const float d2 = BowlDistanceSq(bowlObject->transform().position());
  if (IsBowlOpen(d2) && !turn.isShowResuilt) {
    if (turn.isCountSeed) {
      ShowResult();
    } else if (!turn.isResetPos) {
      turn.isWatingResuilt = true;
      bool allStay = true;
      for (int i = 1; i <= 4; ++i) {
        allStay = allStay && SeedObject(i)->GetComponent<MelonSeed>()->isStay;
      }
      if (allStay) CheckSeed();
    }
  }

  // A bowl let go near the plate moves on out before it is set down.
  GlideBowlAside();

  // 3. Gravity.  4. Shakes, while the bowl covers the plate.
  ApplyGravity();
  if (isAvailibleShock) DetectShake();

  // 5. Exactly one touch: it is the pointer.
  if (in->touchCount() == 1) ReadPointer(d2);
  // 6. Exactly two touches: the twist.
  if (in->touchCount() == 2) Twist();

  // 7. Hold-repeat timer of staking.
  if (isHoldBet) {
    _coolDown -= dt;
    if (_coolDown <= 0) _coolDown = _coolDura;
  }

  // Rebet lays its notes one a staking period.
  RebetStep(dt);

  // 8. Back key; ignored (with the rest of the frame) while a page transition runs.
  // Enter answers the box in front as its OK button does.
  if (in->confirmReleased) {
    if (Showing(_messageBoxAni->gameObject(), _messageBoxAni))
      OnButtonClick(table::kCmdShowADS);
    else if (Showing(_messageboxMoneyAni->gameObject(), _messageboxMoneyAni))
      OnButtonClick(table::kCmdOK);
  }
  if (in->backReleased) {
    if (!_effectPage->IsDone()) return;
    BackKey();
  }

  // 9. Double-press timer of the clear-bets button.
  if (checkDoubleClick) timeDoubleClick += dt;
}

void GameMain::ReadPointer(float d2) {
  const InputState* in = services.input;
  const Vec3 world = PointerWorldPoint();

  // 5.1 Press. A finger put on the bowl while the bowl still shakes takes hold of it as soon as
  // the shake ends, so a player who reaches for the bowl early need not lift the finger and try again.
  if (in->pointerDown && !IsPointerOverUIObject()) PressOnTable();
  if (bowlPressWaiting_ && (!in->pointerHeld || in->pointerUp)) bowlPressWaiting_ = false;
  if (bowlPressWaiting_ && !isBowl && _MeshShockAni->GetCurrentStateName() != table::kPlateBowlShock) {
    bowlPressWaiting_ = false;
    LiftBowl(world);
  }

  // 5.2 Release: whatever was pressed, the bowl's place decides open or closed.
  if (in->pointerUp) {
    if (isBowl) ReleaseBowl();
    isLeft = isRight = isHoldBet = false;
    heldSpot = -1;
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
  const InputState* in = services.input;
  Camera* cam = Camera::main();
  if (!cam) return;
  RaycastHit hit;
  if (!services.physics->Raycast(cam->ScreenPointToRay(in->pointerPosition), hit, kTouchRayLength, kTouchMask))
    return;
  GameObject* own = hit.colliderObject;      // the hit collider's own object
  GameObject* owner = hit.rigidbodyObject;   // its rigid body's object, else the collider's
  const Vec3 world = PointerWorldPoint();

  if (!isHand && own && own->CompareTag(table::kTagHand)) HandTap();
  if (sideBets_ && owner && owner->CompareTag(table::kTagSideSpot)) {
    // A side-bet spot lies on the mat's edge: a press there stakes on the spot, not on a half.
    for (int i = 0; i < side_bets::kSpots; ++i)
      if (owner == sideSpots[static_cast<size_t>(i)]) heldSpot = i;
    isHoldBet = heldSpot >= 0;
  }
  if (owner && owner->CompareTag(table::kTagMat)) {
    isHoldBet = true;
    const bool left = in->pointerPosition.x <= static_cast<float>(engine().screen().width / 2);
    isLeft = left;
    isRight = !left;
  }
  if (owner && owner->CompareTag(table::kTagBowl)) {
    if (_MeshShockAni->GetCurrentStateName() != table::kPlateBowlShock)
      LiftBowl(world);
    else
      bowlPressWaiting_ = true;
  }
  if (own)
    for (int i = 0; i < 4; ++i)
      if (own->CompareTag(table::kTagSeeds[i])) GrabSeed(i + 1, world);
}

void GameMain::HandTap() {
  // The hand ignores further taps until SetIdleHandAni, 0.75 s from now.
  isHand = true;
  PlayAt(soundClick, Vec3(0, 0, 0), Modules::volumeA);
  HandBetAni->Play(table::kHandChangeBet);
  OnButtonClick(table::kCmdMoneyBet);
  Invoke(table::kCallChangeImageBet, kNotePictureDelay);
}

bool GameMain::IsPointerOverUIObject() { return !services.ui->RaycastAll(services.input->pointerPosition).empty(); }

void GameMain::Staking() {
  if (!StakingOpen()) {
    // Said on the press and on every repeat of a held finger, so the player knows why.
    if ((isLeft || isRight) && isBetting && isHoldBet && _coolDown == _coolDura && isPlayWithCom)
      ShowNotice(TableTexts::For(Modules::language()).betsClosed);
    return;
  }
  if (isLeft && isBetting && !turn.isWatingResuilt) {
    if (isHoldBet && _coolDown == _coolDura) StakeOn(true);
  } else if (isRight && isBetting && !turn.isWatingResuilt && isHoldBet && _coolDown == _coolDura) {
    StakeOn(false);
  } else if (heldSpot >= 0 && isBetting && !turn.isWatingResuilt && isHoldBet && _coolDown == _coolDura) {
    StakeOnSpot(heldSpot);
  }
}

void GameMain::StakeOn(bool left) {
  rebetQueue_.clear();  // the player's own stake takes over from Rebet
  float& mine = left ? _setLeft : _setRight;
  const float other = left ? _setRight : _setLeft;
  const auto& notes = left ? inLeft : inRight;
  if (other > 0) {
    MoveBet();  // the whole opposite stack comes across; no money is added
    UpdateValue();
    return;
  }
  if (IsSideFull(notes.size())) {
    OpenBetLimitBox();
    return;
  }
  if (walletUnread) return;  // no wallet to stake from until the store can be read
  if (_moneyTotal <= 0) {
    // Nothing to stake: the box that offers the grant, each time the player tries.
    if (isPlayWithCom && !Showing(_messageBoxAni->gameObject(), _messageBoxAni)) ShowMessageBox();
    return;
  }
  // The stake grows by exactly what the notes laid now took from the wallet, so that it is
  // always the sum of its notes, even when a placement is refused part way through a spread.
  const float before = _moneyTotal;
  CreateBet(_moneyBet, false);
  mine += before - _moneyTotal;
  UpdateValue();
  if (_moneyTotal != before) SaveMoney();  // the note left the wallet for the mat: both stored
}

void GameMain::OpenBetLimitBox() {
  _messageboxMoneyAni->gameObject()->SetActive(true);
  if (box::IsClosed(_messageboxMoneyAni->GetCurrentStateName())) {
    BackgroundBlur->SetActive(true);
    _backgoundBlurAni->SetTrigger(box::kBGBlurOpen);
    _messageboxMoneyAni->SetTrigger(box::kMessageOpen);
  }
}

bool GameMain::BoxInFront() const {
  return std::any_of(listBox.begin(), listBox.end(),
                     [](const GameObject* b) { return Showing(b, b ? b->GetComponent<Animator>() : nullptr); });
}

void GameMain::BackKey() {
  // One press either closes the first open box or leaves the table, never both.
  for (GameObject* b : listBox) {
    Animator* ani = b->GetComponent<Animator>();
    if (!ani || !ani->gameObject()->activeInHierarchy() || !b->activeSelf()) continue;
    const std::string state = ani->GetCurrentStateName();
    if (!box::IsOpen(state)) continue;
    ani->SetTrigger(state == box::kTopUserShowIdle ? box::kTopUserHide : box::kMessageClose);
    CloseBackdrop();
    return;
  }
  // A box still opening keeps the table; one already closing (or closed and not yet swept
  // away) does not: the next press after a box closes is a back press again.
  if (BoxInFront()) return;

  // Leave: a seen turn settles by its deal; then the stakes on the mat go back to the wallet. A
  // turn whose seeds were never shown is not paid.
  SettleSeenTurn();
  TakeStakesBack();
  if (isPlayWithCom) SaveValue();
  ChangeValue();
  _effectPage->ChangePage(scene_name::kGameMenu, false, true);
}

void GameMain::ChangeHandAni() {
  HandBetAni->Play(HandBetAni->gameObject()->name() == table::kHandIdle ? table::kHandVay : table::kHandIdle);
}

void GameMain::SetIdleHandAni() {
  HandBetAni->Play(table::kHandIdle);
  isHand = false;
  isChagingBet = false;
}

// --- Shared helpers ---

Vec3 GameMain::PointerWorldPoint() const {
  // The table's camera answers, at depth 0, the point of the table under the finger, so that what
  // is dragged follows the finger across the table.
  Camera* cam = Camera::main();
  if (!cam) return Vec3(0);
  return cam->ScreenToWorldPoint(Vec3(services.input->pointerPosition, 0));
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
  services.audio->PlayClipAtPoint(clip, at, volume);
}

}  // namespace tv
