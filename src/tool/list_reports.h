// The texts of show and sum: the values in the program's number form, the
// stored result, and the sum-up with the figures and the band chart.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "records/list_record.h"
#include "tool/divide_option.h"

namespace tallimor {

// The values one a line in the number form (a blank before positive values,
// so the digits line up under "-"), then the stored result when the list
// holds one; a stored result that does not describe the values is said so,
// with the figures the values themselves give. With grades, one a stored
// band, each band's line carries its name.
std::string showReport(const ListRecord& list, std::span<const std::string> grades = {});

// The names of --grades for the bands the file's stored result counts;
// throws ToolError naming the file when it holds no band counts or not as
// many as the names.
std::vector<std::string> storedBandNames(const ListRecord& list, const std::string& file,
                                         std::vector<std::string> names);

// The sum-up of the list computed by the program's own computation with the
// divides, then minimum, maximum, median and the population standard
// deviation (with sample, the sample one too), then the band chart fitted to
// the width when there are divides.
std::string sumReport(const ListRecord& list, const Divides& divides, int width,
                      bool sample = false);

}  // namespace tallimor
