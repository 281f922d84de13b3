// errno to failure codes.
#include "files/errno_failure.h"

#include <cerrno>

#include "system/file_replacement.h"

namespace tallimor {

int failureCodeFor(int err) {
  switch (err) {
    case ENOENT:   // a directory on the way is missing
    case ENOTDIR:  // a file stands where a directory should be
    case ELOOP:
      return kPathNotFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case ETXTBSY:
      return kPermissionDenied;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EISDIR:
    case EEXIST:
    case EBUSY:
    case ENOTEMPTY:
    case EXDEV:
      return kPathFileAccessError;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
      return kBadFileName;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EBADF:
      return kBadFileNameOrNumber;
    case ENOMEM:
      return kOutOfMemory;
    case ENXIO:
    case ENODEV:
      return kDeviceUnavailable;
#ifdef ENOMEDIUM  // Linux's names for a drive without its medium
    case ENOMEDIUM:
      return kDiskNotReady;
#endif
#ifdef EMEDIUMTYPE
    case EMEDIUMTYPE:
      return kDiskMediaError;
#endif
    default:  // EIO and whatever else the disk can report
      return kDeviceIoError;
  }
}

Failure osFailure(int err, const std::string& path) {
  return Failure{failureCodeFor(err), err, path};
}

Failure replacementFailure(int result, const std::string& path) {
  return result == kNotRegularFile ? Failure{kPathFileAccessError, 0, path}
                                   : osFailure(result, path);
}

}  // namespace tallimor
