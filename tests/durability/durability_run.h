// The two trials every file operation of the program is put through on the
// simulated disk: each of its calls failed in turn, and the power cut at
// each of its changes to the disk.
//
// A scenario is a struct built afresh for every run: its constructor makes
// the disk and the program's state as the operation finds them, act() runs
// the operation, and its checks say what the user must find afterwards.
// Runs of one scenario make the same calls in the same order, so call
// number k of one run is call number k of every other.
#pragma once

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "support/simulated_disk.h"

namespace tallimor::testing {

// The directory the program starts in, on the simulated disk.
inline constexpr const char* kDrive = "/sim/drive";

inline std::string onDrive(const std::string& name) { return std::string(kDrive) + "/" + name; }

// The bytes of a text, as a file holds them.
inline DiskBytes bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// The errors each call is failed with: an I/O error and a full disk
// everywhere, an interruption only where the system can interrupt the call.
inline std::vector<int> errorsFor(const std::string& call) {
  static const std::vector<std::string> interruptible = {
      "open",      "read",     "pread",
      "pwrite",    "write",    "close",
      "ftruncate", "allocate", "reserveKeepingLength",
      "flock"};
  for (const std::string& name : interruptible) {
    if (name == call) return {EIO, ENOSPC, EINTR};
  }
  return {EIO, ENOSPC};
}

// Says how many runs the test's trial made, for the record of what was
// proven.
inline void recordRuns(int runs) {
  const ::testing::TestInfo& test = *::testing::UnitTest::GetInstance()->current_test_info();
  ::testing::Test::RecordProperty("runs", runs);
  std::printf("[ simulated ] %s.%s: %d runs\n", test.test_suite_name(), test.name(), runs);
}

// Runs the scenario once as it is, then once for every call it made and
// every error that call can meet, failing just that call. check(error) runs
// after each; error is 0 for the run without a fault.
template <typename Scenario>
void failEachCallInTurn() {
  std::vector<std::string> calls;
  std::vector<std::string> paths;
  std::size_t first = 0;
  {
    Scenario clean;
    first = clean.disk.calls().size();
    clean.act();
    calls.assign(clean.disk.calls().begin() + static_cast<std::ptrdiff_t>(first),
                 clean.disk.calls().end());
    paths.assign(clean.disk.callPaths().begin() + static_cast<std::ptrdiff_t>(first),
                 clean.disk.callPaths().end());
    SCOPED_TRACE("without a fault");
    clean.check(0);
  }
  int runs = 1;
  for (std::size_t k = 0; k < calls.size(); ++k) {
    for (const int error : errorsFor(calls[k])) {
      SCOPED_TRACE("call " + std::to_string(k + 1) + " (" + calls[k] + " " + paths[k] +
                   ") failing with " + std::strerror(error));
      Scenario run;
      run.disk.failCall(first + k + 1, error);
      run.act();
      ASSERT_TRUE(run.disk.failureMet()) << "the run took another way than the first one";
      run.check(error);
      ++runs;
      if (::testing::Test::HasFailure()) return;
    }
  }
  recordRuns(runs);
}

// The kinds of loss each cut is tried with, and how many seeds each: all
// that was not flushed dropped, or everything kept but the last write torn
// at a byte the seed picks, or each file and directory kept or dropped as
// the seed says.
inline constexpr std::pair<PowerLoss, int> kLosses[] = {
    {PowerLoss::DropUnflushed, 1}, {PowerLoss::KeepWrittenTearLast, 3}, {PowerLoss::MixBySeed, 4}};

inline const char* lossName(PowerLoss loss) {
  switch (loss) {
    case PowerLoss::DropUnflushed:
      return "unflushed dropped";
    case PowerLoss::KeepWrittenTearLast:
      return "written kept, last write torn";
    case PowerLoss::MixBySeed:
      return "kept or dropped by the seed";
  }
  return "";
}

// Runs the scenario once to count its changes to the disk, then cuts the
// power at each of them in turn and once after the last, under each kind of
// loss, and runs checkAfterPowerLoss() once the disk has restarted. The
// seeds follow from the cut, so a failing run comes back the same.
template <typename Scenario>
void cutPowerAtEachChange() {
  std::size_t first = 0;
  std::size_t changes = 0;
  {
    Scenario clean;
    first = clean.disk.changes();
    clean.act();
    changes = clean.disk.changes() - first;
  }
  int runs = 0;
  for (std::size_t k = 1; k <= changes + 1; ++k) {
    for (const auto& [loss, seeds] : kLosses) {
      for (int n = 0; n < seeds; ++n) {
        const auto seed =
            static_cast<std::uint32_t>(k * 7919 + static_cast<std::size_t>(n) * 104729);
        SCOPED_TRACE("power cut at change " + std::to_string(k) + " of " + std::to_string(changes) +
                     ", " + lossName(loss) + ", seed " + std::to_string(seed));
        Scenario run;
        if (k <= changes) run.disk.cutPowerAtChange(first + k, loss, seed);
        run.act();
        if (!run.disk.powerCut()) run.disk.cutPowerNow(loss, seed);
        run.disk.restart();
        run.checkAfterPowerLoss();
        ++runs;
        if (::testing::Test::HasFailure()) return;
      }
    }
  }
  recordRuns(runs);
}

}  // namespace tallimor::testing
