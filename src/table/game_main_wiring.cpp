// GameMain: the wiring check when the controller wakes. Every scene field the table needs is
// checked once, by name, and the engine services it uses are fetched once; the rest of the code
// then uses them plainly. The fields the table may do without (effectParticle, effectOpen,
// effectClose, _meshBolw, _audioXoay) are left out here and tested where they are used.
#include "platform/audio/audio_system.h"
#include "platform/core/engine.h"
#include "platform/core/wiring.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"
#include "table/game_main.h"

namespace tv {

// These fields are dereferenced untested elsewhere: DumpState reads textResuilt->text, SpotPlace
// takes the position of a side spot, and SetUpSideBets calls activeSelf on each of them. A new
// scene field used in that way belongs in the list below. One that may be null stays out of it and
// needs a test at each use.
void GameMain::CheckWiring() {
  // Each result picks one of its sounds at random: a list needs at least one clip, and no empty one.
  auto allSet = [](const auto& list) {
    // An empty list passes, because the loop meets nothing unset. A list that must also hold
    // something needs its own test beside this one.
    for (const auto& item : list)
      if (!item) return false;
    return true;
  };
  // An entry pairs the field's name with its pointer; the asset handles give theirs through get().
  // Wire::Holds takes a condition already worked out, which is how a whole list becomes one entry:
  // a single unset element makes it false. The two sound lists add the test for emptiness that
  // allSet does not make, while listBox and listAsound are tested only for unset elements. The
  // name is typed by hand, so renaming a field means changing its string too.
  CheckWired("GameMain", {
                             {"_effectPage", _effectPage},
                             {"_rigidM1", _rigidM1},
                             {"_rigidM2", _rigidM2},
                             {"_rigidM3", _rigidM3},
                             {"_rigidM4", _rigidM4},
                             {"bowlObject", bowlObject},
                             {"m1Object", m1Object},
                             {"m2Object", m2Object},
                             {"m3Object", m3Object},
                             {"m4Object", m4Object},
                             {"_MeshShockAni", _MeshShockAni},
                             {"_ButtonResetAni", _ButtonResetAni},
                             {"_ButtonTotalAni", _ButtonTotalAni},
                             {"_messageBoxAni", _messageBoxAni},
                             {"_messageboxMoneyAni", _messageboxMoneyAni},
                             {"_backgoundBlurAni", _backgoundBlurAni},
                             {"HandBetAni", HandBetAni},
                             {"_ImageBet", _ImageBet.get()},
                             {"moneyTotal", moneyTotal},
                             {"moneyLeft", moneyLeft},
                             {"moneyRight", moneyRight},
                             {"PanelResuilt", PanelResuilt},
                             {"BetButton", BetButton},
                             {"ResetButton", ResetButton},
                             {"TotalButton", TotalButton},
                             {"RebetButton", RebetButton},
                             {"giftPanel", giftPanel},
                             {"historyViewer", historyViewer},
                             {"sealBox", sealBox},
                             Wire::Holds("sideSpots", allSet(sideSpots)),
                             Wire::Holds("sideLabels", allSet(sideLabels)),
                             {"EasyPanel", EasyPanel},
                             {"BackgroundBlur", BackgroundBlur},
                             {"textResuilt", textResuilt},
                             {"textResultDetail", textResultDetail},
                             {"textAddTotal", textAddTotal},
                             {"textTitleAddTotal", textTitleAddTotal},
                             {"textExit", textExit},
                             {"textCancel", textCancel},
                             {"textTitleWarning", textTitleWarning},
                             {"textContenWarning", textContenWarning},
                             {"textOK", textOK},
                             {"textNotSaved", textNotSaved},
                             {"soundMove", soundMove.get()},
                             {"soundClick", soundClick.get()},
                             {"audioClose", audioClose.get()},
                             {"audioOpen", audioOpen.get()},
                             {"effectMesEven", effectMesEven},
                             {"effectMesOdd", effectMesOdd},
                             Wire::Holds("_winSound", !_winSound.empty() && allSet(_winSound)),
                             Wire::Holds("_loseSound", !_loseSound.empty() && allSet(_loseSound)),
                             Wire::Holds("listBox", allSet(listBox)),
                             Wire::Holds("listAsound", allSet(listAsound)),
                         });
}

// Looks up the engine's services once and keeps plain pointers to them in services, so that code
// such as SetUpSideBets can use them without asking the engine again. Until this has run, that
// code must not count on them; SetUpSideBets tests services.prefs itself and leaves side bets off
// when it is null.
void GameMain::FetchServices() {
  services.input = engine().Get<InputState>();
  services.physics = engine().Get<PhysicsWorld>();
  services.audio = engine().Get<AudioSystem>();
  services.ui = engine().Get<UISystem>();
  // HistoryBoard and HistoryViewer ask the engine for the PrefStore themselves, so they do not
  // depend on this pointer.
  services.prefs = engine().Get<PrefStore>();
  // The check has to follow the five fetches, because the list copies the pointers as they stand
  // when it is built. The last argument supplies wording that fits a service instead of a scene
  // field.
  CheckWired("GameMain",
             {
                 {"services.input", services.input},
                 {"services.physics", services.physics},
                 {"services.audio", services.audio},
                 {"services.ui", services.ui},
                 {"services.prefs", services.prefs},
             },
             "is not offered by the engine");
}

}  // namespace tv
