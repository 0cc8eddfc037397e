#include "platform/core/thread_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace tv {

void LowerThisThreadsPriority() {
#if defined(__linux__)
  // Linux keeps a nice value for each thread; 10 leaves this one about a tenth of a busy core.
  const auto tid = static_cast<id_t>(syscall(SYS_gettid));
  (void)setpriority(PRIO_PROCESS, tid, 10);
#endif
}

}  // namespace tv
