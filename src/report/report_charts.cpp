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

// The legend's thresholds: "thresholds 90, 80, 60".
std::string thresholdsText(const Divides& divides) {
  std::string thresholds = divides.count == 1 ? "threshold " : "thresholds ";
  for (int k = 1; k <= divides.count; ++k) {
    thresholds +=
        (k > 1 ? ", " : "") + shownNumber(divides.thresholds[static_cast<std::size_t>(k)]);
  }
  return thresholds;
}

constexpr Font kLegendFont{8};
constexpr const char* kStripHeading = "Every value on its axis";

// Where the legend's thresholds stand: from left to the right margin, on
// one line beside the heading or, when they are too many for it, wrapped
// in as many lines as they take there; top is the first line's.
struct LegendPlace {
  double left = 0;
  double width = 0;
  double top = 0;
  double height = 0;
  bool wraps = false;
};

LegendPlace legendPlace(Canvas& canvas, const Paper& paper, const std::string& thresholds,
                        double y) {
  const double right = paper.width - kMargin;
  // The keys of a value and a threshold need 60 points before the thresholds.
  const double room = right - (kMargin + canvas.textWidth(kStripHeading, kSectionFont) + 16) - 60;
  LegendPlace place;
  const double wide = canvas.textWidth(thresholds, kLegendFont);
  place.wraps = wide > room;
  place.width = std::min(wide, room);
  place.left = right - place.width;
  place.top = y + (canvas.lineHeight(kSectionFont) - canvas.lineHeight(kLegendFont)) / 2;
  place.height = place.wraps ? canvas.wrappedHeight(thresholds, kLegendFont, place.width)
                             : canvas.lineHeight(kLegendFont);
  return place;
}

// The height the strip's heading takes, with its legend.
double stripHeadingHeight(Canvas& canvas, const Paper& paper, const Divides& divides) {
  if (divides.count == 0) return kSectionGap;
  const LegendPlace place = legendPlace(canvas, paper, thresholdsText(divides), 0);
  return std::max(kSectionGap, place.top + place.height + 6);
}

// The legend of the value strip at the right of its heading: what a mark
// and what a threshold's line are, with the thresholds' values.
void drawStripLegend(Canvas& canvas, const Paper& paper, const Divides& divides, double y) {
  const std::string thresholds = thresholdsText(divides);
  const LegendPlace place = legendPlace(canvas, paper, thresholds, y);
  if (place.wraps) {
    canvas.wrappedText(place.left, place.top, thresholds, kLegendFont, place.width, kFaintInk);
  } else {
    canvas.text(place.left, place.top, thresholds, kLegendFont, Align::Left, 0, kFaintInk);
  }
  // Right to left before the thresholds: a threshold's line, then the value.
  const double lineTop = place.top + 1;
  const double lineBottom = place.top + canvas.lineHeight(kLegendFont) - 1;
  double x = place.left - 6;
  canvas.line(x, lineTop, x, lineBottom, kThresholdMark, 1);
  x -= 16 + canvas.textWidth("value", kLegendFont);
  canvas.text(x, place.top, "value", kLegendFont, Align::Left, 0, kFaintInk);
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
    labelWidth =
        std::max(labelWidth, canvas.textWidth(withLeadingZero(bandLabel(thresholds, k + 1)), font));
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
    canvas.text(kMargin + gradeWidth, top + textDrop, withLeadingZero(bandLabel(thresholds, k + 1)),
                font);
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
  // The bins stand on the value axis of the strip, so a bar is over the
  // marks of its values; one bin of a single value is drawn as a column,
  // not as a wall across the page.
  const ValueAxis axis = *valueAxis(list.values);
  const double axisWidth = paper.width - 2 * kMargin;
  const bool oneValue = edges.front() == edges.back();
  const double column = 80;
  const auto edgeAt = [&](std::size_t k) {
    return oneValue ? axis.at(edges[0], kMargin, axisWidth) + (k == 0 ? -column / 2 : column / 2)
                    : axis.at(edges[k], kMargin, axisWidth);
  };
  const int largest = *std::max_element(counts.begin(), counts.end());
  double narrowest = INFINITY;
  for (std::size_t k = 0; k < bins; ++k) {
    const double x = edgeAt(k);
    const double width = edgeAt(k + 1) - x;
    narrowest = std::min(narrowest, width);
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
  const auto every = static_cast<std::size_t>(std::ceil((widest + 8) / narrowest));
  for (std::size_t k = 0; k < edges.size(); k += every) {
    if (oneValue && k > 0) break;
    const double x = oneValue ? axis.at(edges[0], kMargin, axisWidth) : edgeAt(k);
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
  canvas.text(kMargin, y, kStripHeading, kSectionFont);
  const std::optional<ValueAxis> axis = valueAxis(list.values);
  if (divides.count > 0) drawStripLegend(canvas, paper, divides, y);
  y += stripHeadingHeight(canvas, paper, divides);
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
  for (double v = low; v <= high + step; v += step) {
    widest = std::max(widest, canvas.textWidth(shownNumber(v), font));
  }
  const double stepWidth = width * step / (high - low);
  const auto every = static_cast<int>(std::ceil((widest + 8) / stepWidth));
  int index = 0;
  // The marks at the round steps within the axis, whose ends are the
  // histogram's edges and need not be round.
  const double first = std::ceil(low / step - 1e-9) * step;
  for (double v = first; v <= high + step * 1e-9; v += step, ++index) {
    if (index % every != 0) continue;
    const double x = at(v);
    canvas.line(x, base, x, base + 3, kFaintInk);
    canvas.text(x, base + 4, shownNumber(std::fabs(v) < step / 1e6 ? 0 : v), font, Align::Centre, 0,
                kFaintInk);
  }
  return base + 4 + canvas.lineHeight(font) + 12;
}

double valueStripHeight(Canvas& canvas, const Paper& paper, const Divides& divides) {
  return stripHeadingHeight(canvas, paper, divides) + kStripHeight + 2 + 4 +
         canvas.lineHeight(Font{8}) + 12;
}

}  // namespace tallimor
