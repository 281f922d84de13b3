// Failures of console and file operations, and the non-local exits of the
// program. A failing operation throws Failure with its failure code; the
// main loop hands it to the trap in force.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace tallimor {

// The failure codes the traps may show to the user.
enum FailureCode : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kOutOfMemory = 7,
  kDivisionByZero = 11,
  kOutOfStringSpace = 14,
  kDeviceTimeout = 24,
  kDeviceFault = 25,
  kOutOfPaper = 27,
  kBadFileNameOrNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDeviceIoError = 57,
  kBadRecordLength = 59,
  kDiskFull = 61,
  kBadRecordNumber = 63,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDeviceUnavailable = 68,
  kPermissionDenied = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
  kPathFileAccessError = 75,
  kPathNotFound = 76,
};

// A failed console or file operation, carrying its failure code and, for a
// failure the operating system reported, its errno and the path it was met on.
struct Failure : std::exception {
  explicit Failure(int failureCode) : code(failureCode) {}
  Failure(int failureCode, int osError, std::string osPath)
      : code(failureCode), error(osError), path(std::move(osPath)) {}
  // A failure of the program's own, with what its checks found.
  static Failure found(int failureCode, std::string osPath, std::string what) {
    Failure failure(failureCode, 0, std::move(osPath));
    failure.finding = std::move(what);
    return failure;
  }
  const char* what() const noexcept override { return "tallimor failure"; }
  int code;
  int error = 0;     // the errno behind the failure; 0 for a failure of the program's own
  std::string path;  // where it was met; "" when unknown
  // What the program found, for a failure no system call reported ("its
  // count of values is 20000"); "" when it has nothing to add.
  std::string finding;
};

// A failure the printer reported. The printer has told the diagnostic log
// what it knows of the cause, so the trap that shows the code need not.
struct PrinterFailure : Failure {
  explicit PrinterFailure(int failureCode) : Failure(failureCode) {}
};

// Thrown by a device when its input is gone for good: the script of a test
// has no keys left, or the terminal hung up. Not a std::exception, so the
// program's own catch-alls let it through.
struct InputExhausted {};

// Thrown when the program ends in an orderly way (the exit screen, the
// restart after a crash).
struct ProgramEnd {
  int exitStatus = 0;
  // Printed after the terminal is restored, when not empty; in UTF-8.
  std::string message;
  // The executable of a fresh instance that is to take this one's place
  // once the terminal is given back; empty for none.
  std::string restartWith{};
};

}  // namespace tallimor
