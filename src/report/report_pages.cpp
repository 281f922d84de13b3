// Putting the pages of a report together: which page shows what, and the
// number on each.
#include "report/report_pages.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "console/number_form.h"
#include "report/page_parts.h"
#include "report/shown_text.h"

namespace tallimor {
namespace {

constexpr Font kValueFont{8.5, false, true};
constexpr std::size_t kValueDigits = 5;  // "10000"
constexpr std::size_t kValueWidth = 14;  // the widest number form, "-1.234567E+12"
// File columns on one page comparing the files.
constexpr std::size_t kFilesACompare = 5;
constexpr double kHistogramHeight = 220;
constexpr double kSmallestHistogram = 150;

// How the values of a list fill the pages: columns of rows.
struct ValueGrid {
  std::size_t columns = 1;
  std::size_t rows = 1;
  double top = 0;
};

// The grid of values on the paper, for a canvas-independent font width.
ValueGrid valueGrid(const Paper& paper) {
  // DejaVu Sans Mono advances 0.602 of its size a character.
  const double character = kValueFont.size * 0.602;
  const double column = character * static_cast<double>(kValueDigits + 2 + kValueWidth) + 14;
  ValueGrid grid;
  grid.columns =
      std::max<std::size_t>(1, static_cast<std::size_t>((paper.width - 2 * kMargin) / column));
  grid.top = kMargin + 26;
  const double line = kValueFont.size * 1.3;
  grid.rows = std::max<std::size_t>(
      1, static_cast<std::size_t>((paper.height - kMargin - 12 - grid.top) / line));
  return grid;
}

// One line of the values' columns: the number, then the value.
std::string valueLine(std::size_t number, float value) {
  std::string text = std::to_string(number);
  text.insert(0, kValueDigits > text.size() ? kValueDigits - text.size() : 0, ' ');
  return text + "  " + withLeadingZero(numberText(value));
}

// The page of values first to first + count - 1 (counted from 0) of a list.
void drawValuesPage(Canvas& canvas, const Paper& paper, const ReportedList& list, std::size_t first,
                    std::size_t count) {
  const ValueGrid grid = valueGrid(paper);
  canvas.text(kMargin, kMargin,
              "Values of " + shownText(list.name, 200) + " (" + std::to_string(first + 1) + " to " +
                  std::to_string(first + count) + " of " + std::to_string(list.values.size()) + ")",
              kSectionFont, Align::Left, paper.width - 2 * kMargin);
  const double column = (paper.width - 2 * kMargin) / static_cast<double>(grid.columns);
  for (std::size_t c = 0; c * grid.rows < count; ++c) {
    std::string lines;
    for (std::size_t r = 0; r < grid.rows && c * grid.rows + r < count; ++r) {
      const std::size_t i = first + c * grid.rows + r;
      lines += (r > 0 ? "\n" : "") + valueLine(i + 1, list.values[i]);
    }
    canvas.text(kMargin + column * static_cast<double>(c), grid.top, lines, kValueFont);
  }
}

// The summary page of one list: the figures, the bands under divides, the
// histogram (under divides where the bands leave room for it) and the value
// strip, in that order, the histogram's bins on the strip's axis.
void drawSummaryPage(Canvas& canvas, const Paper& paper, const ReportedList& list,
                     const ReportSetup& setup, bool oneOfSeveral) {
  double y = drawHeading(canvas, paper, setup, list.name, oneOfSeveral);
  if (list.values.empty()) {
    canvas.text(kMargin, y + 40, "The list is empty: it holds no values.", Font{16});
    return;
  }
  y = drawFigures(canvas, paper, list.summary, y);
  if (list.staleResult) y = drawStaleResult(canvas, paper, *list.staleResult, y);
  // The strip and the footer below it keep their room.
  const double bottom =
      paper.height - kMargin - valueStripHeight(canvas, paper, setup.divides) - 12;
  if (setup.divides.count == 0) {
    y = drawHistogram(canvas, paper, list, y, std::min(kHistogramHeight, bottom - y - 8));
  } else {
    y = drawBandChart(canvas, paper, list, setup.divides, y, bottom - y - kSectionGap - 16);
    const double left = bottom - y;
    if (left >= kSmallestHistogram + kSectionGap) {
      y = drawHistogram(canvas, paper, list, y, std::min(kHistogramHeight, left - kSectionGap));
    }
  }
  drawValueStrip(canvas, paper, list, setup.divides, y);
}

// The band counts and labels the comparison uses: the divides' bands, or
// without divides equal-width bins over all values together; and the
// figures of each column, the last for all files together.
struct SharedBands {
  std::vector<std::string> labels;
  std::vector<std::vector<int>> counts;  // one a column
  std::vector<int> totals;
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> figures;  // one a column, a text a row of kFigureRows
};

// The rows of the figures side by side.
constexpr const char* kFigureRows[] = {"Sum", "Average", "Median",
                                       "Standard deviation (population)"};

// The texts of the figures' rows for a summary.
std::vector<std::string> figureTexts(const ListSummary& summary) {
  if (!summary.figures) return {"0", "0", "-", "-"};
  return {std::isinf(summary.sum) ? "overflow" : shownNumber(summary.sum),
          shownNumber(summary.average), shownNumber(summary.figures->median),
          shownNumber(summary.figures->standardDeviation)};
}

SharedBands sharedBands(const std::vector<ReportedList>& lists, const Divides& divides) {
  SharedBands shared;
  std::vector<float> all;
  for (const ReportedList& list : lists)
    all.insert(all.end(), list.values.begin(), list.values.end());
  const std::vector<double> edges = histogramEdges(all);
  const auto thresholds = std::span<const float>(divides.thresholds).subspan(1, divides.count);
  const auto countsOf = [&](const std::vector<float>& values) {
    if (divides.count > 0) return summariseValues(values, divides).bandCounts;
    return binCounts(values, edges);
  };
  const std::size_t bands = divides.count > 0 ? thresholds.size() + 1
                            : edges.empty()   ? 0
                                              : edges.size() - 1;
  for (std::size_t k = 0; k < bands; ++k) {
    shared.labels.push_back(divides.count > 0 ? shownText(shownBandHeading(divides, k + 1), 60)
                                              : binLabel(edges, k));
  }
  for (const ReportedList& list : lists) {
    shared.names.push_back(list.name);
    shared.counts.push_back(countsOf(list.values));
    shared.totals.push_back(static_cast<int>(list.values.size()));
    shared.figures.push_back(figureTexts(list.summary));
  }
  shared.names.push_back("All files");
  shared.counts.push_back(countsOf(all));
  shared.totals.push_back(static_cast<int>(all.size()));
  // All files together are summed in double, so the row is right to its
  // last digit however many values there are.
  shared.figures.push_back(figureTexts(summariseTogether(all, divides)));
  return shared;
}

// A page of the comparison: the bands' shares and counts, and the figures,
// of columns first to first + count - 1, the columns sharing the page's width.
void drawComparisonPage(Canvas& canvas, const Paper& paper, const SharedBands& shared,
                        std::size_t first, std::size_t count) {
  canvas.text(kMargin, kMargin, "The bands side by side: the share of each file's values",
              kSectionFont, Align::Left, paper.width - 2 * kMargin);
  if (shared.labels.empty()) {
    canvas.text(kMargin, kMargin + 40, "None of the files holds a value.", Font{14});
    return;
  }
  const double figuresHeight = 30 + 17 * static_cast<double>(std::size(kFigureRows) + 1);
  const double bandsRoom = paper.height - kMargin * 2 - 80 - figuresHeight;
  const double row = std::min(26.0, bandsRoom / static_cast<double>(shared.labels.size()));
  // Each band's row holds two lines: the share and the count.
  const Font font{std::min(9.0, row * 0.4)};
  const Font countFont{font.size * 0.9};
  // The labels' column as wide as the bands' labels need (the figures'
  // labels below break into lines to fit it), so the files get the room.
  double labelWidth = canvas.textWidth("deviation", Font{9});
  for (const std::string& label : shared.labels)
    labelWidth = std::max(labelWidth, canvas.textWidth(label, font));
  labelWidth = std::min(labelWidth, (paper.width - 2 * kMargin) / 3);
  const double cellsLeft = kMargin + labelWidth + 10;
  const double cell =
      std::min(200.0, (paper.width - kMargin - cellsLeft) / static_cast<double>(count));
  double y = kMargin + 30;
  for (std::size_t c = 0; c < count; ++c) {
    const double x = cellsLeft + cell * static_cast<double>(c);
    canvas.textCutAtStart(x, y, shownText(shared.names[first + c], 200), Font{9, true}, cell - 6);
    canvas.text(x, y + 12,
                std::to_string(shared.totals[first + c]) +
                    (shared.totals[first + c] == 1 ? " value" : " values"),
                Font{8}, Align::Left, cell - 6, kFaintInk);
  }
  y += 32;
  // The label and the shares on one line, the counts on the line below.
  const double lines = canvas.lineHeight(font) + canvas.lineHeight(countFont);
  const double textDrop = std::max(0.0, (row - lines) / 2);
  for (std::size_t k = 0; k < shared.labels.size(); ++k) {
    const double top = y + row * static_cast<double>(k);
    if (k % 2 == 0)
      canvas.box(kMargin, top, paper.width - 2 * kMargin, row, Colour{0.95, 0.95, 0.96});
    canvas.text(kMargin, top + textDrop, shared.labels[k], font, Align::Left, labelWidth);
    for (std::size_t c = 0; c < count; ++c) {
      const int total = shared.totals[first + c];
      const int inBand = shared.counts[first + c][k];
      const double share = total > 0 ? static_cast<double>(inBand) / total : 0;
      const double x = cellsLeft + cell * static_cast<double>(c);
      // The share's text keeps a place of its own at the cell's right, clear of the bar.
      const double barRoom = cell - 10 - canvas.textWidth("100.0%", font);
      if (share > 0) canvas.box(x, top + row * 0.2, barRoom * share, row * 0.6, kHistogramBar);
      char text[16];
      std::snprintf(text, sizeof text, "%.1f%%", 100 * share);
      canvas.text(x + cell - 8, top + textDrop, text, font, Align::Right);
      canvas.text(x + cell - 8, top + textDrop + canvas.lineHeight(font),
                  std::to_string(inBand) + " of " + std::to_string(total), countFont, Align::Right,
                  0, kFaintInk);
    }
  }

  // The figures of each column under the bands.
  y += row * static_cast<double>(shared.labels.size()) + 20;
  canvas.text(kMargin, y, "The figures side by side", kSectionFont);
  y += kSectionGap + 4;
  const Font figureFont{9};
  const Font numberFont{9, false, true};
  for (std::size_t r = 0; r < std::size(kFigureRows); ++r) {
    for (std::size_t c = 0; c < count; ++c) {
      const double x = cellsLeft + cell * static_cast<double>(c);
      canvas.text(x + cell - 8, y, shared.figures[first + c][r], numberFont, Align::Right);
    }
    y += canvas.wrappedText(kMargin, y, kFigureRows[r], figureFont, labelWidth + 6, kFaintInk) + 5;
  }
}

}  // namespace

std::string fileTitle(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

ReportedList reportedList(std::string name, std::vector<float> values, const Divides& divides) {
  ReportedList list{std::move(name), std::move(values), {}, std::nullopt};
  list.summary = summariseValues(list.values, divides);
  return list;
}

std::vector<PageDrawing> reportPages(const std::vector<ReportedList>& lists,
                                     const ReportSetup& setup, const Paper& pagePaper) {
  std::vector<PageDrawing> pages;
  for (const ReportedList& list : lists) {
    pages.push_back(
        [&list, &setup, several = lists.size() > 1](Canvas& canvas, const Paper& paper) {
          drawSummaryPage(canvas, paper, list, setup, several);
        });
  }
  if (lists.size() > 1) {
    auto shared = std::make_shared<SharedBands>(sharedBands(lists, setup.divides));
    for (std::size_t first = 0; first < shared->names.size(); first += kFilesACompare) {
      const std::size_t count = std::min(kFilesACompare, shared->names.size() - first);
      pages.push_back([shared, first, count](Canvas& canvas, const Paper& paper) {
        drawComparisonPage(canvas, paper, *shared, first, count);
      });
    }
  }
  // The values of each list follow, as many pages as they take.
  const ValueGrid grid = valueGrid(pagePaper);
  const std::size_t perPage = grid.columns * grid.rows;
  for (const ReportedList& list : lists) {
    for (std::size_t first = 0; first < list.values.size(); first += perPage) {
      const std::size_t count = std::min(perPage, list.values.size() - first);
      pages.push_back([&list, first, count](Canvas& canvas, const Paper& paper) {
        drawValuesPage(canvas, paper, list, first, count);
      });
    }
  }
  // Every page carries its number, of those the output holds.
  if (setup.firstPageOnly) pages.resize(1);
  const int total = static_cast<int>(pages.size());
  for (int i = 0; i < total; ++i) {
    pages[static_cast<std::size_t>(i)] = [drawing = pages[static_cast<std::size_t>(i)], i, total](
                                             Canvas& canvas, const Paper& paper) {
      drawing(canvas, paper);
      drawFooter(canvas, paper, i + 1, total);
    };
  }
  return pages;
}

}  // namespace tallimor
