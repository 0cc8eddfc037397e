#include "platform/prefs/store_flush.h"

#include <emscripten.h>

namespace tv {

void StoreCommitted() {
  // web/storage.js: copies the data folder to IndexedDB once the running code returns to the
  // page (the commit is complete by then); commits meanwhile join the copy after it.
  EM_ASM({ if (Module.tarvonaFlushStorage) Module.tarvonaFlushStorage(); });
}

}  // namespace tv
