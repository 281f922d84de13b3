// A typed line must hold exactly one item; whatever is left after it, other
// than blanks, makes the console ask again. Numbers are read by the same
// syntax as everywhere in the program, so a line and its stored text agree.
#include "console/typed_item.h"

#include <cmath>
#include <cstddef>
#include <limits>

#include "console/number_form.h"

namespace tallimor {
namespace {

// Tells whether only blanks remain from the position on.
bool onlyBlanksFrom(std::string_view line, std::size_t position) {
  for (; position < line.size(); ++position) {
    if (!isNumberBlank(line[position])) return false;
  }
  return true;
}

// Reads the one number of the line; Ok carries its double value.
ItemResult<double> numberItem(std::string_view line) {
  if (onlyBlanksFrom(line, 0)) return {ItemVerdict::Ok, 0.0};
  NumberScan scan = scanNumber(line);
  if (!scan.hasDigits || !onlyBlanksFrom(line, scan.end)) return {ItemVerdict::Redo, 0.0};
  return {ItemVerdict::Ok, scan.value};
}

// Rounds to the nearest integer, halves to the even one, whatever rounding
// mode the floating-point unit is in.
double nearestEven(double value) {
  double below = std::floor(value);
  double part = value - below;  // exact: both lie within one unit
  if (part > 0.5) return below + 1;
  if (part < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

// Reads the one number of the line as an integer of type T.
template <class T>
ItemResult<T> wholeItem(std::string_view line) {
  ItemResult<double> number = numberItem(line);
  if (number.verdict != ItemVerdict::Ok) return {number.verdict, 0};
  double rounded = nearestEven(number.value);
  // NaN never comes from the syntax; infinities fail both comparisons.
  if (!(rounded >= static_cast<double>(std::numeric_limits<T>::min()) &&
        rounded <= static_cast<double>(std::numeric_limits<T>::max()))) {
    return {ItemVerdict::Overflow, 0};
  }
  return {ItemVerdict::Ok, static_cast<T>(rounded)};
}

}  // namespace

ItemResult<std::string> textItem(std::string_view line) {
  std::size_t start = 0;
  while (start < line.size() && isNumberBlank(line[start])) ++start;
  if (start < line.size() && line[start] == '"') {
    std::size_t close = line.find('"', start + 1);
    if (close == std::string_view::npos)
      return {ItemVerdict::Ok, std::string(line.substr(start + 1))};
    if (!onlyBlanksFrom(line, close + 1)) return {ItemVerdict::Redo, {}};
    return {ItemVerdict::Ok, std::string(line.substr(start + 1, close - start - 1))};
  }
  std::size_t comma = line.find(',', start);
  if (comma != std::string_view::npos) return {ItemVerdict::Redo, {}};
  std::size_t end = line.size();
  while (end > start && isNumberBlank(line[end - 1])) --end;
  return {ItemVerdict::Ok, std::string(line.substr(start, end - start))};
}

ItemResult<float> singleItem(std::string_view line) {
  ItemResult<double> number = numberItem(line);
  if (number.verdict != ItemVerdict::Ok) return {number.verdict, 0.0f};
  if (!fitsSingle(number.value)) return {ItemVerdict::Overflow, 0.0f};
  return {ItemVerdict::Ok, static_cast<float>(number.value)};
}

ItemResult<std::int16_t> integerItem(std::string_view line) {
  return wholeItem<std::int16_t>(line);
}

ItemResult<std::int32_t> longItem(std::string_view line) { return wholeItem<std::int32_t>(line); }

}  // namespace tallimor
