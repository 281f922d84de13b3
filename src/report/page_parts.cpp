// The heading, the figures, the footer and the bins the charts share.
#include "report/page_parts.h"

#include <algorithm>
#include <cmath>

#include "report/shown_text.h"
#include "tool/band_chart.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr std::size_t kLongestTitle = 200;  // characters; the width cuts it sooner
constexpr std::size_t kLongestName = 400;
constexpr int kMostBins = 20;
constexpr Font kLabelFont{10};
constexpr Font kFigureFont{10, false, true};

// One label and its figure, the figure in the column at x + labelWidth.
void figureLine(Canvas& canvas, double x, double y, double labelWidth, const std::string& label,
                const std::string& figure) {
  canvas.text(x, y, label, kLabelFont, Align::Left, labelWidth - 6, kFaintInk);
  canvas.text(x + labelWidth, y, figure, kFigureFont);
}

}  // namespace

std::string withLeadingZero(std::string text) {
  for (std::size_t point = text.find('.'); point != std::string::npos;
       point = text.find('.', point + 1)) {
    const bool bare = point == 0 || text[point - 1] == ' ' || text[point - 1] == '-';
    if (bare && point + 1 < text.size() && text[point + 1] >= '0' && text[point + 1] <= '9') {
      text.insert(point++, "0");
    }
  }
  return text;
}

std::string shownBandHeading(const Divides& divides, std::size_t k) {
  const auto thresholds = std::span<const float>(divides.thresholds).subspan(1, divides.count);
  // The bounds end the heading, behind the band's name.
  const std::string bounds = withLeadingZero(bandLabel(thresholds, k));
  return divides.grades.empty() ? bounds : divides.grades[k - 1] + " " + bounds;
}

std::string shownNumber(double value) {
  return withLeadingZero(bareNumberText(static_cast<float>(value)));
}

std::optional<ValueAxis> valueAxis(std::span<const float> values) {
  const std::vector<double> edges = histogramEdges(values);
  if (edges.empty()) return std::nullopt;
  double low = edges.front();
  double high = edges.back();
  const bool oneValue = low == high;
  if (oneValue) {
    const double room = low == 0 ? 1 : std::fabs(low) / 10;
    low -= room;
    high += room;
  }
  // A step of 1, 2 or 5 times a power of ten giving five to eight steps.
  const double rough = (high - low) / 8;
  const double power = std::pow(10, std::floor(std::log10(rough)));
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 5.0}) {
    if (rough <= factor * power) {
      step = factor * power;
      break;
    }
  }
  // The histogram's bins lie on the axis as they are, its ends the bins'.
  if (!oneValue) return ValueAxis{low, high, step};
  return ValueAxis{std::floor(low / step) * step, std::ceil(high / step) * step, step};
}

std::vector<double> histogramEdges(std::span<const float> values) {
  double low = INFINITY;
  double high = -INFINITY;
  std::size_t count = 0;
  for (float v : values) {
    if (!std::isfinite(v)) continue;
    low = std::min<double>(low, v);
    high = std::max<double>(high, v);
    ++count;
  }
  if (count == 0) return {};
  if (low == high) return {low, high};
  // Sturges' rule for about how many bins show the shape; their width is
  // then rounded to 1, 2, 2.5 or 5 times a power of ten, so the edges are
  // numbers a reader would choose.
  const int rough = std::clamp(
      static_cast<int>(std::ceil(std::log2(static_cast<double>(count)))) + 1, 1, kMostBins);
  const double wanted = (high - low) / rough;
  const double power = std::pow(10, std::floor(std::log10(wanted)));
  double step = 10 * power;
  for (double factor : {1.0, 2.0, 2.5, 5.0}) {
    if (wanted <= factor * power) {
      step = factor * power;
      break;
    }
  }
  const double first = std::floor(low / step) * step;
  const int bins = std::max(1, static_cast<int>(std::ceil((high - first) / step)));
  std::vector<double> edges;
  for (int k = 0; k <= bins; ++k) edges.push_back(first + step * k);
  // The largest value lies in the last bin, which holds its upper edge.
  if (edges.back() < high) edges.back() = high;
  return edges;
}

std::vector<int> binCounts(std::span<const float> values, std::span<const double> edges) {
  if (edges.size() < 2) return {};
  const std::size_t bins = edges.size() - 1;
  std::vector<int> counts(bins, 0);
  for (float v : values) {
    if (!std::isfinite(v) || v < edges.front() || v > edges.back()) continue;
    // The bin whose lower edge is the last one at or below the value.
    const auto above = std::upper_bound(edges.begin(), edges.end() - 1, static_cast<double>(v));
    const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(above - edges.begin() - 1, 0));
    ++counts[std::min(k, bins - 1)];
  }
  return counts;
}

std::string binLabel(std::span<const double> edges, std::size_t k) {
  if (edges.front() == edges.back()) return "= " + shownNumber(edges.front());
  const bool last = k + 2 == edges.size();
  return ">= " + shownNumber(edges[k]) + (last ? ", <= " : ", < ") + shownNumber(edges[k + 1]);
}

double drawHeading(Canvas& canvas, const Paper& paper, const ReportSetup& setup,
                   const std::string& fileName, bool oneOfSeveral) {
  const double width = paper.width - 2 * kMargin;
  double y = kMargin;
  // A page of one of several files is that file's: the report's title
  // stands small above the file's own.
  if (oneOfSeveral) {
    y += canvas.text(kMargin, y, shownText(setup.title, kLongestTitle), Font{10}, Align::Left,
                     width, kFaintInk) +
         2;
  }
  const std::string title = oneOfSeveral ? fileTitle(fileName) : setup.title;
  y +=
      canvas.text(kMargin, y, shownText(title, kLongestTitle), Font{20, true}, Align::Left, width) +
      4;
  y += canvas.text(kMargin, y, shownText(fileName, kLongestName) + "   \xC2\xB7   " + setup.date,
                   Font{10}, Align::Left, width, kFaintInk) +
       8;
  canvas.line(kMargin, y, paper.width - kMargin, y, kRule, 0.8);
  return y + 14;
}

// The width of a figures' column's labels: the width wanted, less where
// the column's widest figure would not fit beside it.
double labelColumn(Canvas& canvas, const std::string (&rows)[5][2], double wanted, double column) {
  double figure = 0;
  for (const auto& row : rows) figure = std::max(figure, canvas.textWidth(row[1], kFigureFont) + 8);
  return std::min(wanted, column - figure);
}

// The width the longest label of the rows takes, with a gap after it.
double longestLabel(Canvas& canvas, const std::string (&rows)[5][2]) {
  double label = 0;
  for (const auto& row : rows) label = std::max(label, canvas.textWidth(row[0], kLabelFont) + 12);
  return label;
}

double drawFigures(Canvas& canvas, const Paper& paper, const ListSummary& summary, double y) {
  const double column = (paper.width - 2 * kMargin) / 2;
  const double row = canvas.lineHeight(kLabelFont) + 3;
  const std::string left[5][2] = {
      {"Values", std::to_string(summary.count)},
      {"Sum", shownNumber(summary.sum)},
      {"Average", shownNumber(summary.average)},
      {"At or above the average", std::to_string(summary.aboveCount)},
      {"Below the average", std::to_string(summary.belowCount)},
  };
  const double leftLabels = labelColumn(canvas, left, 150, column);
  for (std::size_t i = 0; i < std::size(left); ++i) {
    figureLine(canvas, kMargin, y + row * static_cast<double>(i), leftLabels, left[i][0],
               left[i][1]);
  }
  if (summary.figures) {
    const ListFigures& f = *summary.figures;
    const std::string right[5][2] = {
        {"Minimum", shownNumber(f.minimum)},
        {"Maximum", shownNumber(f.maximum)},
        {"Median", shownNumber(f.median)},
        {"Standard deviation (population)", shownNumber(f.standardDeviation)},
        {"Standard deviation (sample)",
         f.sampleStandardDeviation ? shownNumber(*f.sampleStandardDeviation) : "-"},
    };
    const double rightLabels = labelColumn(canvas, right, longestLabel(canvas, right), column);
    for (std::size_t i = 0; i < std::size(right); ++i) {
      figureLine(canvas, kMargin + column, y + row * static_cast<double>(i), rightLabels,
                 right[i][0], right[i][1]);
    }
  }
  return y + row * static_cast<double>(std::size(left)) + 16;
}

double drawStaleResult(Canvas& canvas, const Paper& paper, const StoredFigures& stored, double y) {
  const std::string note =
      "The result stored in the file does not describe these values: it says "
      "sum " +
      shownNumber(stored.sum) + ", average " + shownNumber(stored.average) + ", " +
      std::to_string(stored.aboveCount) + " at or above and " + std::to_string(stored.belowCount) +
      " below it. The figures above are the values' own.";
  const double width = paper.width - 2 * kMargin;
  canvas.box(kMargin - 4, y - 3, 3, canvas.lineHeight(kLabelFont) * 2 + 2, kThresholdMark);
  return y + canvas.wrappedText(kMargin + 4, y - 2, note, kLabelFont, width - 4) + 10;
}

void drawFooter(Canvas& canvas, const Paper& paper, int page, int pages) {
  canvas.text(paper.width / 2, paper.height - kMargin + 16,
              "Page " + std::to_string(page) + " of " + std::to_string(pages), Font{8},
              Align::Centre, 0, kFaintInk);
}

}  // namespace tallimor
