// Drawing the band chart.
#include "tool/band_chart.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "tool/terminal_text.h"
#include "tool/value_text.h"

namespace tallimor {
namespace {

constexpr char kBarMark = '#';
constexpr std::size_t kShareWidth = 6;  // "100.0%"
constexpr std::size_t kIndent = 2;
constexpr std::size_t kGap = 2;

// The text padded with blanks on the left or the right to a width in columns.
std::string padded(const std::string& text, std::size_t width, bool right) {
  return paddedToColumns(text, width, right);
}

}  // namespace

std::string bandLabel(std::span<const float> thresholds, std::size_t k) {
  const std::size_t n = thresholds.size();
  if (k == 1) return ">= " + bareNumberText(thresholds[0]);
  if (k == n + 1) return "< " + bareNumberText(thresholds[n - 1]);
  return ">= " + bareNumberText(thresholds[k - 1]) + ", < " + bareNumberText(thresholds[k - 2]);
}

std::string bandHeading(const Divides& divides, std::size_t k) {
  const std::string bounds =
      bandLabel(std::span<const float>(divides.thresholds).subspan(1, divides.count), k);
  return divides.grades.empty() ? bounds : divides.grades[k - 1] + " " + bounds;
}

std::string bandChart(std::span<const float> thresholds, std::span<const std::int16_t> counts,
                      int valueCount, int width, std::span<const std::string> grades) {
  std::vector<std::string> labels;
  std::size_t labelWidth = 0;
  for (std::size_t k = 1; k <= counts.size(); ++k) {
    labels.push_back(bandLabel(thresholds, k));
    labelWidth = std::max(labelWidth, labels.back().size());
  }
  // The names in a column of their own, as wide as the widest on the terminal.
  std::size_t gradeWidth = 0;
  for (const std::string& grade : grades) gradeWidth = std::max(gradeWidth, columnsOf(grade));
  const std::size_t gradeColumn = grades.empty() ? 0 : gradeWidth + kGap;
  const int largest = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
  const std::size_t countWidth = std::to_string(largest).size();

  // The bars get what is left of the width, keeping the last column free so
  // that a full line never makes the terminal wrap.
  const long fixed = static_cast<long>(kIndent + gradeColumn + labelWidth + kGap + kGap +
                                       countWidth + kGap + kShareWidth + 1);
  const int barWidth = static_cast<int>(std::max<long>(kNarrowestBar, width - fixed));

  std::string chart;
  for (std::size_t k = 0; k < counts.size(); ++k) {
    const int count = counts[k];
    int marks = 0;
    if (largest > 0) {
      // Rounded to the nearest mark.
      marks = static_cast<int>((std::int64_t{2} * count * barWidth + largest) /
                               (std::int64_t{2} * largest));
      if (count > 0 && marks == 0) marks = 1;
    }
    std::string share = "-";
    if (valueCount > 0) {
      char text[16];
      std::snprintf(text, sizeof text, "%.1f%%", 100.0 * count / valueCount);
      share = text;
    }
    const std::string grade = grades.empty()
                                  ? std::string()
                                  : padded(grades[k], gradeWidth, false) + std::string(kGap, ' ');
    chart += std::string(kIndent, ' ') + grade + padded(labels[k], labelWidth, false) +
             std::string(kGap, ' ') +
             padded(std::string(static_cast<std::size_t>(marks), kBarMark),
                    static_cast<std::size_t>(barWidth), false) +
             std::string(kGap, ' ') + padded(std::to_string(count), countWidth, true) +
             std::string(kGap, ' ') + padded(share, kShareWidth, true) + "\n";
  }
  return chart;
}

}  // namespace tallimor
