#pragma once
// GameMain: the controller of the table scene. It owns the bowl, the plate, the four seeds, the
// betting mat, the hand that steps the note value, the result panel and the table's message boxes,
// and runs the whole turn from its per-frame loop.
//
// The per-frame loop (game_main.cpp), in order:
//   0. a refused save: stored again once kSaveRetryEvery has passed (the frames never wait on it);
//      the store's launch notice hidden once its time is up
//   1. accelerometer: quantise the device reading into _accX, _accY, _accZ
//   2. open-bowl test: d2 = the bowl's squared distance from the centre; when the bowl is open
//      (IsBowlOpen, table_tuning.h) show a counted result, or wait for the seeds and count them
//   3. gravity: follows the phone while a result is shown, else strong and straight down
//   4. shake detector (while isAvailibleShock)
//   5. exactly one touch: press (ray cast at the table), release (open/close decision), drags,
//      staking
//   6. exactly two touches: twist the covered bowl
//   7. hold-repeat timer of staking
//   8. back key: close a box, or leave the table
//   9. double-press timer of the clear-bets button
//
// Where the bodies live:
//   game_main.cpp           creation, start-up, the per-frame loop, input dispatch, back key, pause
//   game_main_shaking.cpp   accelerometer, gravity, shakes, the bowl, seed drags, twist, ResetPos
//   game_main_result.cpp    CheckSeed and the result display
//   game_main_money.cpp     stakes, banknotes and the wallet
//   game_main_buttons.cpp   OnButtonClick, message boxes, sound volumes
//   game_main_rebet.cpp     Rebet: the last settled turn's notes laid again
//   game_main_gift.cpp      the gift a day, given as the table opens
//   game_main_side_bets.cpp side bets: the four spots on the count along the mat's near edge
//   game_main_state.cpp     the table's part of the state dump
//
// Wiring: Awake checks every scene field the table needs, by name (TV_ASSERT), and fetches the
// engine services it uses; after that the code trusts them. Only the fields the table may do
// without (effectParticle, effectOpen, effectClose, _meshBolw, _audioXoay) are tested where used.
// Numbers live in table_tuning.h, protocol strings in table_protocol.h and flow/box_protocol.h.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "flow/player_moment.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/prefs/turn_history.h"
#include "table/fair_turn.h"
#include "table/shake_detector.h"
#include "table/side_bets.h"
#include "table/table_tuning.h"

namespace tv {

class Animator;
class DishShake;
class Animation;
class AudioClip;
class AudioSource;
class AudioSystem;
class PhysicsWorld;
class PrefStore;
class UISystem;
struct InputState;
class ChangeEffect;
class Collider;
class Material;
class Rigidbody;
class Text;
class TextMesh;
class Outline;
class GiftPanel;
class HistoryViewer;
class SealBox;

class GameMain : public Component, public BoxHolder {
  TV_COMPONENT_NOCOPY(GameMain)

 public:
  // --- Process-wide ---
  /// The live table controller (read by the ad controller to pay a reward).
  static Ref<GameMain> instance;
  /// The bowl covers the plate (or is being lifted from there): shakes count, seeds click.
  static bool isAvailibleShock;
  /// Against the computer (true) or with friends (false); written by the menu.
  static bool isPlayWithCom;

  // --- Scene references (set by the scene builder) ---
  ChangeEffect* _effectPage = nullptr;
  std::vector<std::shared_ptr<AudioClip>> _winSound, _loseSound;
  Rigidbody* _rigidM1 = nullptr;
  Rigidbody* _rigidM2 = nullptr;
  Rigidbody* _rigidM3 = nullptr;
  Rigidbody* _rigidM4 = nullptr;
  GameObject* bowlObject = nullptr;
  /// The bowl's shape and touch surface, which swing up as the held bowl leaves the plate
  /// (bowl_lift.h), and where the bowl's rim lies in its own frame.
  GameObject* bowlLift = nullptr;
  float bowlRimRadius = 5.75f, bowlRimHeight = 1.5f;
  GameObject* m1Object = nullptr;
  GameObject* m2Object = nullptr;
  GameObject* m3Object = nullptr;
  GameObject* m4Object = nullptr;
  Animator* _MeshShockAni = nullptr;
  /// The dealer's hand moving the plate and the bowl under a shake (the animation marks its time).
  DishShake* _dishShake = nullptr;
  Animator* _ButtonResetAni = nullptr;
  Animator* _ButtonTotalAni = nullptr;
  Animator* _messageBoxAni = nullptr;
  Animator* _messageboxMoneyAni = nullptr;
  Animator* _backgoundBlurAni = nullptr;
  Animation* HandBetAni = nullptr;
  std::shared_ptr<Material> _ImageBet;
  std::vector<GameObject*> listBox;
  /// The bowl's inner shell collider, on an object of its own active exactly while covered.
  Collider* _meshBolw = nullptr;
  /// The plate's floor, which the seeds land on.
  Collider* _plateFloor = nullptr;
  Text* moneyTotal = nullptr;
  // Left is EVEN, right is ODD, in every Left/Right name of the table (docs/GLOSSARY.md).
  TextMesh* moneyLeft = nullptr;   ///< the EVEN stake's label
  TextMesh* moneyRight = nullptr;  ///< the ODD stake's label
  GameObject* PanelResuilt = nullptr;
  GameObject* BetButton = nullptr;
  GameObject* ResetButton = nullptr;
  GameObject* TotalButton = nullptr;
  /// Lays the last settled turn's stakes again (against the computer only).
  GameObject* RebetButton = nullptr;
  /// The card that shows the day's gift.
  GiftPanel* giftPanel = nullptr;
  /// The history box (one of listBox), opened from the history board.
  HistoryViewer* historyViewer = nullptr;
  /// The seal box (one of listBox), opened from the board's seal line.
  SealBox* sealBox = nullptr;
  /// The side-bet spots (side_bets::kNames order), each touchable, and the label lying on each.
  std::array<GameObject*, side_bets::kSpots> sideSpots{};
  std::array<TextMesh*, side_bets::kSpots> sideLabels{};
  /// Each spot's width and depth on the mat, world units (for its rectangle in the state dump).
  Vec2 sideSpotSize{0, 0};
  GameObject* EasyPanel = nullptr;
  GameObject* BackgroundBlur = nullptr;
  Text* textResuilt = nullptr;
  /// Under the result word: the count of turned-over seeds and, against the computer, what the
  /// turn won or lost ("3 turned over · +$15").
  Text* textResultDetail = nullptr;
  Text* textAddTotal = nullptr;
  Text* textTitleAddTotal = nullptr;
  Text* textExit = nullptr;
  Text* textCancel = nullptr;
  Text* textTitleWarning = nullptr;
  Text* textContenWarning = nullptr;
  Text* textOK = nullptr;
  /// Beside the wallet: says that progress cannot be saved, shown only while that is so.
  Text* textNotSaved = nullptr;
  /// Over the mat for a few seconds: why what the player just tried did nothing.
  GameObject* NoticeLine = nullptr;
  Text* textNotice = nullptr;
  std::shared_ptr<AudioClip> _audioXoay, soundMove, soundClick, audioClose, audioOpen;
  GameObject* effectClose = nullptr;
  GameObject* effectOpen = nullptr;
  GameObject* effectMesEven = nullptr;
  GameObject* effectMesOdd = nullptr;
  /// Where effects and the bowl's sounds are placed.
  Vec3 effectPoint{0, 0, 0};
  /// Parent that collects live effects.
  Transform* effectParticle = nullptr;
  std::vector<AudioSource*> listAsound;

  // --- Lifecycle (game_main.cpp; the wiring check in game_main_wiring.cpp) ---
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;
  void DumpState(nlohmann::json& out) const override;

  // --- Table controller (game_main.cpp) ---
  bool IsPointerOverUIObject();
  void ChangeHandAni();
  void SetIdleHandAni();

  // --- Shaking (game_main_shaking.cpp) ---
  void ShockUP(float _hs);
  void ShockAdd();
  /// Springy surfaces (the seeds, the bowl's inside, the plate's floor) while a shake rings, dead
  /// ones once it has (and seeds that resist rolling).
  void SetShakeSurfaces(bool lively);
  void ResetRigidbodyBowl();
  void ResetMeshBowl();
  void ResetPos(int _typeReset);

  // --- Seeds and result (game_main_result.cpp) ---
  void CheckSeed();

  // --- Money (game_main_money.cpp) ---
  void CreateBet(float _temBet, bool _isRespaw);
  void MoveBet();
  void CleanBet(const std::string& _styleClean);
  void ChangeValue();
  /// Guarded change of the wallet; answers whether it was taken.
  bool AddValue(int _value);
  void SaveValue();
  /// Stores the wallet and the stake on the mat together (after every change of a stake).
  void SaveMoney();
  /// The stakes on the mat back into the wallet (leaving, quitting, the window closed); answers
  /// whether money moved (the caller then saves).
  bool TakeStakesBack();
  void UpdateValue();
  void ChangeImageBet();
  void RewardAd();
  /// A reward that arrives when no table is live is credited to the stored wallet.
  static void RewardAdStored(int amount);

  // --- Buttons and dialogs (game_main_buttons.cpp) ---
  void OnButtonClick(const std::string& _button);
  void HidePanelResuilt();
  void ShowMessageBox();
  void CheckDisableBox();
  void DisableBox();
  void OffBackgoundBlur();
  void ExitApp();
  void ClickShowRewardAd();
  /// Says `text` over the mat for a few seconds (kNoticeSeconds), in place of any notice up.
  void ShowNotice(const std::string& text);
  void HideNotice();
  void UpdateAllSoundMenu();

  // --- The gift a day (game_main_gift.cpp) ---
  /// At the day's first opening against the computer: the gift into the wallet, stored with the
  /// day it was given for, and shown. Answers the amount given (0: none due, or not stored).
  int GiveDailyGift();

  // --- Side bets (game_main_side_bets.cpp) ---
  /// The spots are on: the stored setting asks for them, against the computer.
  bool sideBetsOn() const { return sideBets_; }
  float sideStake(int spot) const { return _setSide[static_cast<size_t>(spot)]; }
  int notesOnSpot(int spot) const;
  /// Every stake on the mat, EVEN, ODD and the spots, whole dollars.
  int StakesOnMat() const;

  // --- Rebet (game_main_rebet.cpp) ---
  /// A note laid on the mat: where it went (kSpotEven, kSpotOdd), its value and where it lay.
  struct LaidNote {
    int spot = 0;
    int value = 0;
    Vec3 place{0, 0, 0};
  };
  static constexpr int kSpotEven = 0;
  static constexpr int kSpotOdd = 1;
  /// Side-bet spot i is kSpotSide + i.
  static constexpr int kSpotSide = 2;
  /// The notes Rebet lays again: the last settled turn's that had a stake.
  const std::vector<LaidNote>& lastStakes() const { return lastStakes_; }

  /// One of the table's boxes is open in front of the player.
  bool BoxInFront() const override;

  // Read-only views for tests and the state dump.
  float moneyTotalValue() const { return _moneyTotal; }
  float stakeEven() const { return _setLeft; }
  float stakeOdd() const { return _setRight; }
  float noteValue() const { return _moneyBet; }
  int countSeed() const { return turn._countSeed; }
  int notesEven() const;
  int notesOdd() const;
  /// Where the notes of a side lie, or are on their way to.
  std::vector<Vec3> notePlaces(bool even) const;
  /// The result shown for this turn: "EVEN", "ODD", or empty until the seeds have been read.
  const std::string& result() const { return shownResult; }
  bool resultShown() const { return turn.isShowResuilt && !shownResult.empty(); }
  bool waitingForResult() const { return turn.isWatingResuilt; }
  bool shakenSincePrepared() const { return turn.isResetPos; }
  bool bowlHeld() const { return isBowl; }
  /// A result is on the screen (its panel, or its word).
  bool resultPanelShown() const;
  /// The notice over the mat, or empty when none is up.
  std::string notice() const;
  bool turnSettled() const { return turn.wasChangeValue; }
  bool turnSeen() const { return turn.seen; }
  /// The sealed turn: its number and commitment (its seed stays hidden until its result).
  const FairTurn& fairTurn() const { return fair; }
  /// The last turn whose result is out, with its seed (revealed false before the first).
  const FairTurn& revealedTurn() const { return revealed; }

 private:
  // Wiring (game_main_wiring.cpp): the scene fields checked by name, the services fetched.
  void CheckWiring();
  void FetchServices();
  // Per-frame phases (game_main.cpp).
  void ReadPointer(float d2);
  void PressOnTable();
  void HandTap();
  void Staking();
  /// Staking is open until a turn's seeds are dealt (a peek under the bowl deals them) and again
  /// once that turn's result is shown: a stake laid after seeing the seeds would always win.
  /// Once any lift has shown the seeds of a turn against the computer (a peek), its money is
  /// fixed until its result: no staking, moving, taking back or fresh look at the plate.
  bool StakingOpen() const { return !turn.seen && (turn.isResetPos || turn.isShowResuilt); }
  /// A seen turn that has no result yet is settled now by its deal (leaving the table, the window
  /// closed): as if its result had been shown.
  void SettleSeenTurn();
  void StakeOn(bool left);
  void OpenBetLimitBox();
  void BackKey();
  // Shaking helpers (game_main_shaking.cpp).
  void ReadAccelerometer();
  void ApplyGravity();
  void DetectShake();
  void LiftBowl(Vec3 pointerWorld);
  void DragBowl(Vec3 pointerWorld);
  void ReleaseBowl();
  /// Sets the let-go bowl down where it is: level, a collider and a falling rigid body.
  void SetBowlDown();
  /// Moves a bowl let go open but near the plate on towards its place clear of the plate; sets
  /// it down there.
  void GlideBowlAside();
  /// Poses the bowl's shape for where the held bowl is (level when it is not held).
  void PoseBowlLift();
  void DecideOpenOrClosed(float d2);
  void GrabSeed(int seed, Vec3 pointerWorld);
  void DragSeeds(Vec3 pointerWorld);
  void Twist();
  void PrepareSeeds();
  void PlayEffect(GameObject* templ);
  void SetSeedsMass(float mass);
  void SetSeedsVisible(bool visible);
  /// Seeds just laid flat on free spots of the floor sleep after one step there instead of
  /// settling first.
  void LaySeedsToRest();
  // Result helpers (game_main_result.cpp).
  void ShowResult();
  /// Seals the next turn against the computer (trace: "turn N sealed <commitment>").
  void SealNextTurn();
  /// The sealed turn's result is out: its seed is shown (trace: "turn N revealed <seed>").
  void RevealTurn();
  /// Which seeds lie turned over, "0110" (seed 1 first), as the plate shows them.
  std::string FacesOnPlate() const;
  void PlayResultSound(float winningStake);
  /// Queues the shown turn for the store's history. Against the computer it is written in the
  /// settlement's transaction, with the wallet it paid, so the history and the wallet never
  /// disagree; a refused write keeps it queued for the next save.
  void RecordTurn(float stakeEven, float stakeOdd, const std::array<int64_t, side_bets::kSpots>& side = {});
  /// Inside a transaction: appends the queued turns (they leave the queue once it commits).
  void WritePendingTurns();
  /// The count of turned-over seeds under the result word, and against the computer the turn's
  /// win (`net` > 0) or loss.
  void ShowResultDetail(long long net);
  /// Clears the last result's word and detail when a new turn starts.
  void HideResult();
  /// The result leaves the screen (its panel, word and detail): the bowl covers the plate again,
  /// RESET lays the seeds anew, or a new shake starts.
  void ClearResult();
  // Money helpers (game_main_money.cpp).
  void LoadWallet();
  /// The wallet was read and still matches its check copy; a wallet changed behind it, or one the
  /// store could not read, is frozen: it neither moves nor is stored, so the stored pair stays
  /// the last sound one.
  bool WalletIntact() const;
  void SendNoteAway(GameObject* note, Vec3 target);
  /// Shows or hides the "cannot be saved" line as the store stands.
  void ShowSaveState();
  /// After a refused save: stores again, with the values in play, once kSaveRetryEvery has passed.
  void RetrySave(float dt);
  /// What a save answered: a refused one is tried again later.
  void SaveAnswered(bool stored);
  static int NoteValueOf(const GameObject* note);
  // Shared.
  Vec3 PointerWorldPoint() const;
  Rigidbody* SeedBody(int i) const;
  GameObject* SeedObject(int i) const;
  void PlayAt(const std::shared_ptr<AudioClip>& clip, Vec3 at, float volume);
  void CloseBackdrop();
  // The commands of OnButtonClick, one handler each (game_main_buttons.cpp).
  void CommandResetPosition();
  void CommandCleanBet();
  void CommandMoneyBet();
  void CommandShowADS();
  void CommandCancel();
  void CommandOK();
  void CommandExit();
  void CommandDropButton();
  void CommandRebet();
  void CommandHistory();
  void CommandHistoryClose();
  void CommandSeal();
  void CommandSealClose();
  // Rebet helpers (game_main_rebet.cpp).
  /// Remembers the notes on the mat as the turn is settled (a turn with none keeps the last).
  void RememberStakes();
  /// Where the notes of the last turn in the store lay, when this visit has settled none yet.
  void RememberStakesFromHistory();
  /// Lays the next note Rebet has queued, one a staking period; stops when staking closes.
  void RebetStep(float dt);
  // Side-bet helpers (game_main_side_bets.cpp).
  /// Shows the spots when the setting asks for them (against the computer), hides them otherwise.
  void SetUpSideBets();
  /// One note of the hand's value (or the largest the wallet pays) laid on the spot.
  void StakeOnSpot(int spot);
  /// At the settlement: winning spots paid (the stake rides), losing ones set to 0.
  void SettleSideBets();
  /// After the settlement: the notes of spots that lost fly into the table centre.
  void SweepLosingSpots();
  /// The spots' stakes as whole dollars.
  std::array<int64_t, side_bets::kSpots> SideStakes() const;
  /// The winning spots' stakes at the current count.
  float WinningSideStakes() const;
  /// Where a note laid on the spot lies.
  Vec3 SpotPlace(int spot) const;
  /// Where an EVEN or ODD note near `p` lies: on its half (NoteSpotOnHalf) and, while the spots
  /// are on, clear of them.
  Vec3 NotePlaceOnHalf(Vec3 p, bool even) const;
  void UpdateSideLabels();
  /// Takes `value` from the wallet and lays a note of it at `spot` with the given face (1 front,
  /// 2 back); nullptr (and no money taken) when no template exists or the wallet refuses.
  GameObject* LayNote(int value, int face, Vec3 spot);

  // --- Engine services, fetched once when the controller wakes ---
  struct Services {
    const InputState* input = nullptr;
    PhysicsWorld* physics = nullptr;
    AudioSystem* audio = nullptr;
    UISystem* ui = nullptr;
    PrefStore* prefs = nullptr;
  } services;

  // --- The turn ---
  // Its progress, in phases: covered -> shaken -> lifted -> counted -> shown -> settled. Only
  // these functions move it on:
  //   shaken   ShockUP: isResetPos set; isCountSeed, isShowResuilt, _countSeed, wasChangeValue
  //            cleared (a shake in any phase starts the turn again)
  //   lifted   PrepareSeeds (the first lift or twist of the covered bowl after a shake): isResetPos
  //            cleared; the frame loop sets isWatingResuilt while the open bowl waits for the seeds
  //   counted  CheckSeed: _countSeed counted, isCountSeed set
  //   shown    ShowResult (the next frame): isShowResuilt set, isCountSeed and isWatingResuilt
  //            cleared; HidePanelResuilt sets isShowResuilt too
  //   settled  ChangeValue (from ShowResult, the back key or a pause, once a count exists): the
  //            stakes paid once, wasChangeValue set
  // and back to covered when the bowl is put back over the plate (DecideOpenOrClosed, ResetPos).
  struct TurnState {
    bool isResetPos = true;
    bool isWatingResuilt = false;
    bool isCountSeed = false;
    bool isShowResuilt = false;
    int _countSeed = 0;
    bool wasChangeValue = false;
    /// Against the computer: this turn's seeds have been shown (PrepareSeeds) and it is not yet
    /// settled; kept in the store too (SeenTurn), so a kill cannot undo it.
    bool seen = false;
  } turn;

  // --- Input and display state ---
  bool isBowl = false;
  bool bowlPressWaiting_ = false;  ///< a finger came down on the bowl during its shake and is still held
  /// A let-go bowl on its way out to kBowlSetAsideRadius, and where it goes.
  bool bowlGliding = false;
  Vec3 bowlAsideAt{0, 0, 0};
  bool isMelon1 = false, isMelon2 = false, isMelon3 = false, isMelon4 = false;
  Vec3 _lastClick{0, 0, 0};
  bool isHand = false;
  bool isChagingBet = false;
  bool isBetting = false;
  bool isLeft = false, isRight = false;  ///< the finger holds on the EVEN (left), the ODD (right) half
  bool isHoldBet = false;
  float _coolDown = kStakeRepeat;
  float _coolDura = kStakeRepeat;
  bool playEffectCloseBowl = true;
  bool checkDoubleClick = false;
  float timeDoubleClick = 0;
  std::string txtODD, txtEVEN, txtODDVNI, txtEVENVNI;
  GameObject* effectMesText = nullptr;

  // --- Shaking ---
  float _accX = 0, _accY = 0, _accZ = 0;
  ShakeDetector shake;

  // --- Money ---
  float _moneyBet = 1;
  float _moneyTotal = 0;
  std::string _moneyTotalMH;
  // Left is EVEN, right is ODD: dollars staked on each side, and the notes lying there.
  float _setLeft = 0;
  float _setRight = 0;
  std::vector<Ref<GameObject>> inLeft, inRight;
  bool isDoubleClick = false;
  /// Settled turns whose history rows are not stored yet (the store refused, or cannot be written).
  std::vector<TurnRecord> pendingTurns;
  /// The money in play differs from the stored pair: a save was refused. Tried again from Update.
  bool unsavedMoney = false;
  float saveRetryIn = 0;
  /// The store could not be read at the table's start and knew nothing of the wallet: no wallet
  /// is played or stored (a default would be saved over the player's money); read again from
  /// Update with the save retries.
  bool walletUnread = false;
  /// What the store had to say at launch (its file was damaged), and for how long more it shows.
  std::string storeNotice;
  float storeNoticeLeft = 0;

  // --- Side bets ---
  bool sideBets_ = false;
  int heldSpot = -1;  ///< the spot a finger is held on, -1 none
  std::array<float, side_bets::kSpots> _setSide{};
  std::array<std::vector<Ref<GameObject>>, side_bets::kSpots> inSide;

  // --- Rebet ---
  std::vector<LaidNote> lastStakes_, rebetQueue_;
  float rebetTimer_ = 0;

  // --- Boxes ---
  int indexDis = -1;

  // --- Observability: the result shown for the current turn ("EVEN", "ODD"; empty after a shake).
  std::string shownResult;
  /// The result line's colour as the scene gave it (for a turn neither won nor lost).
  Color detailColour_{0, 0, 0, 0};
  /// Shakes so far, and the shake whose turn the result panel shows: hiding the panel must not
  /// mark a newer turn, shaken while the panel was up, as shown.
  int shakeCount = 0;
  int panelShake = -1;

  // --- The sealed turn: drawn when the table opens and as each turn settles, before any input of
  // the turn it deals; and the turn revealed last.
  FairTurn fair;
  FairTurn revealed;
};

}  // namespace tv
