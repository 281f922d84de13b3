// A pipe whose two ends are closed in any program this one starts.
#pragma once

namespace tallimor {

// Opens the pipe into ends[0] (reading) and ends[1] (writing); 0 on
// success, -1 with errno set otherwise, as pipe() does.
int closeOnExecPipe(int ends[2]);

}  // namespace tallimor
