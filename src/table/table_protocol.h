#pragma once
// The table's protocol strings, each spelled once and shared by the scene builder (which names
// its tags, states, triggers, clips and buttons with them) and the controller (which fires, polls,
// plays, dispatches and schedules them). The texts themselves are fixed by the game's scenes and
// must not change. The pop-up boxes' protocol is in flow/box_protocol.h.
#include "flow/button_protocol.h"

namespace tv::table {

// Tags of the touchable table objects (all on kTouchLayer).
inline constexpr char kTagHand[] = "HandBet";
inline constexpr char kTagMat[] = "VNMat";
inline constexpr char kTagBowl[] = "Bowl";
inline constexpr char kTagPlate[] = "Plate";
/// A side-bet spot (the object's name is the spot's: FourWhite, FourRed, ThreeWhite, ThreeRed).
inline constexpr char kTagSideSpot[] = "SideSpot";
inline constexpr const char* kTagSeeds[4] = {"Melon1", "Melon2", "Melon3", "Melon4"};

// The plate-and-bowl shake: trigger, and the state that runs while it plays.
inline constexpr char kMeshShock[] = "MeshShock";
inline constexpr char kPlateBowlShock[] = "PlateBowlShock";
// The reset and clear-bets buttons' press trigger, shared with every button of the game.
using button::kButtonClick;

// The hand's clips: rest, the tap that steps the note value, and the wave after a win.
inline constexpr char kHandIdle[] = "HandIdle";
inline constexpr char kHandChangeBet[] = "HandChangeBet";
inline constexpr char kHandVay[] = "HandVay";

// Banknotes: a note's template is named by its value and face ("5Before", "5After"); the note
// value's picture by face and value ("Before5").
inline constexpr char kNoteFront[] = "Before";
inline constexpr char kNoteBack[] = "After";

// Commands of OnButtonClick (screen buttons, and the hand tap's kMoneyBet).
inline constexpr char kCmdResetPosition[] = "ResetPosition";
inline constexpr char kCmdCleanBet[] = "CleanBet";
inline constexpr char kCmdMoneyBet[] = "MoneyBet";
inline constexpr char kCmdShowADS[] = "ShowADS";
inline constexpr char kCmdCancel[] = "Cancel";
inline constexpr char kCmdOK[] = "OK";
inline constexpr char kCmdExit[] = "Exit";
inline constexpr char kCmdDropButton[] = "DropButton";
/// Lays the last settled turn's stakes again.
inline constexpr char kCmdRebet[] = "Rebet";
/// The history box: opened by a tap on the history board, closed by its CLOSE button.
inline constexpr char kCmdHistory[] = "History";
inline constexpr char kCmdHistoryClose[] = "HistoryClose";
/// A tap on the board's seal line opens the seal box; its CLOSE closes it.
inline constexpr char kCmdSeal[] = "Seal";
inline constexpr char kCmdSealClose[] = "SealClose";
/// The reward button's command: it calls ClickShowRewardAd, not OnButtonClick.
inline constexpr char kCmdClickShowRewardAd[] = "ClickShowRewardAd";

// Styles of CleanBet: take notes back to the wallet, or sweep a losing side away.
inline constexpr char kCleanAllBet[] = "AllBet";
inline constexpr char kCleanLeft[] = "Left";
inline constexpr char kCleanRight[] = "Right";

// The controller's operations scheduled by name.
inline constexpr char kCallCheckDisableBox[] = "CheckDisableBox";
inline constexpr char kCallDisableBox[] = "DisableBox";
inline constexpr char kCallOffBackgoundBlur[] = "OffBackgoundBlur";
inline constexpr char kCallHidePanelResuilt[] = "HidePanelResuilt";
inline constexpr char kCallShowMessageBox[] = "ShowMessageBox";
inline constexpr char kCallExitApp[] = "ExitApp";
inline constexpr char kCallChangeImageBet[] = "ChangeImageBet";
inline constexpr char kCallSetIdleHandAni[] = "SetIdleHandAni";
inline constexpr char kCallChangeHandAni[] = "ChangeHandAni";
inline constexpr char kCallShockAdd[] = "ShockAdd";
inline constexpr char kCallHideNotice[] = "HideNotice";
inline constexpr char kCallSettleSurfaces[] = "SettleSurfaces";
inline constexpr char kCallResetMeshBowl[] = "ResetMeshBowl";

}  // namespace tv::table
