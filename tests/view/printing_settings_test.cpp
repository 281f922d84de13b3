// The Printing Setting screen: the five questions, the answers it takes and
// refuses, and how long the options last.
#include "view/printing_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "view/preview.h"
#include "view_run.h"
#include "workspace/new_file.h"

namespace tallimor {
namespace {

// The screen as the printing menu runs it, on the workspace's settings.
void settingsScreen(Console& console, Workspace& ws) { printingSettings(console, ws.printing); }

// The screen echoes each answer as it was typed, while the stored option is in lower case, the
// form in which the other tests set the options.
TEST(PrintingSettings, AsksTheFiveQuestionsAndStoresTheAnswersLowerCased) {
  ViewRun run({1});
  run.device.line("Y").line("N").line("y").line("C").line("n");
  ASSERT_TRUE(run.run(settingsScreen));

  const std::vector<std::string> expected = {
      "",
      " ------------------------------ Printing Setting ----------------------------",
      "",
      " Headline printing :(y/n)",
      "? Y",
      " Flename printing :(y/n)",
      "? N",
      " The number of the data printing :(y/n)",
      "? y",
      " Da ying fang shi :",
      " <1> 1 data/line",
      " <3> 3 data/line",
      " <c> Compact printing",
      "? C",
      " Result of the statistics printing :(y/n)",
      "? n",
      "",
      " Setting ready .",
  };
  // The frame of the closing pause.
  run.expectRows(1, expected);
  // The screen itself pauses for two seconds after its closing line. The printing menu adds its
  // own second when it runs this screen.
  EXPECT_EQ(run.device.monotonicMs(), 2000);
  EXPECT_EQ(run.ws.printing.headlinePrinting, "y");
  EXPECT_EQ(run.ws.printing.fileNamePrinting, "n");
  EXPECT_EQ(run.ws.printing.numberPrinting, "y");
  EXPECT_EQ(run.ws.printing.printMode, "c");
  EXPECT_EQ(run.ws.printing.resultPrinting, "n");
}

// An answer must match as a whole, so "yes" is refused, and an empty one has no default. What is
// accepted depends on the question: "n" is refused for the layout, whose four lines are then shown
// again, and "c" is refused for the result.
TEST(PrintingSettings, OtherAnswersAskTheSameQuestionAgain) {
  struct Case {
    std::vector<std::string> answers;  // the last one is refused
    std::vector<std::string> rows;     // from row 4 on, as the question is asked again
  };
  const std::string headline = " Headline printing :(y/n)";
  const std::vector<std::string> layout = {" Da ying fang shi :", " <1> 1 data/line",
                                           " <3> 3 data/line", " <c> Compact printing"};
  const std::vector<Case> cases = {
      {{"yes"}, {headline, "? yes", headline, "?"}},
      {{"2"}, {headline, "? 2", headline, "?"}},
      {{""}, {headline, "?", headline, "?"}},
      {{"y", "y", "y", "n"},
       {headline, "? y", " Flename printing :(y/n)", "? y",
        " The number of the data printing :(y/n)", "? y", layout[0], layout[1], layout[2],
        layout[3], "? n", layout[0], layout[1], layout[2], layout[3], "?"}},
      {{"n", "n", "n", "3", "c"},
       {headline, "? n", " Flename printing :(y/n)", "? n",
        " The number of the data printing :(y/n)", "? n", layout[0], layout[1], layout[2],
        layout[3], "? 3", " Result of the statistics printing :(y/n)", "? c",
        " Result of the statistics printing :(y/n)", "?"}},
  };
  for (const Case& c : cases) {
    ViewRun run({1});
    for (const std::string& answer : c.answers) run.device.line(answer);
    // The keys run out when the question is asked again, so run returns false and the last row
    // expected is the bare prompt. Rows 1 to 3 hold the banner between two empty lines, hence the
    // comparison from row 4.
    ASSERT_FALSE(run.run(settingsScreen));
    run.expectRows(4, c.rows, c.answers.back());
    // Nothing is stored before all five are answered.
    EXPECT_EQ(run.ws.printing.headlinePrinting, "") << c.answers.back();
  }
}

TEST(PrintingSettings, TheOptionsAreKeptByNewAndGoneAfterARestart) {
  ViewRun run({1});
  run.setOptions("y", "y", "n", "3", "n");
  // A new file clears the work on the list but must leave the printing options in the same
  // workspace alone.
  newFile(run.ws);
  EXPECT_EQ(run.ws.printing.headlinePrinting, "y");
  EXPECT_EQ(run.ws.printing.printMode, "3");

  // A second run with its own workspace stands for the restart. Its options are empty, so the
  // preview shows its refusal, waits for the one key typed and returns false.
  ViewRun restarted({1});
  restarted.device.type("k");
  ASSERT_TRUE(restarted.run([](Console& c, Workspace& w) { EXPECT_FALSE(preview(c, w)); }));
  EXPECT_EQ(restarted.row(1), " No setting. Please set first !!!");
}

}  // namespace
}  // namespace tallimor
