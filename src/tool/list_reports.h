// The texts of show and sum: the values in the program's number form, the
// stored result, and the sum-up with the figures and the band chart.
#pragma once

#include <string>

#include "records/list_record.h"
#include "tool/divide_option.h"

namespace tallimor {

// The values one a line in the number form (a blank before positive values,
// so the digits line up under "-"), then the stored result when the list
// holds one.
std::string showReport(const ListRecord& list);

// The sum-up of the list computed by the program's own computation with the
// divides, then minimum, maximum, median and standard deviation, then the
// band chart fitted to the width when there are divides.
std::string sumReport(const ListRecord& list, const Divides& divides, int width);

}  // namespace tallimor
