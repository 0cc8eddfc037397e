// GameMain: the wiring check when the controller wakes. Every scene field the table needs is
// checked once, by name, and the engine services it uses are fetched once; the rest of the code
// then uses them plainly. The fields the table may do without (effectParticle, effectOpen,
// effectClose, _meshBolw, _audioXoay) are left out here and tested where they are used.
#include <string>

#include "platform/audio/audio_system.h"
#include "platform/core/assert.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_store.h"
#include "platform/ui/ui_system.h"
#include "table/game_main.h"

namespace tv {

namespace {
void Require(bool present, const char* field) {
  TV_ASSERT(present, std::string("GameMain.") + field + " is not set by the scene");
}
}  // namespace

void GameMain::CheckWiring() {
  const std::pair<const char*, const void*> required[] = {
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
      {"EasyPanel", EasyPanel},
      {"BackgroundBlur", BackgroundBlur},
      {"textResuilt", textResuilt},
      {"textAddTotal", textAddTotal},
      {"textTitleAddTotal", textTitleAddTotal},
      {"textExit", textExit},
      {"textCancel", textCancel},
      {"textTitleWarning", textTitleWarning},
      {"textContenWarning", textContenWarning},
      {"textOK", textOK},
      {"soundMove", soundMove.get()},
      {"soundClick", soundClick.get()},
      {"audioClose", audioClose.get()},
      {"audioOpen", audioOpen.get()},
      {"effectMesEven", effectMesEven},
      {"effectMesOdd", effectMesOdd},
  };
  for (const auto& [name, field] : required) Require(field != nullptr, name);
  // Each result picks one of its sounds at random: a list needs at least one.
  Require(!_winSound.empty(), "_winSound");
  Require(!_loseSound.empty(), "_loseSound");
  for (const auto& clip : _winSound) Require(clip != nullptr, "_winSound entry");
  for (const auto& clip : _loseSound) Require(clip != nullptr, "_loseSound entry");
  for (const GameObject* box : listBox) Require(box != nullptr, "listBox entry");
  for (const AudioSource* source : listAsound) Require(source != nullptr, "listAsound entry");
}

void GameMain::FetchServices() {
  services.input = engine().Get<InputState>();
  services.physics = engine().Get<PhysicsWorld>();
  services.audio = engine().Get<AudioSystem>();
  services.ui = engine().Get<UISystem>();
  services.prefs = engine().Get<PrefStore>();
  Require(services.input != nullptr, "engine service InputState");
  Require(services.physics != nullptr, "engine service PhysicsWorld");
  Require(services.audio != nullptr, "engine service AudioSystem");
  Require(services.ui != nullptr, "engine service UISystem");
  Require(services.prefs != nullptr, "engine service PrefStore");
}

}  // namespace tv
