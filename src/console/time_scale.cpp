// Only the tests set the variable: a user never needs it, and a value that
// is not a plain factor in (0, 1] leaves every timing as it is. The factor
// is written with a point whatever the user's locale, which the program has
// taken by then.
#include "console/time_scale.h"

#include <cstring>

#include "system/decimal_reading.h"

namespace tallimor {

double timeScaleFrom(const char* setting) {
  if (setting == nullptr) return 1;
  const char* const end = setting + std::strlen(setting);
  double factor = 0;
  const std::from_chars_result read = readDecimal(setting, end, factor);
  if (read.ec != std::errc{} || read.ptr != end || !(factor > 0 && factor <= 1)) return 1;
  return factor;
}

}  // namespace tallimor
