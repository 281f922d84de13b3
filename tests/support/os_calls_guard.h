// Puts the system-call table back as it was when a test that replaced some
// of its entries ends.
#pragma once

#include "system/os_calls.h"

namespace tallimor::testing {

class OsCallsGuard {
 public:
  OsCallsGuard() : saved_(osCalls()) {}
  ~OsCallsGuard() { osCalls() = saved_; }
  OsCallsGuard(const OsCallsGuard&) = delete;
  OsCallsGuard& operator=(const OsCallsGuard&) = delete;

 private:
  OsCalls saved_;
};

}  // namespace tallimor::testing
