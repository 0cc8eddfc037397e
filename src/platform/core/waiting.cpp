/*
 * Answers true whichever thread asks, so callers here may block.
 */
#include "platform/core/waiting.h"

namespace tv {

bool ThisThreadMayWait() { return true; }

}  // namespace tv
