#include "platform/core/thread_priority.h"

namespace tv {

// The browser schedules its workers itself.
void LowerThisThreadsPriority() {}

}  // namespace tv
