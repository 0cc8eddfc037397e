/*
 * Hands both pointers to the static holders, then registers the store only if there is an engine.
 */
#include "flow/process_globals.h"

#include "platform/core/engine.h"
#include "platform/prefs/pref_store.h"
#include "flow/modules.h"
#include "storage/save_load_data.h"

namespace tv {

void BindProcessGlobals(Engine* engine, PrefStore* store) {
  Modules::SetEngine(engine);
  SaveLoadData::SetStore(store);
  if (engine) engine->Provide<PrefStore>(store);
}

}  // namespace tv
