// The failure code an action throws, or 0 when it throws none.
#pragma once

#include "console/failure.h"

namespace tallimor::testing {

template <typename Action>
int failureOf(Action action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.code;
  }
  return 0;
}

}  // namespace tallimor::testing
