// The report's pure parts: text from outside made safe to draw, the paper
// the machine names, the histogram's bins and a printout cut into pages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "report/canvas.h"
#include "report/page_parts.h"
#include "report/paper.h"
#include "report/printout_pages.h"
#include "report/shown_text.h"
#include "support/temp_dir.h"

namespace tallimor {
namespace {

TEST(ShownText, KeepsGoodUtf8AndReplacesEverythingElse) {
  const std::string replacement = "\xEF\xBF\xBD";
  const struct {
    const char* what;
    std::string bytes;
    std::string shown;
  } cases[] = {
      {"plain", "Class 4b", "Class 4b"},
      {"accents and an emoji",
       "Kla\xC3\x9F"
       "e \xF0\x9F\x98\x80",
       "Kla\xC3\x9F"
       "e \xF0\x9F\x98\x80"},
      {"a stray continuation byte", "a\x80z", "a" + replacement + "z"},
      {"a Latin-1 byte", "caf\xE9", "caf" + replacement},
      {"an overlong slash", "\xC0\xAF", replacement + replacement},
      {"an overlong three-byte form", "\xE0\x80\xAF", replacement + replacement + replacement},
      {"a surrogate", "\xED\xA0\x80", replacement + replacement + replacement},
      {"past U+10FFFF", "\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},
      {"a sequence cut short at the end", "ab\xE2\x82", "ab" + replacement + replacement},
      {"control characters", std::string("a\tb\nc\0d", 7), "a b c d"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(shownText(c.bytes, 100), c.shown) << c.what;
  }
}

TEST(ShownText, CutsAfterTheMostCharactersWithAnEllipsis) {
  EXPECT_EQ(shownText(std::string(300, 'x'), 10), std::string(10, 'x') + "\xE2\x80\xA6");
  // Characters, not bytes: ten two-byte letters are kept whole.
  std::string umlauts;
  for (int i = 0; i < 12; ++i) umlauts += "\xC3\xBC";
  EXPECT_EQ(shownText(umlauts, 10), umlauts.substr(0, 20) + "\xE2\x80\xA6");
  EXPECT_EQ(shownText("exactly10!", 10), "exactly10!");
}

TEST(Paper, TheMachinesPaperSizeAndA4WhenNoneIsNamed) {
  EXPECT_EQ(paperNamed("letter").height, kLetter.height);
  EXPECT_EQ(paperNamed("Letter").width, kLetter.width);
  EXPECT_EQ(paperNamed("a4").height, kA4.height);
  EXPECT_EQ(paperNamed("").height, kA4.height);

  testing::TempDir dir;
  const std::string conf = dir.file("papersize");
  std::ofstream(conf) << "# the paper of this office\n\n  letter  \n";
  unsetenv("PAPERSIZE");
  setenv("PAPERCONF", conf.c_str(), 1);
  EXPECT_EQ(systemPaper().height, kLetter.height);
  setenv("PAPERCONF", dir.file("missing").c_str(), 1);
  EXPECT_EQ(systemPaper().height, kA4.height);
  setenv("PAPERSIZE", "letter", 1);
  EXPECT_EQ(systemPaper().height, kLetter.height);
  unsetenv("PAPERSIZE");
  unsetenv("PAPERCONF");
}

TEST(Paper, TheNamesLibpaperKnowsInAnyCaseAndNoneBesides) {
  const struct {
    const char* name;
    double width;  // 0: not a paper for a report
    double height;
  } cases[] = {
      {"a4", kA4.width, kA4.height},
      {"Letter", 612, 792},
      {"LEGAL", 612, 1008},
      {"a5", 419.528, 595.276},
      {"ledger", 1224, 792},
      {"halfletter", 396, 612},
      {"a7", 0, 0},  // too small to hold a page between the margins
      {"a44", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<Paper> paper = knownPaper(c.name);
    if (c.width == 0) {
      EXPECT_FALSE(paper.has_value());
      EXPECT_EQ(paperNamed(c.name).width, kA4.width);
      continue;
    }
    ASSERT_TRUE(paper.has_value());
    EXPECT_NEAR(paper->width, c.width, 1e-3);
    EXPECT_NEAR(paper->height, c.height, 1e-3);
  }

  // The machine's paper, warned of when its name is not known.
  unsetenv("PAPERCONF");
  std::string warning;
  setenv("PAPERSIZE", "a5", 1);
  EXPECT_NEAR(systemPaper(&warning).width, 419.528, 1e-3);
  EXPECT_EQ(warning, "");
  setenv("PAPERSIZE", "Crown", 1);
  EXPECT_EQ(systemPaper(&warning).width, kA4.width);
  EXPECT_NE(warning.find("\"Crown\" is not one known here"), std::string::npos) << warning;
  unsetenv("PAPERSIZE");
}

TEST(HistogramBins, RoundEdgesThatHoldEveryValue) {
  const std::vector<float> marks = {42, 55, 60, 64, 71, 78.5F, 80, 85, 90, 92, 99};
  const std::vector<double> edges = histogramEdges(marks);
  ASSERT_GE(edges.size(), 3U);
  EXPECT_LE(edges.front(), 42);
  EXPECT_GE(edges.back(), 99);
  const double width = edges[1] - edges[0];
  for (std::size_t k = 1; k + 1 < edges.size(); ++k)
    EXPECT_DOUBLE_EQ(edges[k + 1] - edges[k], width);
  int total = 0;
  for (int count : binCounts(marks, edges)) total += count;
  EXPECT_EQ(total, 11);

  // The largest value is in the last bin, even on its upper edge.
  const std::vector<float> tens = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
  const std::vector<double> tenEdges = histogramEdges(tens);
  ASSERT_EQ(tenEdges.back(), 100);
  const double lastLower = tenEdges[tenEdges.size() - 2];
  EXPECT_EQ(binCounts(tens, tenEdges).back(),
            std::count_if(tens.begin(), tens.end(), [&](float v) { return v >= lastLower; }));

  // All values equal: one bin that holds them; nothing finite: no bins.
  const std::vector<float> same = {7, 7, 7};
  EXPECT_EQ(binCounts(same, histogramEdges(same)), std::vector<int>{3});
  EXPECT_TRUE(histogramEdges(std::vector<float>{INFINITY, NAN}).empty());
}

// The threads of this process.
std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
    ++count;
  return count;
}

// A run that drew nothing leaves the drawing libraries alone at its end:
// asking for pango's font map there would make one, and pango's
// font-sorting thread with it, for nothing.
TEST(DrawingLibraries, ARunThatDrewNothingStartsNoFontThreadAtItsEnd) {
  const std::size_t before = threadCount();
  releaseDrawingLibraries();
  EXPECT_EQ(threadCount(), before);
}

TEST(PrintoutPages, LinesOfTheLinePrinterInPagesOf66) {
  std::string printout;
  for (int i = 1; i <= 70; ++i) printout += "line " + std::to_string(i) + "\r\n";
  const auto pages = printoutPageLines(printout);
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_EQ(pages[0].size(), 66U);
  EXPECT_EQ(pages[0].front(), "line 1");
  EXPECT_EQ(pages[1].front(), "line 67");
  EXPECT_EQ(pages[1].back(), "line 70");

  // A form feed starts a page; blank lines stay; the code page's bytes
  // become their characters.
  const auto fed = printoutPageLines("a\r\n\r\nb\fc\r\n\xE1\xFE\r\n\f");
  ASSERT_EQ(fed.size(), 2U);
  EXPECT_EQ(fed[0], (std::vector<std::string>{"a", "", "b"}));
  EXPECT_EQ(fed[1], (std::vector<std::string>{"c", "\xC3\x9F\xE2\x96\xA0"}));
}

}  // namespace
}  // namespace tallimor
