// prctl on Linux; no such ties elsewhere.
#include "system/process_ties.h"

#include "system/forced_fallbacks.h"

#if TALLIMOR_LINUX_CALLS
#include <sys/prctl.h>
#endif

namespace tallimor {

bool signalOnParentDeath([[maybe_unused]] int signal) {
#if TALLIMOR_LINUX_CALLS
  // A fork does not pass the request on, so the child itself must make it.
  return prctl(PR_SET_PDEATHSIG, signal) == 0;
#else
  return false;
#endif
}

bool adoptDescendantOrphans() {
#if TALLIMOR_LINUX_CALLS
  // Adopted orphans that end stay zombies until this process waits for them.
  return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
#else
  return false;
#endif
}

}  // namespace tallimor
