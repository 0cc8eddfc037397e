#include "platform/prefs/store_flush.h"

namespace tv {

void StoreCommitted() {}

}  // namespace tv
