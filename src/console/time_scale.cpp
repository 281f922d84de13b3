// Only the tests set the variable: a user never needs it, and a value that
// is not a plain factor in (0, 1] leaves every timing as it is.
#include "console/time_scale.h"

#include <cstdlib>

namespace tallimor {

double timeScaleFrom(const char* setting) {
  if (setting == nullptr || *setting == '\0') return 1;
  char* end = nullptr;
  const double factor = std::strtod(setting, &end);
  if (*end != '\0' || !(factor > 0 && factor <= 1)) return 1;
  return factor;
}

}  // namespace tallimor
