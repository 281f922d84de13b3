// Rows of figures, as aligned columns or as CSV.
#include "tool/sum_table.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "tool/band_chart.h"
#include "tool/list_summary.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

using Row = std::vector<std::string>;

// A figure in the table's form.
std::string figureText(float value, bool csv) {
  return csv ? exactValueText(value) : bareNumberText(value);
}

// The header: the names of the figures, then the bounds of every band.
Row headerRow(const Divides& divides) {
  Row row{"File", "Values", "Average", "Median", "Minimum", "Maximum", "Std. deviation"};
  if (divides.count == 0) return row;
  const auto thresholds = std::span<const float>(divides.thresholds).subspan(1, divides.count);
  for (std::size_t k = 1; k <= thresholds.size() + 1; ++k) row.push_back(bandLabel(thresholds, k));
  return row;
}

// One file's row, or the row for all values.
Row figureRow(const std::string& name, std::span<const float> values, const Divides& divides,
              bool csv) {
  const ListSummary summary = summariseValues(values, divides);
  Row row{name, std::to_string(summary.count)};
  if (summary.figures && std::isinf(summary.sum)) {
    // All the files together may leave the single range where none alone does.
    row.push_back(csv ? "" : "overflow");
    row.insert(row.end(), 4, csv ? "" : "-");
  } else if (summary.figures) {
    const ListFigures& f = *summary.figures;
    // Median and deviation lie between the minimum and the maximum, so they fit a single.
    for (float value : {summary.average, static_cast<float>(f.median), f.minimum, f.maximum,
                        static_cast<float>(f.standardDeviation)}) {
      row.push_back(figureText(value, csv));
    }
  } else {
    row.insert(row.end(), 5, csv ? "" : "-");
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
  std::vector<std::size_t> widths(rows.front().size(), 0);
  for (const Row& row : rows) {
    for (std::size_t i = 0; i < row.size(); ++i) widths[i] = std::max(widths[i], row[i].size());
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const std::string blanks(widths[i] - row[i].size(), ' ');
      line += i == 0 ? row[i] + blanks : "  " + blanks + row[i];
    }
    text += line + '\n';
  }
  return text;
}

}  // namespace

std::string sumTable(const std::vector<NamedValues>& files, const Divides& divides, bool csv) {
  std::vector<Row> rows{headerRow(divides)};
  std::vector<float> all;
  for (const NamedValues& file : files) {
    rows.push_back(figureRow(file.name, file.values, divides, csv));
    all.insert(all.end(), file.values.begin(), file.values.end());
  }
  rows.push_back(figureRow(kAllFilesRow, all, divides, csv));
  return csv ? csvText(rows) : columnText(rows);
}

}  // namespace tallimor
