// The report program runs with its output away from the screen; its errors
// come back through a pipe, for the diagnostic log.
#include "printing/pdf_printout.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "console/helper_program.h"
#include "console/run_notices.h"
#include "system/close_on_exec_pipe.h"
#include "system/file_replacement.h"
#include "system/interrupted_retry.h"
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

namespace {

// The most of the report program's error output that is kept for the log.
constexpr std::size_t kToldBytes = 512;

// Reads what the report program writes on the pipe until it ends; the first
// bytes are kept, the rest taken and dropped so it never waits on a full
// pipe.
std::string readUntilEnd(int fd) {
  std::string told;
  char buffer[4096];
  for (;;) {
    const ssize_t got = retryInterrupted([&] { return osCalls().read(fd, buffer, sizeof buffer); });
    if (got <= 0) return told;
    told.append(buffer, std::min(static_cast<std::size_t>(got), kToldBytes - told.size()));
  }
}

// The report program's last line of error output, its reason for failing.
std::string lastLine(std::string told) {
  while (!told.empty() && (told.back() == '\n' || told.back() == '\r')) told.pop_back();
  const std::size_t end = told.rfind('\n');
  return end == std::string::npos ? told : told.substr(end + 1);
}

// Tells the diagnostic log why the PDF could not be drawn; a missing report
// program is also said once the run ends, since the screen shows only 68.
void tellNotDrawn(const std::string& target, const Failure& failure) {
  logDiagnostic("print into a PDF", failure);
  if (failure.code == kDeviceUnavailable && failure.error == ENOENT) {
    noteForEndOfRun(std::string("Tallimor could not print into the PDF \"") + target +
                    "\": its report program " + kPrintoutProgram +
                    " is not installed beside it (error 68).");
  }
}

}  // namespace

int finishPdfPrintout(const std::string& keptPath, const std::string& target) {
  return drawPdfPrintout(helperProgramPath(kPrintoutProgram), keptPath, target);
}

int drawPdfPrintout(const std::string& program, const std::string& keptPath,
                    const std::string& target) {
  int code = kDeviceUnavailable;
  if (program.empty()) {
    tellNotDrawn(target, Failure(kDeviceUnavailable, ENOENT, kPrintoutProgram));
  } else {
    int errors[2] = {-1, -1};
    const int devNull = osCalls().open("/dev/null", O_RDWR | O_CLOEXEC, 0);
    const bool piped = closeOnExecPipe(errors) == 0;
    const pid_t child = devNull < 0 || !piped
                            ? -1
                            : startProgram({program, "--printout", keptPath, "-o", target},
                                           ProgramLookup::Path, [devNull, errors] {
                                             ::dup2(devNull, STDIN_FILENO);
                                             ::dup2(devNull, STDOUT_FILENO);
                                             ::dup2(errors[1], STDERR_FILENO);
                                           });
    const int startError = errno;
    if (devNull >= 0) osCalls().close(devNull);
    if (piped) osCalls().close(errors[1]);
    if (child > 0) {
      const std::string told = readUntilEnd(errors[0]);
      const int status = waitForChild(child);
      code = WIFEXITED(status) && WEXITSTATUS(status) == 0 ? 0 : kDeviceIoError;
      if (code != 0) {
        const std::string said = lastLine(told);
        tellNotDrawn(target, Failure::found(code, target,
                                            said.empty() ? "the report program failed"
                                                         : "the report program said: " + said));
      }
    } else {
      tellNotDrawn(target, Failure(kDeviceUnavailable, startError, program));
    }
    if (piped) osCalls().close(errors[0]);
  }
  abandonPdfPrintout(keptPath);
  return code;
}

void abandonPdfPrintout(const std::string& keptPath) {
  if (!keptPath.empty()) osCalls().unlink(keptPath.c_str());
}

}  // namespace tallimor
