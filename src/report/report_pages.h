// The pages of a report: for each file its summary page (the figures, the
// band chart or a histogram, the values on their axis); for several files
// then pages comparing their bands and figures side by side; and then the
// values of each file in numbered columns. Every page carries its number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "report/document.h"
#include "tool/divide_option.h"
#include "tool/list_summary.h"

namespace tallimor {

// The sum-up result a data file holds beside its values.
struct StoredFigures {
  float sum = 0;
  float average = 0;
  int aboveCount = 0;
  int belowCount = 0;
};

// One data file as the report shows it.
struct ReportedList {
  std::string name;  // as given on the command line
  std::vector<float> values;
  ListSummary summary;  // under the report's divides
  // The file's stored result when it does not describe its values (the
  // list was changed after its sum-up); the report shows the values' own.
  std::optional<StoredFigures> staleResult;
};

struct ReportSetup {
  std::string title;  // as given, or the file names
  std::string date;   // the day the report is made, as it is shown
  Divides divides;
  // The output holds the first page alone (an SVG, a PNG), whose footer
  // then counts no pages it does not hold.
  bool firstPageOnly = false;
};

// The title of a file's own page: its name without its directory.
std::string fileTitle(const std::string& path);

// The reported list of the values under the divides.
ReportedList reportedList(std::string name, std::vector<float> values, const Divides& divides);

// The pages on the paper, in order; they refer to the lists and the setup,
// which must outlive them.
std::vector<PageDrawing> reportPages(const std::vector<ReportedList>& lists,
                                     const ReportSetup& setup, const Paper& paper);

}  // namespace tallimor
