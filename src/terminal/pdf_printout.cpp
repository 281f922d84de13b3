// The report program runs with its output and errors away from the screen.
#include "terminal/pdf_printout.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/failure.h"
#include "console/helper_program.h"
#include "system/file_replacement.h"
#include "system/os_calls.h"
#include "system/program_start.h"

namespace tallimor {

int beginPdfPrintout(const std::string& target, std::string& keptPath) {
  // Only a regular file (or nothing) is ever replaced by the PDF: a
  // directory, a FIFO, a device or a link that leads nowhere is refused
  // before anything is made.
  std::string replaced;
  bool exists = false;
  if (const int found = replacementTarget(target, replaced, exists); found != 0) {
    errno = found > 0 ? found : 0;
    return -1;
  }
  return createTemporaryBeside(replaced, keptPath);
}

int finishPdfPrintout(const std::string& keptPath, const std::string& target) {
  const std::string program = helperProgramPath(kPrintoutProgram);
  int code = kDeviceUnavailable;
  if (!program.empty()) {
    const int devNull = osCalls().open("/dev/null", O_RDWR | O_CLOEXEC, 0);
    const pid_t child = devNull < 0 ? -1
                                    : startProgram({program, "--printout", keptPath, "-o", target},
                                                   ProgramLookup::Path, [devNull] {
                                                     ::dup2(devNull, STDIN_FILENO);
                                                     ::dup2(devNull, STDOUT_FILENO);
                                                     ::dup2(devNull, STDERR_FILENO);
                                                   });
    if (devNull >= 0) osCalls().close(devNull);
    if (child > 0) {
      const int status = waitForChild(child);
      code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kDeviceIoError;
    }
  }
  abandonPdfPrintout(keptPath);
  return code;
}

void abandonPdfPrintout(const std::string& keptPath) {
  if (!keptPath.empty()) osCalls().unlink(keptPath.c_str());
}

}  // namespace tallimor
