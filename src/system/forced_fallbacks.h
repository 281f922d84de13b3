// Which calls a build uses of those only some systems have. A build made
// with CMake's TALLIMOR_FORCE_FALLBACKS takes every portable fallback even
// where the system has the call, so that Linux runs, and its tests prove,
// the code the other systems build. Each file of such a call tests these
// in its #if beside the system's own macro:
//   TALLIMOR_FALLBACKS_FORCED  1 in such a build, else 0
//   TALLIMOR_LINUX_CALLS       1 where Linux's own calls are used
#pragma once

#ifdef TALLIMOR_FORCE_FALLBACKS
#define TALLIMOR_FALLBACKS_FORCED 1
#else
#define TALLIMOR_FALLBACKS_FORCED 0
#endif

#if defined(__linux__) && !TALLIMOR_FALLBACKS_FORCED
#define TALLIMOR_LINUX_CALLS 1
#else
#define TALLIMOR_LINUX_CALLS 0
#endif
