// The sum of several data files at once: one row a file with its count,
// average, median, minimum, maximum, standard deviation and band counts under
// the same divides, then a row for all their values together; as a table to
// read or as CSV.
#pragma once

#include <string>
#include <vector>

#include "tool/divide_option.h"

namespace tallimor {

// The values of one data file, under the name it was given by.
struct NamedValues {
  std::string name;
  std::vector<float> values;
};

// The name of the row for all values together.
inline constexpr const char* kAllFilesRow = "(all)";

// What the table shows besides the figures every table holds.
struct TableForm {
  bool csv = false;
  bool sample = false;  // a column of the sample standard deviation too
};

// The table of the files in their order. A file's row holds the program's
// single-precision figures; the row for all values is summed together in
// double (summariseTogether). Figures are in the number form (CSV: each the
// shortest decimal that reads back as the same single); an empty list shows
// "-" (CSV: empty fields) where it has no figure, as does a single value for
// its sample deviation.
std::string sumTable(const std::vector<NamedValues>& files, const Divides& divides, TableForm form);

}  // namespace tallimor
