// prctl on Linux; no such ties elsewhere.
#include "system/process_ties.h"

#ifdef __linux__
#include <sys/prctl.h>
#endif

namespace tallimor {

bool signalOnParentDeath([[maybe_unused]] int signal) {
#ifdef __linux__
  return prctl(PR_SET_PDEATHSIG, signal) == 0;
#else
  return false;
#endif
}

bool adoptDescendantOrphans() {
#ifdef __linux__
  return prctl(PR_SET_CHILD_SUBREAPER, 1) == 0;
#else
  return false;
#endif
}

}  // namespace tallimor
