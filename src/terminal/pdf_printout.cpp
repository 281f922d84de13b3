// The report program runs with its output and errors away from the screen.
#include "terminal/pdf_printout.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <vector>

#include "console/failure.h"
#include "console/helper_program.h"
#include "terminal/program_start.h"

namespace tallimor {

int beginPdfPrintout(const std::string& target, std::string& keptPath) {
  struct stat info {};
  if (::stat(target.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return -1;
  const std::size_t slash = target.rfind('/');
  keptPath =
      (slash == std::string::npos ? "" : target.substr(0, slash + 1)) + ".tallimor-print-XXXXXX";
  const int fd = ::mkstemp(keptPath.data());
  if (fd < 0) return -1;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  return fd;
}

int finishPdfPrintout(const std::string& keptPath, const std::string& target) {
  const std::string program = helperProgramPath(kPrintoutProgram);
  int code = kDeviceUnavailable;
  if (!program.empty()) {
    const int devNull = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    const pid_t child = devNull < 0 ? -1
                                    : startProgram({program, "--printout", keptPath, "-o", target},
                                                   ProgramLookup::Path, [devNull] {
                                                     ::dup2(devNull, STDIN_FILENO);
                                                     ::dup2(devNull, STDOUT_FILENO);
                                                     ::dup2(devNull, STDERR_FILENO);
                                                   });
    if (devNull >= 0) ::close(devNull);
    if (child > 0) {
      const int status = waitForChild(child);
      code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kDeviceIoError;
    }
  }
  abandonPdfPrintout(keptPath);
  return code;
}

void abandonPdfPrintout(const std::string& keptPath) {
  if (!keptPath.empty()) ::unlink(keptPath.c_str());
}

}  // namespace tallimor
