// errno to failure codes.
#include "files/errno_failure.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tallimor {
namespace {

// Several errnos share a code, so a failed check prints the errno to show which row broke. The row
// 4095 is a number with no errno name on Linux and expects 57, the same as EIO.
TEST(FailureCodeFor, MapsEachErrnoOnce) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, 76},       {ENOTDIR, 76}, {EACCES, 70}, {EPERM, 70},  {EROFS, 70},
      {ENOSPC, 61},       {EDQUOT, 61},  {EFBIG, 61},  {EISDIR, 75}, {EEXIST, 75},
      {ENAMETOOLONG, 64}, {EILSEQ, 64},  {EMFILE, 67}, {ENFILE, 67}, {EIO, 57},
      {ENOMEM, 7},        {ENODEV, 68},  {EBADF, 52},  {4095, 57},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureCodeFor(c.err), c.code) << "errno " << c.err;
  }
#ifdef ENOMEDIUM  // Linux's name only
  EXPECT_EQ(failureCodeFor(ENOMEDIUM), 71);
#endif
}

}  // namespace
}  // namespace tallimor
