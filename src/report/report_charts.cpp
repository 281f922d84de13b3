// The charts of a summary page: the bands as horizontal bars, a histogram
// when there are no bands, and every value as a mark on one axis.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "report/page_parts.h"
#include "report/shown_text.h"
#include "tool/band_chart.h"

namespace tallimor {
namespace {

constexpr double kLargestRow = 22;
constexpr double kStripHeight = 34;

// "count (share%)" of a band or a bin.
std::string countText(int count, int total) {
  char share[32];
  std::snprintf(share, sizeof share, " (%.1f%%)", total > 0 ? 100.0 * count / total : 0.0);
  return std::to_string(count) + share;
}

// The legend of the value strip at the right of its heading: what a mark
// and what a threshold's line are, with the thresholds' values.
void drawStripLegend(Canvas& canvas, const Paper& paper, const Divides& divides, double y) {
  const Font font{8};
  std::string thresholds = divides.count == 1 ? "threshold " : "thresholds ";
  for (int k = 1; k <= divides.count; ++k) {
    thresholds +=
        (k > 1 ? ", " : "") + shownNumber(divides.thresholds[static_cast<std::size_t>(k)]);
  }
  const double textTop = y + (canvas.lineHeight(kSectionFont) - canvas.lineHeight(font)) / 2;
  const double lineTop = textTop + 1;
  const double lineBottom = textTop + canvas.lineHeight(font) - 1;
  double x = paper.width - kMargin;
  // Right to left: the thresholds, then the value.
  const double headingEnd =
      kMargin + canvas.textWidth("Every value on its axis", kSectionFont) + 16;
  const double room = x - headingEnd - 60;
  x -= std::min(canvas.textWidth(thresholds, font), room);
  canvas.text(x, textTop, thresholds, font, Align::Left, room, kFaintInk);
  x -= 6;
  canvas.line(x, lineTop, x, lineBottom, kThresholdMark, 1);
  x -= 16 + canvas.textWidth("value", font);
  canvas.text(x, textTop, "value", font, Align::Left, 0, kFaintInk);
  x -= 5;
  canvas.box(x - 1, lineTop, 1.5, lineBottom - lineTop, kValueMark);
}

}  // namespace

double drawBandChart(Canvas& canvas, const Paper& paper, const ReportedList& list,
                     const Divides& divides, double y, double height) {
  const auto thresholds = std::span<const float>(divides.thresholds).subspan(1, divides.count);
  const std::vector<int>& counts = list.summary.bandCounts;
  canvas.text(kMargin, y, "Bands", kSectionFont);
  y += kSectionGap;

  const double row = std::min(kLargestRow, height / static_cast<double>(counts.size()));
  const Font font{std::min(10.0, row * 0.62)};
  // The bands' names, when they have them, in a column of their own before the bounds.
  const Font gradeFont{font.size, true};
  double gradeWidth = 0;
  for (const std::string& grade : divides.grades) {
    gradeWidth = std::max(gradeWidth, canvas.textWidth(shownText(grade, 40), gradeFont) + 10);
  }
  double labelWidth = 0;
  double countWidth = 0;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    labelWidth = std::max(labelWidth, canvas.textWidth(bandLabel(thresholds, k + 1), font));
    countWidth =
        std::max(countWidth, canvas.textWidth(countText(counts[k], list.summary.count), font));
  }
  const double barStart = kMargin + gradeWidth + labelWidth + 10;
  const double barRoom = paper.width - kMargin - barStart - countWidth - 8;
  const int largest = *std::max_element(counts.begin(), counts.end());
  const double textDrop = (row - canvas.lineHeight(font)) / 2;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const double top = y + row * static_cast<double>(k);
    if (!divides.grades.empty()) {
      canvas.text(kMargin, top + textDrop, shownText(divides.grades[k], 40), gradeFont);
    }
    canvas.text(kMargin + gradeWidth, top + textDrop, bandLabel(thresholds, k + 1), font);
    const double length = largest > 0 ? barRoom * counts[k] / largest : 0;
    if (length > 0) canvas.box(barStart, top + row * 0.15, length, row * 0.7, kBandBar);
    canvas.text(barStart + length + 6, top + textDrop, countText(counts[k], list.summary.count),
                font, Align::Left, 0, kFaintInk);
  }
  canvas.line(barStart, y, barStart, y + row * static_cast<double>(counts.size()), kRule);
  return y + row * static_cast<double>(counts.size()) + 16;
}

double drawHistogram(Canvas& canvas, const Paper& paper, const ReportedList& list, double y,
                     double height) {
  const std::vector<double> edges = histogramEdges(list.values);
  const std::vector<int> counts = binCounts(list.values, edges);
  const std::size_t bins = counts.size();
  canvas.text(kMargin, y,
              "Histogram (" + std::to_string(bins) + (bins == 1 ? " bin)" : " equal-width bins)"),
              kSectionFont);
  y += kSectionGap;
  if (bins == 0) return y;

  const Font font{8};
  const double labelRoom = canvas.lineHeight(font);
  const double barsTop = y + labelRoom + 2;  // room for the counts above the bars
  const double base = y + height - labelRoom - 4;
  // One bin alone is drawn as a column, not as a wall across the page,
  // where its value lies on the value axis under it.
  const double width = bins == 1 ? 80 : (paper.width - 2 * kMargin) / static_cast<double>(bins);
  double left = kMargin;
  if (bins == 1) {
    const std::optional<ValueAxis> axis = valueAxis(list.values);
    const double middle =
        axis ? axis->at(edges[0], kMargin, paper.width - 2 * kMargin) : paper.width / 2;
    left = middle - width / 2;
  }
  const int largest = *std::max_element(counts.begin(), counts.end());
  for (std::size_t k = 0; k < bins; ++k) {
    const double x = left + width * static_cast<double>(k);
    const double barHeight = largest > 0 ? (base - barsTop) * counts[k] / largest : 0;
    if (barHeight > 0) canvas.box(x + 1, base - barHeight, width - 2, barHeight, kHistogramBar);
    const std::string count = std::to_string(counts[k]);
    if (canvas.textWidth(count, font) < width) {
      canvas.text(x + width / 2, base - barHeight - labelRoom - 1, count, font, Align::Centre);
    }
  }
  canvas.line(kMargin, base, paper.width - kMargin, base, kFaintInk);

  // The edges under the bars: as many as fit without touching.
  double widest = 0;
  for (double edge : edges) widest = std::max(widest, canvas.textWidth(shownNumber(edge), font));
  const auto every = static_cast<std::size_t>(std::ceil((widest + 8) / width));
  for (std::size_t k = 0; k < edges.size(); k += every) {
    if (edges.size() == 2 && edges[0] == edges[1] && k > 0) break;
    const double x = bins == 1 && edges[0] == edges[1] ? left + width / 2
                                                       : left + width * static_cast<double>(k);
    const Align align = k == 0 && bins > 1                  ? Align::Left
                        : k + 1 == edges.size() && bins > 1 ? Align::Right
                                                            : Align::Centre;
    canvas.line(x, base, x, base + 3, kFaintInk);
    canvas.text(x, base + 4, shownNumber(edges[k]), font, align, 0, kFaintInk);
  }
  return y + height + 8;
}

double drawValueStrip(Canvas& canvas, const Paper& paper, const ReportedList& list,
                      const Divides& divides, double y) {
  canvas.text(kMargin, y, "Every value on its axis", kSectionFont);
  const std::optional<ValueAxis> axis = valueAxis(list.values);
  if (divides.count > 0) drawStripLegend(canvas, paper, divides, y);
  y += kSectionGap;
  if (!axis) return y;
  const double low = axis->low;
  const double high = axis->high;
  const double step = axis->step;
  const double left = kMargin;
  const double width = paper.width - 2 * kMargin;
  const auto at = [&](double v) { return axis->at(v, left, width); };

  // Thresholds behind the marks, so a mark on one still shows.
  for (int k = 1; k <= divides.count; ++k) {
    const double t = divides.thresholds[static_cast<std::size_t>(k)];
    if (t >= low && t <= high)
      canvas.line(at(t), y - 3, at(t), y + kStripHeight + 3, kThresholdMark, 1);
  }
  // The marks are gathered into columns half a point wide, each as dark
  // as that many translucent marks on top of one another would be, so
  // where values crowd the strip darkens.
  constexpr double kColumn = 0.5;
  std::vector<int> columns(static_cast<std::size_t>(width / kColumn) + 1, 0);
  for (float v : list.values) {
    if (std::isfinite(v)) ++columns[static_cast<std::size_t>((at(v) - left) / kColumn)];
  }
  const double alpha =
      std::clamp(3 / std::sqrt(static_cast<double>(list.values.size())), 0.08, kValueMark.alpha);
  for (std::size_t c = 0; c < columns.size(); ++c) {
    if (columns[c] == 0) continue;
    Colour mark = kValueMark;
    mark.alpha = 1 - std::pow(1 - alpha, columns[c]);
    canvas.box(left + kColumn * static_cast<double>(c) - 0.3, y, kColumn + 0.6, kStripHeight, mark);
  }

  const double base = y + kStripHeight + 2;
  canvas.line(left, base, left + width, base, kFaintInk);
  const Font font{8};
  double widest = 0;
  for (double v = low; v <= high + step / 2; v += step) {
    widest = std::max(widest, canvas.textWidth(shownNumber(v), font));
  }
  const double stepWidth = width * step / (high - low);
  const auto every = static_cast<int>(std::ceil((widest + 8) / stepWidth));
  int index = 0;
  for (double v = low; v <= high + step / 2; v += step, ++index) {
    if (index % every != 0) continue;
    const double x = at(v);
    canvas.line(x, base, x, base + 3, kFaintInk);
    canvas.text(x, base + 4, shownNumber(std::fabs(v) < step / 1e6 ? 0 : v), font, Align::Centre, 0,
                kFaintInk);
  }
  return base + 4 + canvas.lineHeight(font) + 12;
}

}  // namespace tallimor
