/*
 * Seeds the static settings from the store and this component's fields; without a store both
 * volumes fall back to 1.
 */
#include "flow/setup_scene.h"

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "flow/modules.h"

namespace tv {

void SetupScene::Start() {
  if (PrefStore* store = engine().Get<PrefStore>()) {
    Modules::volumeB = store->GetFloat(nameVarAudioB, 1);
    Modules::volumeA = store->GetFloat(nameVarAudioA, 1);
  } else {
    Modules::volumeB = 1;
    Modules::volumeA = 1;
  }
  Modules::nameNextScene = nameNextScene;
  Modules::KTCScenes = KTCScenes;
}

}  // namespace tv
