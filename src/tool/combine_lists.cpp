// Reading the weighted operands, checking that the files belong together,
// and the weighted means.
#include "tool/combine_lists.h"

#include <sys/stat.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <system_error>
#include <utility>

#include "system/decimal_reading.h"
#include "system/os_calls.h"
#include "tool/list_summary.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

// A usage error of an operand.
ToolError operandError(const std::string& operand, const std::string& problem) {
  return usageError("combine: \"" + operand + "\": " + problem);
}

// The device and inode of an existing path, so that two spellings of one
// file ("A.TMF", "./A.TMF", a link) are told as one; none when it is missing.
std::optional<std::pair<dev_t, ino_t>> identityOf(const std::string& path) {
  // Any failed stat gives none, not only that of a missing file; the callers are then left with
  // the spelling of the paths alone.
  struct stat info {};
  if (osCalls().stat(path.c_str(), &info) != 0) return std::nullopt;
  return std::pair{info.st_dev, info.st_ino};
}

// Refuses a file given twice, and an output that would replace one of the
// files combined.
void requireDistinctFiles(const std::vector<WeightedFile>& files, const std::string& output) {
  // Kept in step with files, so identities[i] belongs to files[i] in both checks below.
  std::vector<std::optional<std::pair<dev_t, ino_t>>> identities;
  for (const WeightedFile& file : files) identities.push_back(identityOf(file.path));
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = 0; j < i; ++j) {
      // Two paths that both have no identity would compare equal as empty optionals, so
      // identities[i] is tested first; without that, two different missing files would be reported
      // as one.
      if (files[i].path == files[j].path || (identities[i] && identities[i] == identities[j])) {
        throw usageError("combine: " + files[j].path + " and " + files[i].path +
                         " are the same file: give each file once, with its weight");
      }
    }
  }
  // With "-" the list goes to standard output and there is no file to replace.
  if (output == "-") return;
  const auto out = identityOf(output);
  for (std::size_t i = 0; i < files.size(); ++i) {
    // An output that does not exist yet has no identity, so it is refused here only when it is
    // spelled exactly like an input.
    if (output == files[i].path || (out && out == identities[i])) {
      throw usageError("combine: the output " + output + " is one of the files combined (" +
                       files[i].path + "): write the combined list to a file of its own");
    }
  }
}

// The values of each file, all of them finite and as many in each.
std::vector<std::vector<float>> valuesOfFiles(const std::vector<WeightedFile>& files) {
  std::vector<std::vector<float>> lists;
  for (const WeightedFile& file : files) {
    lists.push_back(valuesOf(*loadDataFile(file.path)));
    const std::vector<float>& values = lists.back();
    // One infinite or NaN value would spoil the mean at its position, and NaN would also upset the
    // search for the lowest value. The position in the message counts from 1.
    const auto odd =
        std::find_if(values.begin(), values.end(), [](float v) { return !std::isfinite(v); });
    if (odd != values.end()) {
      throw ToolError{file.path + ": value " + std::to_string(odd - values.begin() + 1) + " is " +
                      exactValueText(*odd) + ", which no mark can be"};
    }
  }
  // combinedValues takes its length from the first list and indexes the others with it, so a
  // shorter list would be read past its end.
  const bool sameCount = std::all_of(lists.begin(), lists.end(), [&](const auto& values) {
    return values.size() == lists.front().size();
  });
  if (!sameCount) {
    std::string counts;
    for (std::size_t i = 0; i < files.size(); ++i) {
      counts += (i == 0 ? "" : ", ") + files[i].path + " " + std::to_string(lists[i].size());
    }
    throw ToolError{"combine: the files hold different numbers of values (" + counts +
                    "): each must list the same class in the same order"};
  }
  return lists;
}

}  // namespace

WeightedFile weightedFile(const std::string& operand) {
  const std::size_t colon = operand.rfind(':');
  if (colon == std::string::npos) {
    throw operandError(operand, "no weight: give FILE:WEIGHT, such as A.TMF:0.4");
  }
  WeightedFile file{operand.substr(0, colon), 0};
  const std::string weight = operand.substr(colon + 1);
  if (file.path.empty()) throw operandError(operand, "an empty file name");
  if (weight.empty()) throw operandError(operand, "an empty weight");
  const char* const end = weight.data() + weight.size();
  const auto [stop, error] = readDecimal(weight.data(), end, file.weight);
  // Text left over after the number is refused here, while a number that was read to the end but
  // does not fit falls through to the range message below.
  if (stop != end || (error != std::errc() && error != std::errc::result_out_of_range)) {
    throw operandError(operand, "the weight \"" + weight +
                                    "\" is not a number (FILE:WEIGHT splits at the last colon)");
  }
  if (error == std::errc::result_out_of_range) {
    throw operandError(operand, "the weight " + weight + " is beyond the double range");
  }
  // combinedValues divides by the largest weight, which this keeps above 0.
  if (!std::isfinite(file.weight) || !(file.weight > 0)) {
    throw operandError(operand, "the weight must be a finite number above 0");
  }
  return file;
}

std::vector<float> combinedValues(const std::vector<std::vector<float>>& lists,
                                  const std::vector<double>& weights, bool dropLowest) {
  // Made relative to the largest first, so no sum of weights leaves the
  // double range however large they are typed.
  const double largest = *std::max_element(weights.begin(), weights.end());
  // Weights 1 and 3 become 1/3 and 1. The common factor cancels when the sum is divided by
  // weightSum, so the mean stays the same. The weights must not be empty, since the largest is
  // read through max_element.
  std::vector<double> relative;
  for (double weight : weights) relative.push_back(weight / largest);
  std::vector<float> combined;
  const std::size_t count = lists.empty() ? 0 : lists.front().size();
  for (std::size_t i = 0; i < count; ++i) {
    // An index no list has, so without dropLowest the loop below skips nothing.
    std::size_t dropped = lists.size();
    if (dropLowest) {
      dropped = 0;
      for (std::size_t j = 1; j < lists.size(); ++j) {
        const float value = lists[j][i];
        const float lowest = lists[dropped][i];
        // With values 60, 60, 90 of weights 1, 3, 1 the second 60 goes, leaving (60 + 90) / 2 =
        // 75; dropping the first would leave (180 + 90) / 4 = 67.5. When the weights are equal
        // too, the earliest list is dropped.
        if (value < lowest || (value == lowest && relative[j] > relative[dropped])) dropped = j;
      }
    }
    double sum = 0;
    double weightSum = 0;
    for (std::size_t j = 0; j < lists.size(); ++j) {
      if (j == dropped) continue;
      sum += relative[j] * lists[j][i];
      weightSum += relative[j];
    }
    // Values 50 and 80 of weights 1 and 3 give (50/3 + 80) / (4/3) = 72.5. Dividing by the weights
    // actually added is what lets the rest make up for a dropped one.
    combined.push_back(static_cast<float>(sum / weightSum));
  }
  return combined;
}

void combineFiles(const Request& request, ToolRun& run) {
  std::vector<WeightedFile> files;
  // Each operand is parsed before they are counted, so a single malformed operand is reported for
  // its own fault.
  for (const std::string& operand : request.files) files.push_back(weightedFile(operand));
  if (files.size() < 2) {
    throw usageError("combine: give two files or more, each as FILE:WEIGHT");
  }
  // Paths are compared before any file is loaded. The request must carry an output, as it is
  // dereferenced here and below.
  requireDistinctFiles(files, *request.output);
  const std::vector<std::vector<float>> lists = valuesOfFiles(files);
  std::vector<double> weights;
  // Same order as lists, because combinedValues pairs the two by index.
  for (const WeightedFile& file : files) weights.push_back(file.weight);
  const std::vector<float> values = combinedValues(lists, weights, request.dropLowest);
  // Reached only after each check has passed, so a refusal leaves the output untouched.
  if (*request.output == "-") {
    run.out = dataFileBytesOf(values);
  } else {
    writeDataFileOf(*request.output, values);
  }
}

}  // namespace tallimor
