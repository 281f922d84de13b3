// The parts the report's pages are made of, each drawn into a box of the
// page: the heading, the figures, the charts, the footer.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/paper.h"
#include "report/report_pages.h"

namespace tallimor {

inline constexpr double kMargin = 48;
inline constexpr Font kSectionFont{12, true};
inline constexpr double kSectionGap = 20;  // from a section heading to what it heads

// A text of numbers with a 0 before each point that has a digit after it
// and none before (" .03", "-.83", ">= .5, < 1" as " 0.03", "-0.83",
// ">= 0.5, < 1"), as people and export write them.
std::string withLeadingZero(std::string text);

// The heading of band k of the divides (its name, when the bands have
// names, and its bounds), the bounds' numbers with a digit before their point.
std::string shownBandHeading(const Divides& divides, std::size_t k);

// A value in the number form without the blank a positive value keeps, and
// with a 0 before its point.
std::string shownNumber(double value);

// The equal-width bins a histogram of the values uses: their lower edges
// and, one past them, the upper edge of the last; about as many bins as
// Sturges gives (at most 20) of a round width, and one bin
// when all values are equal. Values that are not finite are left out.
std::vector<double> histogramEdges(std::span<const float> values);

// How many of the values fall in each bin of the edges, the last bin
// holding its upper edge.
std::vector<int> binCounts(std::span<const float> values, std::span<const double> edges);

// The label of bin k of the edges, as the band labels are written.
std::string binLabel(std::span<const double> edges, std::size_t k);

// The axis the values of a summary page are drawn on, its histogram and its
// strip alike: from the histogram's first edge to its last, with marks in
// round steps; around the value when all values are one.
struct ValueAxis {
  double low = 0;
  double high = 0;
  double step = 0;
  // The x of a value on an axis drawn from left, width long.
  double at(double value, double left, double width) const {
    return left + width * (value - low) / (high - low);
  }
};

// The axis of the values; none when none of them is finite.
std::optional<ValueAxis> valueAxis(std::span<const float> values);

// The report's title, the file's name and the date, and a rule under them;
// on the page of one of several files the file's own title under the
// report's; returns the y below.
double drawHeading(Canvas& canvas, const Paper& paper, const ReportSetup& setup,
                   const std::string& fileName, bool oneOfSeveral);

// The sum's figures in two columns from y; returns the y below.
double drawFigures(Canvas& canvas, const Paper& paper, const ListSummary& summary, double y);

// The note that the file's stored result, whose figures it gives, is not
// that of its values, from y; returns the y below.
double drawStaleResult(Canvas& canvas, const Paper& paper, const StoredFigures& stored, double y);

// The band chart of the list from y, in at most height; returns the y below.
double drawBandChart(Canvas& canvas, const Paper& paper, const ReportedList& list,
                     const Divides& divides, double y, double height);

// A histogram of equal-width bins from y, height high; one bin alone stands
// where its value lies on the value axis below. Returns the y below.
double drawHistogram(Canvas& canvas, const Paper& paper, const ReportedList& list, double y,
                     double height);

// Every value as a mark on the value axis, the thresholds marked across it
// and named in a legend beside the heading (wrapped there when they are
// many); returns the y below.
double drawValueStrip(Canvas& canvas, const Paper& paper, const ReportedList& list,
                      const Divides& divides, double y);

// The height drawValueStrip takes under the divides.
double valueStripHeight(Canvas& canvas, const Paper& paper, const Divides& divides);

// "Page n of m" at the foot of the page.
void drawFooter(Canvas& canvas, const Paper& paper, int page, int pages);

}  // namespace tallimor
