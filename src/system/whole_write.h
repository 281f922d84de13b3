// Writing all of a run of bytes, however the system splits it up.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace tallimor {

// The offset that stands for the descriptor's own position (write rather
// than pwrite): for pipes, and files opened for appending.
inline constexpr off_t kAtFilePosition = -1;

// Writes all size bytes at offset (or at the file position), through
// osCalls(), continuing after short writes and retrying interrupted ones:
// 0 when all went, else the errno of the call that failed. A write that
// takes nothing without saying why counts as a full disk (ENOSPC), as
// trying it again would only spin.
int writeAll(int fd, const void* data, std::size_t size, off_t offset = kAtFilePosition);

}  // namespace tallimor
