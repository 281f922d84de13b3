// A program run whose drive directory is a fresh temporary directory, with
// the Open and Save screens wired into its File menu, and the helpers the
// screen tests share: lists, golden bytes of a fresh write, the frames
// shown, a read-only file as an ordinary user meets it, and a full disk.
#pragma once

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "console/failure.h"
#include "file_screens/file_screens.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "support/program_run.h"
#include "support/temp_dir.h"
#include "workspace/main_loop.h"
#include "workspace/new_file.h"

namespace tallimor::testing {

// The main screen's title row, shown again after every screen and trap.
inline constexpr std::string_view kMainTitle =
    " ------------------------------ Tallimor 1.5 ------------------------------";

struct FileScreenRun {
  FileScreenRun() {
    run.screens.openFile = openFile;
    run.screens.saveFile = saveFile;
    run.console.setColor(0, 7);
    newFile(run.ws);
  }

  // Runs the main loop on the Workspace as it stands until the keys run out.
  void runLoop() {
    try {
      mainLoop(run.console, run.ws, run.screens);
    } catch (const InputExhausted&) {
    }
  }

  // Makes the list hold exactly these values, without a result.
  void setList(std::initializer_list<float> values) {
    run.ws.dataCount = static_cast<std::int16_t>(values.size());
    std::copy(values.begin(), values.end(), run.ws.DataList.begin() + 1);
  }

  // Keys for File menu "3" with the path and the name typed.
  void typeSave(std::string_view path, std::string_view name) {
    run.device.line("file").type("3").line(path).line(name);
  }
  // Keys for File menu "2", "n" to the question about saving, then the path
  // and the name.
  void typeOpen(std::string_view path, std::string_view name) {
    run.device.line("file").type("2").type("n").line(path).line(name);
  }

  // True when some frame shown had a row reading the text (trailing blanks
  // of both dropped).
  bool shown(std::string_view text) const {
    const std::string wanted(text.substr(0, text.find_last_not_of(' ') + 1));
    for (const TextScreen& frame : run.device.frames) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (rowText(frame, row) == wanted) return true;
      }
    }
    return false;
  }

  // The first frame with a row reading the text; the last frame if none has.
  const TextScreen& frameShowing(std::string_view text) const {
    for (const TextScreen& frame : run.device.frames) {
      for (int row = 1; row <= kScreenRows; ++row) {
        if (rowText(frame, row) == text) return frame;
      }
    }
    ADD_FAILURE() << "no frame shows \"" << text << "\"";
    return run.device.lastFrame();
  }

  // Milliseconds of virtual time the run spent in pauses.
  std::int64_t pausedMs() { return run.device.monotonicMs(); }

  // The bytes a data file of the list has when written into a new file.
  static Bytes freshBytes(const ListRecord& list) {
    TempDir scratch;
    const std::string path = scratch.file("fresh.tmf");
    RandomAccessFile file(path, kDataRecordLength, RecordAccess::Write);
    writeDataFile(file, list);
    file.close();
    return fileBytes(path);
  }

  // A list as New leaves it, then holding exactly these values.
  static std::unique_ptr<Workspace> listOf(std::initializer_list<float> values) {
    auto list = std::make_unique<Workspace>();
    initialiseWorkspace(*list);
    newFile(*list);
    list->dataCount = static_cast<std::int16_t>(values.size());
    std::copy(values.begin(), values.end(), list->DataList.begin() + 1);
    return list;
  }

  // Writes a data file of the list at a host path.
  static void writeList(const std::string& path, const ListRecord& list) {
    RandomAccessFile file(path, kDataRecordLength, RecordAccess::Write);
    writeDataFile(file, list);
    file.close();
  }

  TempDir drive;
  ProgramRun run{ShellSetup{"/opt/tallimor", drive.path()}};
};

// Opens a file as the kernel does for a user who is not root: writing to a
// file without any write bit is refused. Lets the read-only cases run where
// the tests run as root, who may write anything.
inline int openAsOrdinaryUser(const char* path, int flags, mode_t mode) {
  struct stat info {};
  if ((flags & O_ACCMODE) != O_RDONLY && stat(path, &info) == 0 && S_ISREG(info.st_mode) &&
      (info.st_mode & 0222) == 0) {
    errno = EACCES;
    return -1;
  }
  return ::open(path, flags, mode);
}

// A disk that holds at most the given number of bytes in any one file, as
// long as the guard lives: the process's file-size limit, with the signal
// that would otherwise end it ignored, so a write beyond it fails as on a
// full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    savedHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedHandler_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*savedHandler_)(int) = SIG_DFL;
};

}  // namespace tallimor::testing
