// The pages of a report: for one file its summary page (the figures, the
// band chart or a histogram, the values on their axis) and then its values
// in numbered columns; for several files a summary page each and then pages
// comparing their bands side by side. Every page carries its number.
#pragma once

#include <string>
#include <vector>

#include "report/document.h"
#include "tool/divide_option.h"
#include "tool/list_summary.h"

namespace tallimor {

// One data file as the report shows it.
struct ReportedList {
  std::string name;  // as given on the command line
  std::vector<float> values;
  ListSummary summary;  // under the report's divides
};

struct ReportSetup {
  std::string title;  // as given, or the file names
  std::string date;   // the day the report is made, as it is shown
  Divides divides;
};

// The reported list of the values under the divides.
ReportedList reportedList(std::string name, std::vector<float> values, const Divides& divides);

// The pages on the paper, in order; they refer to the lists and the setup,
// which must outlive them.
std::vector<PageDrawing> reportPages(const std::vector<ReportedList>& lists,
                                     const ReportSetup& setup, const Paper& paper);

}  // namespace tallimor
