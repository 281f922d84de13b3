// The classifier's verdicts and the values its callers store.
#include "workspace/input_classifier.h"

#include <gtest/gtest.h>

#include "console/failure.h"

namespace tallimor {
namespace {

// Number needs only plausible characters, not a well-formed number. The value is read from the
// longest start that makes sense: 5+3 gives 5, 1.2.3 gives 1.2, 1e gives 1, and --5 gives 0
// because nothing readable comes first. An e in front or a second e makes the text Bad.
TEST(InputClassifier, VerdictsAndValues) {
  struct Case {
    const char* text;
    InputKind kind;
    float value;
  };
  // Spaces around a command word are ignored, but a tab is not, so the word file after a tab is
  // Bad.
  const Case cases[] = {
      {"12.5", InputKind::Number, 12.5F},
      {"-3", InputKind::Number, -3},
      {"1e5", InputKind::Number, 100000},
      {"1E5", InputKind::Number, 100000},
      {"1e+5", InputKind::Number, 100000},
      {"2.5e-3", InputKind::Number, 0.0025F},
      {"1.2.3", InputKind::Number, 1.2F},
      {"5-", InputKind::Number, 5},
      {"+", InputKind::Number, 0},
      {"-", InputKind::Number, 0},
      {".", InputKind::Number, 0},
      {"1e", InputKind::Number, 1},
      {"5e", InputKind::Number, 5},
      {"--5", InputKind::Number, 0},
      {"5+3", InputKind::Number, 5},
      {"3.402823E+38", InputKind::Number, 3.402823E+38F},
      {"e5", InputKind::Bad, 0},
      {"e", InputKind::Bad, 0},
      {"1e5e", InputKind::Bad, 0},
      {"5ee", InputKind::Bad, 0},
      {"12a", InputKind::Bad, 0},
      {"$5", InputKind::Bad, 0},
      {"1 2", InputKind::Bad, 0},
      {"1d5", InputKind::Bad, 0},
      {"   ", InputKind::Bad, 0},
      {"files", InputKind::Bad, 0},
      {"\xe9", InputKind::Bad, 0},
      {"Scan", InputKind::CommandWord, 0},
      {" FILE ", InputKind::CommandWord, 0},
      {"help", InputKind::CommandWord, 0},
      {"EDIT", InputKind::CommandWord, 0},
      {"start  ", InputKind::CommandWord, 0},
      {"\tfile", InputKind::Bad, 0},
      {"", InputKind::Empty, 0},
  };
  for (const Case& c : cases) {
    Workspace ws;
    EXPECT_EQ(classifyInput(ws, c.text), c.kind) << '"' << c.text << '"';
    // The trap must be armed for Bad and Empty texts as well, not just for numbers.
    EXPECT_EQ(ws.trapInForce, Trap::InputTrap);
    // The value column counts for Number rows only; the 0 in the others is filler.
    if (c.kind == InputKind::Number) {
      EXPECT_EQ(inputValue(c.text), c.value) << c.text;
    }
  }
}

TEST(InputClassifier, ANumberTooLargeForASingleFailsWithOverflow) {
  // 3.5e38 lies just above the largest single, about 3.4028235e38, while 3.402823E+38 in the table
  // above still passes.
  for (const char* text :
       {"1e39", "-1e39", "3.5e38", "99999999999999999999999999999999999999999"}) {
    Workspace ws;
    try {
      classifyInput(ws, text);
      // Reached only when no exception came. It does not end the test, so the trap and the
      // remaining texts are still checked.
      ADD_FAILURE() << text << " was classified";
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.code, kOverflow) << text;
    }
    EXPECT_EQ(ws.trapInForce, Trap::InputTrap);
  }
}

}  // namespace
}  // namespace tallimor
