// A diagnostic log of one test's own: the state directory points into a
// fresh temporary directory for as long as the object lives, and text()
// reads what the program has logged so far.
#pragma once

#include <string>

#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace tallimor::testing {

class OwnDiagnosticLog {
 public:
  OwnDiagnosticLog() : stateHome_("XDG_STATE_HOME", state_.path().c_str()) {}

  // The log's whole text; "" while nothing was logged.
  std::string text() const {
    const Bytes bytes = fileBytes(state_.file("tallimor/log"));
    return {bytes.begin(), bytes.end()};
  }

 private:
  TempDir state_;
  ScopedVariable stateHome_;
};

}  // namespace tallimor::testing
