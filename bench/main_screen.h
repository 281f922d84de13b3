// The program's way to the main screen and a list on it, for the
// benchmarks that measure what it sends the terminal there.
#pragma once

#include <string>

#include "pty_session.h"

namespace tallimor::bench {

// Brings the program from its start to the main screen; false when a
// screen did not appear.
inline bool reachMainScreen(PtySession& session) {
  if (!session.running() || !session.waitFor(" 3.Exit", 0, 10000, nullptr)) return false;
  session.waitQuiet(50, 5000);
  const std::size_t menuEnd = session.size();
  session.send("1");
  if (!session.waitFor("Input Data/Command", menuEnd, 10000, nullptr)) return false;
  session.waitQuiet(50, 5000);
  return true;
}

// Types the values at once, each followed by Enter, and waits for the last.
inline bool typeValuesAtOnce(PtySession& session, int first, int count) {
  std::string lines;
  for (int value = first; value < first + count; ++value) lines += std::to_string(value) + "\r";
  const std::size_t from = session.size();
  session.send(lines);
  const std::string last = std::to_string(count) + "  :  " + std::to_string(first + count - 1);
  return session.waitFor(last, from, 20000, nullptr) && session.waitQuiet(200, 20000);
}

}  // namespace tallimor::bench
