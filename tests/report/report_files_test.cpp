// tallimor-tool report run as a user runs it: what pdftotext reads in the
// PDF, the SVG's bars against the band counts, the PNG's size and ink,
// refused endings, odd titles, several files, a failed write and a report
// part that is not installed.
#include <cairo.h>
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/number_form.h"
#include "support/command_output.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "tool/tool_fixtures.h"
#include "tool/tool_process.h"

namespace tallimor {
namespace {

using testing::commandOutput;
using testing::listOf;
using testing::runToolProcess;
using testing::TempDir;
using testing::writeProgramFile;

const std::vector<float> kMarks = {92, 78.5F, 64, 85, 71, 55, 90, 80, 99, 42};
constexpr double kA4Width = 595.276;  // points

// The text pdftotext reads in the PDF.
std::string pdfText(const std::string& pdf, const std::string& options = "") {
  return commandOutput("pdftotext " + options + " '" + pdf + "' - 2>/dev/null");
}

// The number of pages pdfinfo counts, 0 when it cannot read the file.
int pdfPages(const std::string& pdf) {
  const std::string info = commandOutput("pdfinfo '" + pdf + "' 2>/dev/null");
  std::smatch match;
  return std::regex_search(info, match, std::regex("Pages:\\s+(\\d+)")) ? std::stoi(match[1]) : 0;
}

std::string fileText(const std::string& path) {
  const testing::Bytes bytes = testing::fileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The number form of a value as the report shows it: without the leading
// blank, and with a 0 before a point that has no digit before it.
std::string shown(float value) {
  std::string text = numberText(value);
  if (text.front() == ' ') text.erase(0, 1);
  const std::size_t digits = text.front() == '-' ? 1 : 0;
  if (text[digits] == '.') text.insert(digits, "0");
  return text;
}

class Report : public ::testing::Test {
 protected:
  void SetUp() override {
    writeProgramFile(marks, *listOf(kMarks));
    unsetenv("PAPERSIZE");
    unsetenv("PAPERCONF");
  }
  TempDir dir;
  const std::string marks = dir.file("MARKS.TMF");
};

TEST_F(Report, ThePdfHoldsTheFiguresTheBandsAndEveryValue) {
  const std::string pdf = dir.file("marks.pdf");
  const testing::ToolResult run =
      runToolProcess({"report", marks, "-o", pdf, "--divides", "90,80,60", "--title", "Class 4b"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out + run.err, "");
  const std::string text = pdfText(pdf);
  for (const char* expected : {"Class 4b",
                               "MARKS.TMF",
                               "Values",
                               "Sum",
                               "756.5",
                               "Average",
                               "75.65",
                               "Minimum",
                               "42",
                               "Maximum",
                               "99",
                               "Median",
                               "79.25",
                               "Standard deviation",
                               "16.87906",
                               "At or above the average",
                               "Below the average",
                               ">= 90",
                               "3 (30.0%)",
                               ">= 80, < 90",
                               "2 (20.0%)",
                               ">= 60, < 80",
                               "< 60",
                               "Page 1 of 2",
                               "Page 2 of 2"}) {
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  }
  // The values' page: every value after its number.
  const std::string layout = pdfText(pdf, "-layout");
  const std::string values = layout.substr(layout.find("Values of"));
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    const std::regex entry("(^|\\s)" + std::to_string(i + 1) + "\\s+" +
                           std::regex_replace(shown(kMarks[i]), std::regex("\\."), "\\.") +
                           "(\\s|$)");
    EXPECT_TRUE(std::regex_search(values, entry)) << "value " << i + 1;
  }
}

TEST_F(Report, GradesStandBesideTheirBandsInTheChartAndTheComparison) {
  const std::string other = dir.file("OTHER.TMF");
  writeProgramFile(other, *listOf({91, 50}));
  const std::string pdf = dir.file("graded.pdf");
  const testing::ToolResult run =
      runToolProcess({"report", marks, other, "-o", pdf, "--divides", "90,80,60", "--grades",
                      "Sehr gut,Gut,\xC3\x9C,F"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string layout = pdfText(pdf, "-layout");
  // The summary page: each name on its band's line, before its bounds and count.
  for (const char* line :
       {"Sehr gut\\s+>= 90\\s+3 \\(30\\.0%\\)", "Gut\\s+>= 80, < 90\\s+2 \\(20\\.0%\\)",
        "\xC3\x9C\\s+>= 60, < 80\\s+3 \\(30\\.0%\\)", "F\\s+< 60\\s+2 \\(20\\.0%\\)"}) {
    EXPECT_TRUE(std::regex_search(layout, std::regex(line))) << line << "\n" << layout;
  }
  // The comparison: the name before the bounds of each row.
  const std::string text = pdfText(pdf);
  for (const char* label :
       {"Sehr gut >= 90", "Gut >= 80, < 90", "\xC3\x9C >= 60, < 80", "F < 60"}) {
    EXPECT_NE(text.find(label), std::string::npos) << label << "\n" << text;
  }
  const testing::ToolResult refused =
      runToolProcess({"report", marks, "-o", pdf, "--divides", "90,80,60", "--grades", "A,B"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err,
            "tallimor-tool: --grades: 2 names for 4 bands (3 thresholds): give one name a band, "
            "highest first (try 'tallimor-tool --help')\n");
}

TEST_F(Report, TenThousandValuesAreAllListedOnNumberedPages) {
  std::vector<float> many;
  for (int i = 1; i <= 10000; ++i) many.push_back(static_cast<float>((i * 7919) % 1000) / 10);
  writeProgramFile(marks, *listOf(many));
  const std::string pdf = dir.file("many.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}).status, 0);
  const int pages = pdfPages(pdf);
  ASSERT_GT(pages, 2);
  const std::string text = pdfText(pdf, "-layout");
  for (int page = 1; page <= pages; ++page) {
    const std::string footer = "Page " + std::to_string(page) + " of " + std::to_string(pages);
    EXPECT_NE(text.find(footer), std::string::npos) << footer;
  }
  // Every number from 1 to 10000 with its value, each once.
  std::vector<int> seen(many.size() + 1, 0);
  std::istringstream words(text.substr(text.find("Values of")));
  std::string number;
  std::string value;
  std::vector<std::string> all;
  for (std::string word; words >> word;) all.push_back(word);
  for (std::size_t w = 0; w + 1 < all.size(); ++w) {
    const std::string& word = all[w];
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) continue;
    const long n = std::stol(word);
    if (n < 1 || n > 10000) continue;
    if (all[w + 1] == shown(many[static_cast<std::size_t>(n - 1)])) {
      ++seen[static_cast<std::size_t>(n)];
      ++w;
    }
  }
  int missing = 0;
  for (std::size_t n = 1; n < seen.size(); ++n) missing += seen[n] == 0 ? 1 : 0;
  EXPECT_EQ(missing, 0);
}

// A box filled with a colour in an SVG: its left and right x and its height.
struct SvgBox {
  double left = 0;
  double right = 0;
  double height = 0;
};

// The boxes filled with the colour, in the order they are drawn.
std::vector<SvgBox> svgBoxes(const std::string& svg, const std::string& colour) {
  std::vector<SvgBox> boxes;
  // A filled box is a path of four corners: M x y L x2 y L x2 y2 L x y2 Z.
  const std::regex box("fill:rgb\\(" + colour +
                       "\\)[^>]*d=\"M ([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+) L "
                       "([-0-9.]+) ([-0-9.]+) L ([-0-9.]+) ([-0-9.]+) Z");
  for (auto it = std::sregex_iterator(svg.begin(), svg.end(), box); it != std::sregex_iterator();
       ++it) {
    const double x1 = std::stod((*it)[1]);
    const double x2 = std::stod((*it)[3]);
    boxes.push_back(
        {std::min(x1, x2), std::max(x1, x2), std::fabs(std::stod((*it)[6]) - std::stod((*it)[2]))});
  }
  return boxes;
}

// The bars of the band chart in an SVG: the lengths of the paths filled
// with the bars' colour, top to bottom.
std::vector<double> svgBarLengths(const std::string& svg) {
  std::vector<double> lengths;
  for (const SvgBox& bar : svgBoxes(svg, "18%,43%,71%")) lengths.push_back(bar.right - bar.left);
  return lengths;
}

TEST_F(Report, TheSvgBarsAreInTheRatioOfTheBandCounts) {
  const struct {
    const char* what;
    std::string divides;
    std::vector<int> counts;  // bands with values, top to bottom
  } cases[] = {
      {"three thresholds", "90,80,60", {3, 2, 3, 2}},
      {"one threshold", "80", {5, 5}},
      // Twenty thresholds from 95 down by 5: 21 bands, some of them empty.
      {"twenty thresholds",
       "95,90,85,80,75,70,65,60,55,50,45,40,35,30,25,20,15,10,5,0",
       {1, 2, 1, 1, 1, 1, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string svg = dir.file("marks.svg");
    const testing::ToolResult run =
        runToolProcess({"report", marks, "-o", svg, "--divides", c.divides});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<double> lengths = svgBarLengths(fileText(svg));
    std::vector<int> nonZero;
    for (int count : c.counts) {
      if (count > 0) nonZero.push_back(count);
    }
    ASSERT_EQ(lengths.size(), nonZero.size());
    for (std::size_t k = 0; k < lengths.size(); ++k) {
      EXPECT_NEAR(lengths[k] / lengths[0], static_cast<double>(nonZero[k]) / nonZero[0], 1e-3) << k;
    }
  }
}

TEST_F(Report, ThePngIsThePaperAt150DotsAnInchAndNotBlank) {
  const struct {
    const char* paper;
    int width;
    int height;
  } cases[] = {{"a4", 1240, 1754}, {"letter", 1275, 1650}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.paper);
    const std::string png = dir.file("marks.png");
    ASSERT_EQ(
        runToolProcess({"report", marks, "-o", png}, {std::string("PAPERSIZE=") + c.paper}).status,
        0);
    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(image), c.width);
    EXPECT_EQ(cairo_image_surface_get_height(image), c.height);
    // Ink on the paper: a good share of the pixels is not white.
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    long inked = 0;
    for (int y = 0; y < c.height; ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<long>(y) * stride);
      for (int x = 0; x < c.width; ++x) inked += (row[x] & 0xFFFFFFU) != 0xFFFFFFU ? 1 : 0;
    }
    EXPECT_GT(inked, 10000);
    EXPECT_LT(inked, static_cast<long>(c.width) * c.height / 2);
    cairo_surface_destroy(image);
  }
}

// The pixels of a PNG's rows from the first, as they are in the file.
std::vector<std::uint32_t> pngRowsFrom(const std::string& png, int first) {
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  std::vector<std::uint32_t> pixels;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const int stride = cairo_image_surface_get_stride(image);
    for (int y = first; y < cairo_image_surface_get_height(image); ++y) {
      const auto* row =
          reinterpret_cast<const std::uint32_t*>(data + static_cast<long>(y) * stride);
      pixels.insert(pixels.end(), row, row + cairo_image_surface_get_width(image));
    }
  }
  cairo_surface_destroy(image);
  return pixels;
}

// A PNG holds the first page alone, so its footer is that of a report of
// one page, "Page 1 of 1", as an empty list's is, and not the PDF's "of 2".
TEST_F(Report, ThePngsFooterCountsThePageItHolds) {
  const std::string png = dir.file("marks.png");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", png}).status, 0);
  const std::string empty = dir.file("EMPTY.TMF");
  writeProgramFile(empty, *listOf({}));
  const std::string onePage = dir.file("empty.png");
  ASSERT_EQ(runToolProcess({"report", empty, "-o", onePage}).status, 0);
  // Below the last 48 points of the A4 page at 150 dots an inch: the footer alone.
  const int footer = static_cast<int>((841.89 - 48) * 150 / 72) + 4;
  const std::vector<std::uint32_t> foot = pngRowsFrom(png, footer);
  ASSERT_FALSE(foot.empty());
  EXPECT_TRUE(std::any_of(foot.begin(), foot.end(), [](std::uint32_t pixel) {
    return (pixel & 0xFFFFFFU) != 0xFFFFFFU;
  })) << "a footer is drawn";
  EXPECT_EQ(foot, pngRowsFrom(onePage, footer));
}

TEST_F(Report, TheLetterPaperOfTheMachineSizesThePdf) {
  const std::string conf = dir.file("papersize");
  std::ofstream(conf) << "letter\n";
  const std::string pdf = dir.file("letter.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}, {"PAPERCONF=" + conf}).status, 0);
  EXPECT_NE(commandOutput("pdfinfo '" + pdf + "'").find("612 x 792 pts"), std::string::npos);
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}).status, 0);
  EXPECT_NE(commandOutput("pdfinfo '" + pdf + "'").find("595.276 x 841.89 pts"), std::string::npos);
}

TEST_F(Report, TheTitleIsTheFileNameUnlessOneIsGiven) {
  const std::string pdf = dir.file("marks.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}).status, 0);
  // The first line: the name without its directory; the directory is in the line below.
  const std::string text = pdfText(pdf);
  EXPECT_TRUE(text.starts_with("MARKS.TMF\n" + marks)) << text.substr(0, 200);
}

TEST_F(Report, AnEmptyListGivesOnePageThatSaysSo) {
  writeProgramFile(marks, *listOf({}));
  const std::string pdf = dir.file("empty.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf, "--divides", "50"}).status, 0);
  EXPECT_EQ(pdfPages(pdf), 1);
  EXPECT_NE(pdfText(pdf).find("The list is empty"), std::string::npos);
}

TEST_F(Report, ALongTitleOfOddBytesIsCutAndTheFileStaysWhole) {
  std::string title = "Marks \xFF\xFE of ";
  title += std::string(300, 'x');
  const std::string pdf = dir.file("odd.pdf");
  const std::string svg = dir.file("odd.svg");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf, "--title", title}).status, 0);
  ASSERT_EQ(runToolProcess({"report", marks, "-o", svg, "--title", title}).status, 0);
  EXPECT_EQ(pdfPages(pdf), 2);
  const std::string text = pdfText(pdf);
  EXPECT_NE(text.find("Marks \xEF\xBF\xBD\xEF\xBF\xBD of xxx"), std::string::npos);
  EXPECT_EQ(text.find(std::string(300, 'x')), std::string::npos);
  // The SVG ends whole and holds none of the title's raw bytes.
  const std::string svgText = fileText(svg);
  EXPECT_NE(svgText.find("<svg"), std::string::npos);
  EXPECT_TRUE(svgText.ends_with("</svg>\n")) << svgText.substr(svgText.size() - 40);
  EXPECT_EQ(svgText.find("\xFF"), std::string::npos);
}

TEST_F(Report, ARefusedEndingAndAFailedWriteLeaveNoFile) {
  const testing::ToolResult txt = runToolProcess({"report", marks, "-o", dir.file("marks.txt")});
  EXPECT_EQ(txt.status, 2);
  EXPECT_NE(txt.err.find("the output must end in .pdf, .svg or .png"), std::string::npos)
      << txt.err;
  const testing::ToolResult noDir =
      runToolProcess({"report", marks, "-o", dir.file("none/marks.pdf")});
  EXPECT_EQ(noDir.status, 1);
  EXPECT_NE(noDir.err.find("cannot write"), std::string::npos) << noDir.err;
  EXPECT_EQ(testing::namesIn(dir.path()), std::vector<std::string>{"MARKS.TMF"});
}

TEST_F(Report, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
  // A FIFO, a device (as root only) and a link to nowhere are refused with
  // one line and left as they are.
  const auto refused = testing::makeUnreplaceable(dir.path(), ".pdf");
  ASSERT_EQ(refused.size(), geteuid() == 0 ? 3U : 2U);
  for (const auto& [pdf, type] : refused) {
    SCOPED_TRACE(pdf);
    const testing::ToolResult run = runToolProcess({"report", marks, "-o", pdf});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallimor-tool: " + pdf + ": cannot write: it is not a regular file\n");
    EXPECT_EQ(testing::typeAt(pdf), type);
  }
  EXPECT_FALSE(std::filesystem::exists(dir.file("gone")));

  // A link to a file: the file gets the report, the link stays a link.
  std::filesystem::create_directory(dir.file("real"));
  std::ofstream(dir.file("real/out.pdf")) << "the old report";
  std::filesystem::create_symlink("real/out.pdf", dir.file("link.pdf"));
  ASSERT_EQ(runToolProcess({"report", marks, "-o", dir.file("link.pdf")}).status, 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
  EXPECT_GT(pdfPages(dir.file("real/out.pdf")), 0) << "a PDF";
  EXPECT_EQ(testing::namesIn(dir.file("real")), std::vector<std::string>{"out.pdf"});
}

TEST_F(Report, AFullDiskLeavesTheOldReportAsItWas) {
  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string disk = dir.file("disk");
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
    GTEST_SKIP() << "no tmpfs mount here";
  std::vector<float> many;
  for (int i = 1; i <= 10000; ++i) many.push_back(static_cast<float>(i) / 7);
  writeProgramFile(marks, *listOf(many));
  const std::string pdf = disk + "/marks.pdf";
  std::ofstream(pdf) << "the old report";
  const testing::ToolResult run = runToolProcess({"report", marks, "-o", pdf});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(pdf + ": cannot write"), std::string::npos) << run.err;
  EXPECT_EQ(fileText(pdf), "the old report");
  EXPECT_EQ(testing::namesIn(disk), std::vector<std::string>{"marks.pdf"});
  umount(disk.c_str());
}

TEST_F(Report, SeveralFilesGiveAPageEachAndAComparisonAndNameTheUnreadable) {
  const std::string second = dir.file("SECOND.TMF");
  writeProgramFile(second, *listOf({95, 91, 40, 61}));
  const std::string missing = dir.file("GONE.TMF");
  const std::string pdf = dir.file("classes.pdf");
  const testing::ToolResult run =
      runToolProcess({"report", marks, missing, second, "-o", pdf, "--divides", "90,80,60"});
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find(missing + ": cannot open"), std::string::npos) << run.err;
  // A summary page each, the comparison, and a page of values each.
  EXPECT_EQ(pdfPages(pdf), 5);
  const std::string text = pdfText(pdf, "-layout");
  EXPECT_NE(text.find("SECOND.TMF"), std::string::npos);
  EXPECT_NE(text.find("The bands side by side"), std::string::npos);
  // The comparison: the first file's and the second's shares of ">= 90",
  // and under them how many values that is.
  const std::string comparison = text.substr(text.find("The bands side by side"));
  EXPECT_TRUE(std::regex_search(comparison, std::regex(">= 90\\s+30\\.0%\\s+50\\.0%\\s+35\\.7%")))
      << comparison;
  for (const char* counts : {"3 of 10\\s+2 of 4\\s+5 of 14", "2 of 10\\s+0 of 4\\s+2 of 14",
                             "3 of 10\\s+1 of 4\\s+4 of 14", "2 of 10\\s+1 of 4\\s+3 of 14"}) {
    EXPECT_TRUE(std::regex_search(comparison, std::regex(counts))) << counts << "\n" << comparison;
  }
  // The files' names end whole in their columns, however long the path.
  const std::string page3 = pdfText(pdf, "-f 3 -l 3");
  for (const char* name : {"MARKS.TMF", "SECOND.TMF"}) {
    EXPECT_NE(page3.find(name), std::string::npos) << name << "\n" << page3;
  }
  // Then the values of each file, in the order given.
  const std::size_t firstValues = text.find("Values of " + marks + " (1 to 10 of 10)");
  const std::size_t secondValues = text.find("Values of " + second + " (1 to 4 of 4)");
  ASSERT_NE(firstValues, std::string::npos) << text;
  ASSERT_NE(secondValues, std::string::npos) << text;
  EXPECT_LT(firstValues, secondValues);
  EXPECT_TRUE(std::regex_search(text.substr(secondValues), std::regex("(^|\\s)3\\s+40(\\s|$)")));
}

TEST_F(Report, TheFiguresSideBySideAddAllFilesInDouble) {
  // A thousand values of 0.1 add up to 99.99905 in single precision; two
  // thousand to 200.003, where the double sum is 200.
  const std::string other = dir.file("OTHER.TMF");
  writeProgramFile(marks, *listOf(std::vector<float>(1000, 0.1F)));
  writeProgramFile(other, *listOf(std::vector<float>(1000, 0.1F)));
  const std::string pdf = dir.file("tenths.pdf");
  const testing::ToolResult run = runToolProcess({"report", marks, other, "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string page3 = pdfText(pdf, "-layout -f 3 -l 3");
  const std::string figures = page3.substr(page3.find("The figures side by side"));
  EXPECT_TRUE(std::regex_search(figures, std::regex("Sum\\s+99\\.99905\\s+99\\.99905\\s+200\\s")))
      << figures;
  EXPECT_TRUE(std::regex_search(
      figures, std::regex("Average\\s+9\\.999905E-02\\s+9\\.999905E-02\\s+0\\.1\\s")))
      << figures;
  EXPECT_NE(figures.find("(population)"), std::string::npos) << figures;
}

TEST_F(Report, AStoredResultThatDoesNotDescribeTheValuesIsNamed) {
  // The marks with the result their sum-up stored.
  const auto summed = [] {
    auto list = listOf(kMarks);
    list->result.resultValid = 1;
    list->result.resultSum = 756.5F;
    list->result.resultAverage = 75.65F;
    list->result.resultAboveCount = 6;
    list->result.resultBelowCount = 4;
    return list;
  };
  // One mark corrected from 42 to 62 after the sum-up.
  const auto stale = summed();
  stale->DataList[10] = 62;
  writeProgramFile(marks, *stale);
  const std::string pdf = dir.file("stale.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}).status, 0);
  const std::string text = pdfText(pdf);
  // pdftotext breaks the note where the page does; the words stay in order.
  const std::string words = std::regex_replace(text, std::regex("\\s+"), " ");
  EXPECT_NE(words.find("The result stored in the file does not describe these values: it says sum "
                       "756.5, average 75.65, 6 at or above and 4 below it. The figures above are "
                       "the values' own."),
            std::string::npos)
      << text;
  // The figures are the values' own.
  EXPECT_NE(text.find("776.5"), std::string::npos);
  EXPECT_NE(text.find("77.65"), std::string::npos);

  // A result that describes its values is not named.
  writeProgramFile(marks, *summed());
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf}).status, 0);
  EXPECT_EQ(pdfText(pdf).find("does not describe"), std::string::npos);
}

TEST_F(Report, ThePaperSizesLibpaperNamesAndAWarningForOthers) {
  const struct {
    const char* name;
    const char* size;  // as pdfinfo gives it
    const char* warning;
  } cases[] = {
      {"legal", "612 x 1008 pts", ""},
      {"a5", "419.528 x 595.276 pts", ""},
      {"A3", "841.89 x 1190.55 pts", ""},
      {"executive", "522 x 756 pts", ""},
      {"b5", "498.898 x 708.661 pts", ""},
      {"foolscap", "595.276 x 841.89 pts",
       "tallimor-tool: report: the paper size \"foolscap\" is not one known here; the report is "
       "drawn on A4\n"},
      // A name from outside reaches the terminal without its control characters.
      {"a4\x1B[2J", "595.276 x 841.89 pts",
       "tallimor-tool: report: the paper size \"a4?[2J\" is not one known here; the report is "
       "drawn on A4\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string pdf = dir.file("paper.pdf");
    const testing::ToolResult run =
        runToolProcess({"report", marks, "-o", pdf}, {std::string("PAPERSIZE=") + c.name});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, c.warning);
    EXPECT_NE(commandOutput("pdfinfo '" + pdf + "'").find(c.size), std::string::npos);
  }
}

// The x of the middle of each box filled with the colour in an SVG.
std::vector<double> svgBoxMiddles(const std::string& svg, const std::string& colour) {
  std::vector<double> middles;
  for (const SvgBox& box : svgBoxes(svg, colour)) middles.push_back((box.left + box.right) / 2);
  return middles;
}

TEST_F(Report, OneValueStandsInTheHistogramWhereItLiesOnTheAxis) {
  for (const float value : {73.0F, 5.0F, -120.0F}) {
    SCOPED_TRACE(value);
    writeProgramFile(marks, *listOf({value}));
    const std::string svg = dir.file("one.svg");
    ASSERT_EQ(runToolProcess({"report", marks, "-o", svg}).status, 0);
    const std::string drawing = fileText(svg);
    const std::vector<double> bar = svgBoxMiddles(drawing, "36%,62%,40%");
    const std::vector<double> mark = svgBoxMiddles(drawing, "10%,20%,45%");
    ASSERT_EQ(bar.size(), 1U);
    ASSERT_EQ(mark.size(), 1U);
    EXPECT_NEAR(bar[0], mark[0], 1);
  }
}

TEST_F(Report, TheThresholdLinesOnTheAxisHaveALegend) {
  const struct {
    std::vector<std::string> divides;
    const char* legend;  // none without divides
  } cases[] = {
      {{"--divides", "90,80,60"}, "thresholds 90, 80, 60"},
      {{"--divides", "75.5"}, "threshold 75.5"},
      {{}, nullptr},
  };
  for (const auto& c : cases) {
    const std::string pdf = dir.file("legend.pdf");
    std::vector<std::string> args{"report", marks, "-o", pdf};
    args.insert(args.end(), c.divides.begin(), c.divides.end());
    ASSERT_EQ(runToolProcess(args).status, 0);
    const std::string page1 = pdfText(pdf, "-layout -f 1 -l 1");
    const std::string strip = page1.substr(page1.find("Every value on its axis"));
    const std::string heading = strip.substr(0, strip.find('\n'));
    if (c.legend == nullptr) {
      EXPECT_EQ(heading.find("threshold"), std::string::npos) << heading;
    } else {
      EXPECT_TRUE(std::regex_search(heading, std::regex(std::string("value\\s+") + c.legend + "$")))
          << heading;
    }
  }
}

// Where each text first stands in the text of the page.
std::vector<std::size_t> placesOf(const std::string& page, const std::vector<std::string>& texts) {
  std::vector<std::size_t> places;
  for (const std::string& text : texts) places.push_back(page.find(text));
  return places;
}

TEST_F(Report, TheSummaryPageHasOneOrderWithAndWithoutDivides) {
  const struct {
    std::vector<std::string> divides;
    std::vector<std::string> sections;  // top to bottom
  } cases[] = {
      {{}, {"Values", "Histogram", "Every value on its axis"}},
      {{"--divides", "90,80,60"}, {"Values", "Bands", "Histogram", "Every value on its axis"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.divides.size());
    const std::string pdf = dir.file("order.pdf");
    std::vector<std::string> args{"report", marks, "-o", pdf};
    args.insert(args.end(), c.divides.begin(), c.divides.end());
    ASSERT_EQ(runToolProcess(args).status, 0);
    const std::vector<std::size_t> places = placesOf(pdfText(pdf, "-layout -f 1 -l 1"), c.sections);
    EXPECT_EQ(std::count(places.begin(), places.end(), std::string::npos), 0);
    EXPECT_TRUE(std::is_sorted(places.begin(), places.end()));
  }
}

TEST_F(Report, EachFilesPageOfSeveralCarriesItsOwnTitle) {
  const std::string second = dir.file("SECOND.TMF");
  writeProgramFile(second, *listOf({95, 91, 40, 61}));
  const std::string pdf = dir.file("classes.pdf");
  const struct {
    std::vector<std::string> title;
    std::string shown;  // above each file's own
  } cases[] = {
      {{}, "Marks of MARKS.TMF and SECOND.TMF"},
      {{"--title", "Class 4, term 1"}, "Class 4, term 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    std::vector<std::string> args{"report", marks, second, "-o", pdf};
    args.insert(args.end(), c.title.begin(), c.title.end());
    ASSERT_EQ(runToolProcess(args).status, 0);
    // pdftotext parts the small title from the large by a blank line.
    const auto lines = [&](const char* page) {
      return std::regex_replace(pdfText(pdf, page), std::regex("\n+"), "\n");
    };
    EXPECT_TRUE(lines("-f 1 -l 1").starts_with(c.shown + "\nMARKS.TMF\n" + marks))
        << lines("-f 1 -l 1").substr(0, 200);
    EXPECT_TRUE(lines("-f 2 -l 2").starts_with(c.shown + "\nSECOND.TMF\n" + second))
        << lines("-f 2 -l 2").substr(0, 200);
  }
}

// A text cut with an ellipsis keeps its words in the PDF's text, all in
// the ellipsis's box: each threshold drawn is a word of its own there, and
// within the page's margin.
TEST_F(Report, TwentyThresholdsAreAllNamedInTheLegend) {
  const std::string divides = "100,95,90,85,80,75,70,65,60,55,50,45,40,35,30,25,20,10,5,3";
  const std::string pdf = dir.file("twenty.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", pdf, "--divides", divides}).status, 0);
  const std::string boxes = pdfText(pdf, "-bbox -f 1 -l 1");
  const std::regex word(
      "<word xMin=\"[0-9.]+\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" "
      "yMax=\"[0-9.]+\">([^<]*)</word>");
  std::vector<std::string> legend;
  bool inLegend = false;
  for (auto it = std::sregex_iterator(boxes.begin(), boxes.end(), word);
       it != std::sregex_iterator() && legend.size() < 20; ++it) {
    const std::string text = (*it)[2];
    if (inLegend) {
      legend.push_back(text);
      EXPECT_LE(std::stod((*it)[1]), kA4Width - 48 + 1) << text;
    }
    inLegend = inLegend || text == "thresholds";
  }
  std::vector<std::string> expected;
  std::istringstream list(divides);
  for (std::string t; std::getline(list, t, ',');) expected.push_back(t + ",");
  expected.back().pop_back();
  EXPECT_EQ(legend, expected);
}

TEST_F(Report, NumbersHaveADigitBeforeTheirPointAsExportWrites) {
  writeProgramFile(marks, *listOf({0.03F, -0.83F, 12.5F}));
  const std::string other = dir.file("OTHER.TMF");
  writeProgramFile(other, *listOf({0.75F}));
  const std::string pdf = dir.file("small.pdf");
  ASSERT_EQ(runToolProcess({"report", marks, other, "-o", pdf, "--divides", "0.5,-0.25", "--grades",
                            "P.1,.2,-.3"})
                .status,
            0);
  const std::string summary = pdfText(pdf, "-layout -f 1 -l 1");
  for (const char* entry : {"Minimum\\s+-0\\.83\\s", ">= 0\\.5\\s", ">= -0\\.25, < 0\\.5\\s",
                            "< -0\\.25\\s", "thresholds 0\\.5, -0\\.25"}) {
    EXPECT_TRUE(std::regex_search(summary, std::regex(entry))) << entry << "\n" << summary;
  }
  // The names of the bands are as given; only the bounds gain their digit.
  const std::string comparison = pdfText(pdf, "-layout -f 3 -l 3");
  for (const char* entry :
       {"P\\.1 >= 0\\.5\\s", "\\.2 >= -0\\.25, < 0\\.5\\s", "-\\.3 < -0\\.25\\s"}) {
    EXPECT_TRUE(std::regex_search(comparison, std::regex(entry))) << entry << "\n" << comparison;
  }
  const std::string values = pdfText(pdf, "-layout -f 4 -l 4");
  for (const char* entry : {"1\\s+0\\.03\\s", "2\\s+-0\\.83\\s", "3\\s+12\\.5\\s"}) {
    EXPECT_TRUE(std::regex_search(values, std::regex(entry))) << entry << "\n" << values;
  }
}

// The histogram stands on the strip's axis, which its bins fill: under
// each bar lie the marks of as many values as the bar counts.
TEST_F(Report, TheHistogramAndTheStripShareOneAxis) {
  std::vector<float> spread;
  for (int i = 0; i < 100; ++i) spread.push_back(-17 + 135 * static_cast<float>(i) / 99);
  writeProgramFile(marks, *listOf(spread));
  const std::string svg = dir.file("spread.svg");
  ASSERT_EQ(runToolProcess({"report", marks, "-o", svg}).status, 0);
  const std::string drawing = fileText(svg);
  const std::vector<SvgBox> bars = svgBoxes(drawing, "36%,62%,40%");
  const std::vector<SvgBox> marksDrawn = svgBoxes(drawing, "10%,20%,45%");
  ASSERT_GE(bars.size(), 5U);
  ASSERT_EQ(marksDrawn.size(), spread.size());
  double heights = 0;
  for (const SvgBox& bar : bars) heights += bar.height;
  for (const SvgBox& bar : bars) {
    // A bar leaves a point free at each side of its bin.
    const auto under = std::count_if(marksDrawn.begin(), marksDrawn.end(), [&](const SvgBox& m) {
      const double middle = (m.left + m.right) / 2;
      return middle >= bar.left - 1 && middle < bar.right + 1;
    });
    EXPECT_EQ(under, std::lround(100 * bar.height / heights)) << bar.left;
  }
  // The axis runs from the histogram's first edge to its last.
  EXPECT_NEAR(bars.front().left, 48 + 1, 0.5);
  EXPECT_NEAR(bars.back().right, kA4Width - 48 - 1, 0.5);
}

TEST_F(Report, WithoutTheReportProgramTheCommandSaysSoInOneLine) {
  // The tool alone, without tallimor-report beside it or in ../lib/tallimor.
  const std::string bin = dir.file("bin");
  std::filesystem::create_directory(bin);
  std::filesystem::copy_file(testing::kToolProgram, bin + "/tallimor-tool");
  const std::string alone = bin + "/tallimor-tool";
  const std::string line = commandOutput("'" + alone + "' report '" + marks + "' -o '" +
                                         dir.file("m.pdf") + "' 2>&1; echo status $?");
  EXPECT_EQ(line,
            "tallimor-tool: report: the report part is not installed (tallimor-report is "
            "missing; it comes in the package tallimor-report)\nstatus 1\n");
}

}  // namespace
}  // namespace tallimor
