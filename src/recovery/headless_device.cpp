// The device without a terminal.
#include "recovery/headless_device.h"

#include "console/failure.h"

namespace tallimor {

std::optional<int> HeadlessDevice::waitKey(int timeoutMs, bool) {
  // A negative timeout means waiting without limit, which no key could end; other waits only
  // advance clockMs_, without sleeping.
  if (timeoutMs < 0) throw InputExhausted{};
  clockMs_ += timeoutMs;
  return std::nullopt;
}

std::tm HeadlessDevice::localTime() {
  // shownTime_, when set, replaces the system clock.
  const std::time_t now = shownTime_ ? static_cast<std::time_t>(*shownTime_) : std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace tallimor
