// The three list layouts: one value a line, three a line at the columns of
// printColumns, and compact, where the values run along the line.
#include "view/list_layouts.h"

#include <cstddef>
#include <string>
#include <string_view>

#include "console/number_form.h"
#include "console/print_rules.h"

namespace tallimor {
namespace {

// The headline above the list on the first page, and the line over the
// values.
constexpr std::string_view kHeadline =
    "     ------------------------- Tallimor 1.0 ---------------------";
constexpr std::string_view kDataListLine = "                                 < Data List >";
// The file name line begins with this, the name follows.
constexpr std::string_view kFileLinePrefix = "  File : ";

void oneValueALine(ListingTarget& out, bool numbers, int i, float v) {
  if (numbers) {
    out.text("  No. ", Ending::None);
    out.number(static_cast<float>(i), Ending::None);
    out.text(":", Ending::None);
  }
  out.number(v, Ending::LineEnd);
}

void threeValuesALine(ListingTarget& out, const PrintSettings& settings, bool numbers, int i,
                      float v) {
  const int k = i % 3 == 0 ? 3 : i % 3;
  out.tab(settings.printColumns[static_cast<std::size_t>(k)]);
  if (numbers) {
    out.text("  No.", Ending::None);
    out.number(static_cast<float>(i), Ending::None);
    out.text(":", Ending::None);
  }
  out.number(v, i % 3 == 0 ? Ending::LineEnd : Ending::None);
}

// The fit is judged on the texts without their trailing blanks, so an item
// may still be wrapped by the fit rule of one of its pieces.
void compact(ListingTarget& out, bool numbers, int i, float v) {
  if (numbers) {
    const std::string item = "  No." + numberText(static_cast<float>(i)) + ":" + numberText(v);
    if (out.column() + static_cast<int>(item.size()) > kLineColumns) out.text("", Ending::LineEnd);
    out.text("  No.", Ending::None);
    out.number(static_cast<float>(i), Ending::None);
    out.text(":", Ending::None);
    out.number(v, Ending::None);
    return;
  }
  if (out.column() + static_cast<int>(numberText(v).size()) + 2 > kLineColumns) {
    out.text("", Ending::LineEnd);
  }
  out.text("  ", Ending::None);
  out.number(v, Ending::None);
}

}  // namespace

void writeListHead(ListingTarget& out, const Workspace& ws) {
  if (ws.printing.headlinePrinting == "y") out.text(kHeadline, Ending::LineEnd);
  out.text("", Ending::LineEnd);
  if (ws.printing.fileNamePrinting == "y") {
    out.text(std::string(kFileLinePrefix) + ws.fileName, Ending::LineEnd);
  }
  out.text(kDataListLine, Ending::LineEnd);
  out.text("", Ending::LineEnd);
}

void writeListValue(ListingTarget& out, const Workspace& ws, int i) {
  const float v = ws.DataList[static_cast<std::size_t>(i)];
  const bool numbers = ws.printing.numberPrinting == "y";
  if (ws.printing.printMode == "1") {
    oneValueALine(out, numbers, i, v);
  } else if (ws.printing.printMode == "3") {
    threeValuesALine(out, ws.printing, numbers, i, v);
  } else if (ws.printing.printMode == "c") {
    compact(out, numbers, i, v);
  }
}

void writeResultCounts(ListingTarget& out, int dataCount, const ResultFigures& figures) {
  const auto line = [&out](std::string_view label, float value) {
    out.text(label, Ending::None);
    out.number(value, Ending::LineEnd);
    out.text("", Ending::LineEnd);
  };
  line(" Data : ", static_cast<float>(dataCount));
  line(" Sum : ", figures.sum);
  line(" Average : ", figures.average);
  line(" More than the Average : ", figures.aboveCount);
  line(" Less than the Average : ", figures.belowCount);
}

}  // namespace tallimor
