// The printout to a file or through lp.
#include "printing/print_spooler.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "console/code_page.h"
#include "console/diagnostic_log.h"
#include "console/failure.h"
#include "console/run_notices.h"
#include "printing/pdf_printout.h"
#include "system/close_on_exec_pipe.h"
#include "system/interrupted_retry.h"
#include "system/os_calls.h"
#include "system/process_calls.h"
#include "system/program_start.h"
#include "system/signal_actions.h"

namespace tallimor {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until the deadline, never below 0.
int msLeft(Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

// The longest single wait for lp: a stop request that came just before a
// wait began is seen this soon all the same.
constexpr int kLongestWaitMs = 50;

// Writing into a pipe whose reader is gone must fail with EPIPE rather than
// end the program: SIGPIPE is ignored while the spooler writes.
class SigpipeIgnored {
 public:
  SigpipeIgnored() { ignoreSignal(SIGPIPE, &previous_); }
  ~SigpipeIgnored() { restoreSignalAction(SIGPIPE, previous_); }
  SigpipeIgnored(const SigpipeIgnored&) = delete;
  SigpipeIgnored& operator=(const SigpipeIgnored&) = delete;

 private:
  struct sigaction previous_ {};
};

// The code for an lp that has ended with the status.
int lpStatusCode(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status) == 0 ? 0 : kDeviceUnavailable;
  return kDeviceIoError;
}

// Tells the diagnostic log that the printout found no lp to take it, and
// what prints without one; the screen shows only the code.
void tellLpMissing(const std::string& lp) {
  logDiagnostic(
      "print: lp is not installed (install cups-client, or set TALLIMOR_PRINTER=pdf:FILE to "
      "print into a PDF file); starting",
      Failure(kDeviceUnavailable, ENOENT, lp));
}

// Tells the diagnostic log why the file or PDF a job was to go to could not
// be opened; the screen shows only the code.
void tellUnreachable(const std::string& destination, int error) {
  logDiagnostic("print", Failure(kDeviceUnavailable, error, destination));
}

// The errno openPrinterFile gives for a link that leads nowhere, which no
// call reports as such.
constexpr int kLinkToNowhere = -1;

// Tells the diagnostic log why a printer file could not be opened.
void tellFileUnreachable(const std::string& path, int error) {
  if (error == kLinkToNowhere) {
    logDiagnostic("print", Failure::found(kDeviceUnavailable, path,
                                          "it is a symbolic link that leads nowhere, and no file "
                                          "is made at its end"));
  } else {
    tellUnreachable(path, error);
  }
}

// Tells the diagnostic log and, once the run ends, the user that the
// TALLIMOR_PRINTER setting names no printer: every print fails with 68 and
// nothing else says why.
void tellNoSuchPrinter(const std::string& setting) {
  logDiagnostic("print", Failure::found(kDeviceUnavailable, setting,
                                        "TALLIMOR_PRINTER names no printer; it takes lp:NAME, "
                                        "file:PATH or pdf:PATH"));
  noteForEndOfRun("Tallimor could not print: TALLIMOR_PRINTER=\"" + setting +
                  "\" names no printer; use lp:NAME, file:PATH or pdf:PATH (error 68).");
}

// Opens the file: printer for appending. What is there is used as it is, a
// link followed to it; a missing file is made under its own name only, never
// at the end of a link that leads nowhere. -1 with errno set on failure
// (kLinkToNowhere for such a link).
int openPrinterFile(const std::string& path) {
  constexpr int kFlags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  for (;;) {
    int fd = retryInterrupted([&] { return osCalls().open(path.c_str(), kFlags, 0); });
    if (fd >= 0 || errno != ENOENT) return fd;
    fd = retryInterrupted(
        [&] { return osCalls().open(path.c_str(), kFlags | O_CREAT | O_EXCL, 0666); });
    if (fd >= 0 || errno != EEXIST) return fd;
    // Made by someone else meanwhile, or a link to nowhere.
    struct stat info {};
    if (osCalls().lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
      errno = kLinkToNowhere;
      return -1;
    }
  }
}

}  // namespace

PrinterDestination printerDestination(const char* setting) {
  const std::string_view text = setting == nullptr ? std::string_view() : setting;
  if (text.empty()) return {};
  if (text.starts_with("lp:")) {
    return {PrinterDestination::Kind::Spooler, std::string(text.substr(3))};
  }
  for (const auto& [prefix, kind] :
       {std::pair{std::string_view("file:"), PrinterDestination::Kind::File},
        std::pair{std::string_view("pdf:"), PrinterDestination::Kind::Pdf}}) {
    if (!text.starts_with(prefix) || text.size() == prefix.size()) continue;
    // Kept absolute, so the printout lands where the program was started
    // whatever directory it is in later.
    const std::string named(text.substr(prefix.size()));
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(named, error);
    if (error) path = named;
    return {kind, path.string()};
  }
  return {PrinterDestination::Kind::Nowhere, std::string(text)};
}

PrinterDestination printerDestinationFromEnvironment() {
  return printerDestination(std::getenv("TALLIMOR_PRINTER"));
}

PrintSpooler::PrintSpooler(PrinterDestination destination, std::string lpProgram, int timeoutMs)
    : destination_(std::move(destination)),
      lpProgram_(std::move(lpProgram)),
      timeoutMs_(timeoutMs) {}

PrintSpooler::~PrintSpooler() { endJob(); }

std::vector<std::string> PrintSpooler::lpArguments() const {
  std::vector<std::string> args{lpProgram_};
  if (!destination_.name.empty()) {
    args.push_back("-d");
    args.push_back(destination_.name);
  }
  return args;
}

int PrintSpooler::send(std::string_view bytes) {
  if (fd_ < 0) {
    const int code = beginJob();
    if (code != 0) return code;
  }
  // A file and the spooler get UTF-8, which CUPS's text filter and every
  // editor read; a pdf: job keeps the console's bytes, which the report
  // program draws by their code page itself.
  const int code = writeAll(destination_.kind == PrinterDestination::Kind::Pdf
                                ? bytes
                                : std::string_view(utf8FromConsoleText(bytes)));
  if (code != 0) {
    if (code == kDeviceIoError && writeError_ != 0) {
      logDiagnostic("print", Failure(code, writeError_, destination_.name));
    }
    if (lp_ > 0) killLp();
    if (fd_ >= 0) osCalls().close(fd_);
    fd_ = -1;
    abandonPdfPrintout(pdfBytes_);
    pdfBytes_.clear();
  }
  return code;
}

int PrintSpooler::endJob() {
  if (fd_ < 0) return 0;
  if (lp_ > 0) return finishLp();
  // After EINTR the descriptor is gone on Linux, its bytes written.
  const int closed = osCalls().close(fd_) == 0 || errno == EINTR ? 0 : -1;
  fd_ = -1;
  if (destination_.kind == PrinterDestination::Kind::Pdf) {
    const std::string kept = std::exchange(pdfBytes_, std::string());
    if (closed != 0) {
      abandonPdfPrintout(kept);
      return kDeviceIoError;
    }
    return finishPdfPrintout(kept, destination_.name);
  }
  return closed == 0 ? 0 : kDeviceIoError;
}

int PrintSpooler::beginJob() {
  switch (destination_.kind) {
    case PrinterDestination::Kind::File:
      // A FIFO or a device is a real printer here (a pipe to a program, a
      // line printer), so it is kept, but nothing waits for it: a FIFO
      // without a reader or a device that is not ready fails at once, and a
      // write it does not take in time ends as for lp.
      fd_ = openPrinterFile(destination_.name);
      if (fd_ < 0) tellFileUnreachable(destination_.name, errno);
      return fd_ >= 0 ? 0 : kDeviceUnavailable;
    case PrinterDestination::Kind::Pdf:
      fd_ = beginPdfPrintout(destination_.name, pdfBytes_);
      if (fd_ < 0) tellUnreachable(destination_.name, errno);
      return fd_ >= 0 ? 0 : kDeviceUnavailable;
    case PrinterDestination::Kind::Spooler:
      return beginLp();
    case PrinterDestination::Kind::Nowhere:
      tellNoSuchPrinter(destination_.name);
      break;
  }
  return kDeviceUnavailable;
}

int PrintSpooler::beginLp() {
  int job[2];
  if (closeOnExecPipe(job) != 0) return kDeviceUnavailable;
  const int devNull = osCalls().open("/dev/null", O_RDWR | O_CLOEXEC, 0);
  const pid_t child =
      devNull < 0 ? -1 : startProgram(lpArguments(), ProgramLookup::SearchPath, [&] {
        // Its own process group, so keys meant for this program never reach it;
        // its input is the job and its output goes nowhere near the screen.
        leadOwnProcessGroup();
        dup2(job[0], STDIN_FILENO);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
      });
  close(job[0]);
  if (devNull >= 0) osCalls().close(devNull);
  if (child < 0) {
    const int error = errno;
    close(job[1]);
    if (error == ENOENT) tellLpMissing(lpProgram_);
    return kDeviceUnavailable;
  }
  lp_ = child;
  fd_ = job[1];
  fcntl(fd_, F_SETFL, fcntl(fd_, F_GETFL) | O_NONBLOCK);
  return 0;
}

int PrintSpooler::writeAll(std::string_view bytes) {
  SigpipeIgnored sigpipe;
  writeError_ = 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  while (!bytes.empty()) {
    const ssize_t written =
        retryInterrupted([&] { return osCalls().write(fd_, bytes.data(), bytes.size()); });
    if (written >= 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
      continue;
    }
    if (errno == EAGAIN || errno == EWOULDBLOCK) {
      // lp (or the FIFO's reader, or the device) has not taken what it was
      // given yet.
      if (stopping()) return kDeviceIoError;
      pollfd ready{fd_, POLLOUT, 0};
      const int left = msLeft(deadline);
      if (left == 0) return kDeviceTimeout;
      if (poll(&ready, 1, std::min(left, kLongestWaitMs)) < 0 && errno != EINTR) {
        return kDeviceIoError;
      }
      continue;
    }
    if (errno == EPIPE && lp_ > 0) {
      // lp has ended before reading the job: it tells why by its status.
      const int status = waitForChild(lp_);
      lp_ = -1;
      const int code = lpStatusCode(status);
      return code != 0 ? code : kDeviceIoError;
    }
    writeError_ = errno;
    return kDeviceIoError;
  }
  return 0;
}

int PrintSpooler::finishLp() {
  close(fd_);
  fd_ = -1;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  for (;;) {
    int status = 0;
    const pid_t ended = childChange(lp_, status);
    if (ended == lp_) {
      lp_ = -1;
      return lpStatusCode(status);
    }
    if (ended < 0 && errno != EINTR) {
      lp_ = -1;
      return kDeviceIoError;
    }
    if (stopping()) {
      killLp();
      return kDeviceIoError;
    }
    if (msLeft(deadline) == 0) {
      killLp();
      return kDeviceTimeout;
    }
    poll(nullptr, 0, 10);
  }
}

void PrintSpooler::killLp() {
  if (lp_ <= 0) return;
  // lp leads a process group of its own: whatever it started goes with it.
  if (!signalProcess(-lp_, SIGKILL)) signalProcess(lp_, SIGKILL);
  waitForChild(lp_);
  lp_ = -1;
}

}  // namespace tallimor
