// A whole program run on the script device with the crash handling and the
// reload offer in place, in a fresh temporary directory that plays the
// directory the program started in.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/failure.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "recovery/crash_files.h"
#include "recovery/crash_handling.h"
#include "recovery/offer_restore.h"
#include "support/program_run.h"
#include "support/temp_dir.h"

namespace tallimor {

// The directory comes first, so it exists before the console is built.
struct RecoveryDirectory {
  testing::TempDir dir;
};

struct RecoveryRun : RecoveryDirectory, ProgramRun {
  RecoveryRun() : ProgramRun(ShellSetup{"/opt/tallimor", dir.path()}) {
    screens.crashTrap = [](Console& c, Workspace& w, const Failure& failure) {
      handleCrash(c, w, failure.code);
    };
    screens.offerRestore = offerRestore;
  }

  // A main-loop screen that fails with the code, reached by typing word.
  void failOnEdit(int code) {
    screens.editMenu = [code](Console&, Workspace&) { throw Failure{code}; };
  }

  // Start menu "1", the values typed at the main prompt, then "edit".
  void typeValuesThenEdit(const std::vector<std::string>& values) {
    device.key('1');
    for (const std::string& value : values) device.line(value);
    device.line("edit");
  }

  std::string path(const std::string& name) const { return dir.file(name); }

  // The list stored in a data file, read as Open reads it.
  ListRecord storedList(const std::string& name) const {
    ListRecord list{};
    RandomAccessFile file(path(name), kDataRecordLength, RecordAccess::Read);
    readDataFile(file, list);
    return list;
  }

  // Writes a data file holding the values, with the header text.
  void writeList(const std::string& name, const std::vector<float>& values,
                 const std::string& header = kFileHeader) const {
    ListRecord list{};
    list.dataCount = static_cast<std::int16_t>(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) list.DataList[i + 1] = values[i];
    header.copy(list.fileHeaderText.data(), list.fileHeaderText.size() - 1);
    RandomAccessFile file(path(name), kDataRecordLength, RecordAccess::Write);
    writeDataFile(file, list);
  }
};

// The values 1 to dataCount of a list.
inline std::vector<float> valuesOf(const ListRecord& list) {
  return {list.DataList.begin() + 1, list.DataList.begin() + 1 + list.dataCount};
}

}  // namespace tallimor
