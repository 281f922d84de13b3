// Weighted marks: the lists of several data files of one class made into one
// list, whose value i is the weighted mean of value i of each file. It holds
// only while the files keep the pupils in the same order (Arrange breaks it).
#pragma once

#include <string>
#include <vector>

#include "tool/tool_command.h"
#include "tool/tool_request.h"

namespace tallimor {

// One operand of combine: a data file and its weight.
struct WeightedFile {
  std::string path;
  double weight = 0;  // finite and above 0
};

// The file and the weight of an operand FILE:WEIGHT, split at its last colon
// (so a name may hold colons of its own: "a:b.tmf:2"); the weight is a
// decimal number ("0.4", "2", "1e2"). An operand without a colon, an empty
// file name or weight, and a weight that is not a finite number above 0
// within the double range throw a usage ToolError naming the operand.
WeightedFile weightedFile(const std::string& operand);

// The combined list of lists of equal length: value i the weighted mean of
// value i of each list, added in double with the weights made to sum to 1
// and rounded once to the single kept. With dropLowest each position leaves
// out its lowest value first and the others' weights sum to 1; of equal
// lowest values it leaves out the one of the largest weight, which leaves
// the highest mean, whichever file that is. The values are finite; with
// dropLowest there are at least two lists.
std::vector<float> combinedValues(const std::vector<std::vector<float>>& lists,
                                  const std::vector<double>& weights, bool dropLowest);

// The combine command: reads the request's FILE:WEIGHT operands and writes
// the combined list, with no result, to the request's output (through the
// safe replacement, or "-" to standard output in the run). Refused, with
// nothing written: fewer than two files, the same file given twice, the
// output being one of the files, a value that is not finite, and files
// holding different numbers of values (each named with its count).
void combineFiles(const Request& request, ToolRun& run);

}  // namespace tallimor
