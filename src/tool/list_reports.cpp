// One labelled figure a line; the label column is as wide as the longest
// label, and the number form's sign column follows it.
#include "tool/list_reports.h"

#include <memory>
#include <span>

#include "console/number_form.h"
#include "figures/sum_up_computation.h"
#include "tool/band_chart.h"
#include "tool/list_figures.h"
#include "tool/stored_result.h"
#include "tool/terminal_text.h"
#include "tool/tool_error.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::size_t kLabelWidth = 31;  // "Standard deviation (population)"

// A line of a label and the text in the figures' column.
std::string labelledLine(std::string_view label, std::string_view text) {
  // A band's name may be longer than the column: it is never cut, and the
  // figure stays apart from it.
  const std::string padded = paddedToColumns(std::string(label), kLabelWidth, false);
  return padded + (columnsOf(padded) > kLabelWidth - 1 && text.front() != ' ' ? " " : "") +
         std::string(text) + "\n";
}

// A line of a label and a figure in the number form.
std::string figureLine(std::string_view label, float value) {
  return labelledLine(label, numberText(value));
}

// The figures every sum-up holds.
std::string resultLines(float sum, float average, int aboveCount, int belowCount) {
  return figureLine("Sum", sum) + figureLine("Average", average) +
         figureLine("At or above the average", static_cast<float>(aboveCount)) +
         figureLine("Below the average", static_cast<float>(belowCount));
}

// The figures of the list's held result.
std::string resultLines(const ListRecord& list) {
  return resultLines(list.result.resultSum, list.result.resultAverage, list.result.resultAboveCount,
                     list.result.resultBelowCount);
}

// What follows a stored result that does not describe the values: the
// figures the values give, and whatever else does not fit them.
std::string mismatchLines(const ListRecord& list, const StoredResultCheck& check) {
  std::string text = "\nThe stored result does not describe these values.\n";
  if (check.sumOverflows) {
    text += "The sum of the values leaves the single-precision range.\n";
  } else {
    text += "The values give:\n" +
            resultLines(check.sum, check.average, check.aboveCount, check.belowCount);
  }
  if (list.result.resultDivideCount != 0 && check.bandTotal != list.dataCount) {
    text += "The bands hold " + std::to_string(check.bandTotal) + " values, the list " +
            std::to_string(list.dataCount) + ".\n";
  }
  return text;
}

// The thresholds in the number form, separated by commas.
std::string thresholdList(const Divides& divides) {
  std::string text;
  for (int k = 1; k <= divides.count; ++k) {
    std::string number = numberText(divides.thresholds[static_cast<std::size_t>(k)]);
    if (number.front() == ' ') number.erase(0, 1);
    text += (k > 1 ? ", " : "") + number;
  }
  return text;
}

}  // namespace

std::vector<std::string> storedBandNames(const ListRecord& list, const std::string& file,
                                         std::vector<std::string> names) {
  const int bands = list.result.resultValid == 1 ? list.result.resultDivideCount : 0;
  if (bands == 0) {
    throw ToolError{file + ": --grades: the file's stored result holds no band counts to name"};
  }
  if (names.size() != static_cast<std::size_t>(bands)) {
    throw ToolError{file + ": --grades: " + std::to_string(names.size()) +
                    (names.size() == 1 ? " name" : " names") + " for the " + std::to_string(bands) +
                    " band counts the file holds"};
  }
  return names;
}

std::string showReport(const ListRecord& list, std::span<const std::string> grades) {
  std::string text;
  for (int i = 1; i <= list.dataCount; ++i) {
    text += numberText(list.DataList[static_cast<std::size_t>(i)]) + "\n";
  }
  if (list.result.resultValid != 1) return text;
  text += "\nStored result\n" + resultLines(list);
  for (int k = 1; k <= list.result.resultDivideCount; ++k) {
    const std::string band = "Band " + std::to_string(k);
    text +=
        figureLine(grades.empty() ? band : band + "  " + grades[static_cast<std::size_t>(k) - 1],
                   list.result.bandCounts[static_cast<std::size_t>(k)]);
  }
  const std::optional<StoredResultCheck> check = checkStoredResult(list);
  if (check && !check->describesValues) text += mismatchLines(list, *check);
  return text;
}

std::string sumReport(const ListRecord& list, const Divides& divides, int width, bool sample) {
  // A copy: the result goes into it, and the list is 40 kB, not for the stack.
  const auto summed = std::make_unique<ListRecord>(list);
  computeSumUp(*summed, divides.count, divides.thresholds);

  const auto count = static_cast<std::size_t>(summed->dataCount);
  std::string text = figureLine("Values", summed->dataCount) + resultLines(*summed);
  if (count == 0) {
    text += "The list is empty: it has no minimum, maximum, median or standard deviation.\n";
  } else {
    const ListFigures figures =
        listFigures(std::span<const float>(summed->DataList).subspan(1, count));
    // Both lie between the minimum and the maximum, so they fit a single.
    text += figureLine("Minimum", figures.minimum) + figureLine("Maximum", figures.maximum) +
            figureLine("Median", shownSingle(figures.median)) +
            figureLine("Standard deviation (population)", shownSingle(figures.standardDeviation));
    if (sample) {
      text += figures.sampleStandardDeviation
                  ? figureLine("Standard deviation (sample)",
                               shownSingle(*figures.sampleStandardDeviation))
                  : labelledLine("Standard deviation (sample)", " - (none for a single value)");
    }
  }
  if (divides.count == 0) return text;
  const auto bands = static_cast<std::size_t>(summed->result.resultDivideCount);
  text += "\nBands (thresholds " + thresholdList(divides) + ")\n" +
          bandChart(std::span<const float>(divides.thresholds).subspan(1, divides.count),
                    std::span<const std::int16_t>(summed->result.bandCounts).subspan(1, bands),
                    summed->dataCount, width, divides.grades);
  return text;
}

}  // namespace tallimor
