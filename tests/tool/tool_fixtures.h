// Small lists for the tool's tests, and their data files written the way the
// program writes them (a fresh record file, written field by field).
#pragma once

#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/record_file.h"
#include "workspace/workspace.h"

namespace tallimor::testing {

// A list of the values with the program's header and no result.
inline std::unique_ptr<ListRecord> listOf(const std::vector<float>& values) {
  auto list = std::make_unique<ListRecord>();
  std::strcpy(list->fileHeaderText.data(), kFileHeader);
  list->dataCount = static_cast<std::int16_t>(values.size());
  for (std::size_t i = 0; i < values.size(); ++i) list->DataList[i + 1] = values[i];
  return list;
}

// Writes the list into a new file at path as the program's Save does.
inline void writeProgramFile(const std::string& path, const ListRecord& list) {
  RandomAccessFile file(path, kDataRecordLength, RecordAccess::Write);
  writeDataFile(file, list);
  file.close();
}

}  // namespace tallimor::testing
