// Whether the processes started in a terminal have all ended.
#pragma once

#include <sys/types.h>

namespace tallimor::e2e {

// Whether any live process still belongs to the session. On Linux every
// process of the session counts; other systems offer no such list, and
// there only the session's leader is asked after.
bool sessionAlive(pid_t session);

}  // namespace tallimor::e2e
