// Rows of figures, as aligned columns or as CSV.
#include "tool/sum_table.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "tool/band_chart.h"
#include "tool/list_summary.h"
#include "tool/terminal_text.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

using Row = std::vector<std::string>;

// A figure in the table's form.
std::string figureText(float value, bool csv) {
  return csv ? exactValueText(value) : bareNumberText(value);
}

// The header: the names of the figures, then the bounds of every band.
Row headerRow(const Divides& divides, TableForm form) {
  Row row{
      "File", "Values", "Average", "Median", "Minimum", "Maximum", "Std. deviation (population)"};
  if (form.sample) row.emplace_back("Std. deviation (sample)");
  if (divides.count == 0) return row;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(divides.count) + 1; ++k) {
    row.push_back(bandHeading(divides, k));
  }
  return row;
}

// One file's row, or the row for all values, of their summary.
Row figureRow(const std::string& name, const ListSummary& summary, TableForm form) {
  const bool csv = form.csv;
  const std::size_t figureCount = form.sample ? 6 : 5;
  Row row{name, std::to_string(summary.count)};
  if (summary.figures && std::isinf(summary.average)) {
    // A list whose average has no single, had it any (the rows never show one).
    row.push_back(csv ? "" : "overflow");
    row.insert(row.end(), figureCount - 1, csv ? "" : "-");
  } else if (summary.figures) {
    const ListFigures& f = *summary.figures;
    // Median and deviation lie between the minimum and the maximum, so they fit a single.
    for (float value : {summary.average, shownSingle(f.median), f.minimum, f.maximum,
                        shownSingle(f.standardDeviation)}) {
      row.push_back(figureText(value, csv));
    }
    if (form.sample) {
      row.push_back(f.sampleStandardDeviation
                        ? figureText(shownSingle(*f.sampleStandardDeviation), csv)
                        : (csv ? "" : "-"));
    }
  } else {
    row.insert(row.end(), figureCount, csv ? "" : "-");
  }
  for (int count : summary.bandCounts) row.push_back(std::to_string(count));
  return row;
}

// A CSV field, quoted when it holds a comma, a quote or a line end.
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

// The rows as CSV lines.
std::string csvText(const std::vector<Row>& rows) {
  std::string text;
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) text += (i > 0 ? "," : "") + csvField(row[i]);
    text += '\n';
  }
  return text;
}

// The rows as columns: names on the left, figures on the right of theirs.
std::string columnText(const std::vector<Row>& rows) {
  // By the columns a terminal gives each cell, not its bytes: "KLASSE Ü" is 8 wide.
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], columnsOf(row[i]));
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      line += i == 0 ? paddedToColumns(row[i], widths[i], false)
                     : "  " + paddedToColumns(row[i], widths[i], true);
    }
    text += line + '\n';
  }
  return text;
}

}  // namespace

std::string sumTable(const std::vector<NamedValues>& files, const Divides& divides,
                     TableForm form) {
  std::vector<Row> rows{headerRow(divides, form)};
  std::vector<float> all;
  for (const NamedValues& file : files) {
    // A name is outside text: no control character of it reaches the terminal.
    rows.push_back(
        figureRow(shownOnTerminal(file.name), summariseValues(file.values, divides), form));
    all.insert(all.end(), file.values.begin(), file.values.end());
  }
  rows.push_back(figureRow(kAllFilesRow, summariseTogether(all, divides), form));
  return form.csv ? csvText(rows) : columnText(rows);
}

}  // namespace tallimor
