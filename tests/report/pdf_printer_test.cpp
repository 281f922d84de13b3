// The pdf: printer: a print job in each of the three layouts, long enough
// for a second page, reads back from the PDF (through pdftotext's word
// boxes, as -layout guesses at blanks) line for line as the file: printer
// writes it; a PDF that cannot be made fails as a file that cannot
// be opened or written, and leaves the old PDF as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "console/failure.h"
#include "printing/print_spooler.h"
#include "support/command_output.h"
#include "support/non_regular_files.h"
#include "support/temp_dir.h"
#include "view/print_job.h"
#include "view/view_run.h"

namespace tallimor {
namespace {

using testing::commandOutput;

// The lines of a text, line ends (CR LF or LF) and trailing blanks taken
// off; trailing empty lines dropped.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(" \r") + 1);
    lines.push_back(line);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// A word's text with pdftotext's XML escapes undone.
std::string unescaped(std::string text) {
  for (const auto& [escape, plain] :
       {std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"}, std::pair{"&quot;", "\""},
        std::pair{"&apos;", "'"}, std::pair{"&amp;", "&"}}) {
    for (std::size_t at; (at = text.find(escape)) != std::string::npos;)
      text.replace(at, std::strlen(escape), plain);
  }
  return text;
}

// The pages of the PDF as the line printer's lines, rebuilt from where
// pdftotext finds each word: its line from its height on the page (66 lines
// between margins of half an inch), its column from its left edge in
// characters of the monospaced font.
std::vector<std::vector<std::string>> pdfPrinterPages(const std::string& pdf) {
  constexpr double kMargin = 36;
  const std::string boxes = commandOutput("pdftotext -bbox '" + pdf + "' - 2>/dev/null");
  const std::regex page("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">");
  const std::regex word(
      "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</"
      "word>");
  struct Word {
    double left;
    double top;
    std::string text;
  };
  struct Page {
    double lineHeight = 0;
    double width = 0;  // of all words together
    std::size_t characters = 0;
    std::vector<Word> words;
  };
  std::vector<Page> found;
  std::istringstream in(boxes);
  for (std::string line; std::getline(in, line);) {
    std::smatch match;
    if (std::regex_search(line, match, page)) {
      found.push_back({(std::stod(match[2]) - 2 * kMargin) / 66, 0, 0, {}});
    } else if (std::regex_search(line, match, word) && !found.empty()) {
      Word w{std::stod(match[1]), std::stod(match[2]), unescaped(match[4])};
      found.back().width += std::stod(match[3]) - w.left;
      found.back().characters += w.text.size();
      found.back().words.push_back(w);
    }
  }
  std::vector<std::vector<std::string>> pages;
  for (const Page& p : found) {
    // Every character of a monospaced font is as wide as the others.
    const double character = p.width / static_cast<double>(std::max<std::size_t>(p.characters, 1));
    std::vector<std::string> lines;
    for (const Word& w : p.words) {
      const auto row = static_cast<std::size_t>(std::lround((w.top - kMargin) / p.lineHeight));
      const auto column = static_cast<std::size_t>(std::lround((w.left - kMargin) / character));
      if (lines.size() <= row) lines.resize(row + 1);
      if (lines[row].size() < column) lines[row].resize(column, ' ');
      lines[row].replace(column, w.text.size(), w.text);
    }
    pages.push_back(lines);
  }
  return pages;
}

std::string fileText(const std::string& path) {
  const testing::Bytes bytes = testing::fileBytes(path);
  return std::string(bytes.begin(), bytes.end());
}

// The printout of the print job over values in a layout, everything on.
std::string printoutOf(const char* layout, int count) {
  ViewRun run;
  for (int i = 1; i <= count; ++i) {
    run.ws.DataList[static_cast<std::size_t>(++run.ws.dataCount)] =
        static_cast<float>(i * 37 % 101) / 4;
  }
  run.setOptions("y", "y", "y", layout, "n");
  run.device.line("").type("kkkkkkkk");
  EXPECT_TRUE(run.run([](Console& c, Workspace& w) { printJob(c, w); }));
  return run.printout();
}

// Sends the bytes as one job to the destination; the job's end code.
int printTo(const std::string& setting, const std::string& bytes) {
  PrintSpooler spooler(printerDestination(setting.c_str()));
  const int sent = spooler.send(bytes);
  if (sent != 0) return sent;
  return spooler.endJob();
}

TEST(PdfPrinter, ThePdfReadsAsTheFilePrinterLineForLineInEveryLayout) {
  const struct {
    const char* layout;
    int values;
  } cases[] = {{"1", 90}, {"3", 250}, {"c", 700}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("layout ") + c.layout);
    testing::TempDir dir;
    const std::string printout = printoutOf(c.layout, c.values);
    ASSERT_FALSE(printout.empty());
    const std::string file = dir.file("printout.prn");
    const std::string pdf = dir.file("printout.pdf");
    ASSERT_EQ(printTo("file:" + file, printout), 0);
    ASSERT_EQ(printTo("pdf:" + pdf, printout), 0);
    const std::vector<std::string> printed = linesOf(fileText(file));
    ASSERT_GT(printed.size(), 66U) << "the printout should run past one page";
    // Page by page: 66 lines a page, the next page's first line after them.
    const std::vector<std::vector<std::string>> pages = pdfPrinterPages(pdf);
    ASSERT_EQ(pages.size(), (printed.size() + 65) / 66);
    std::vector<std::string> read;
    for (std::size_t p = 0; p < pages.size(); ++p) {
      ASSERT_LE(pages[p].size(), 66U);
      std::vector<std::string> lines = pages[p];
      // A page's blank lines at its end hold no word; the page holds 66.
      if (p + 1 < pages.size()) lines.resize(66);
      read.insert(read.end(), lines.begin(), lines.end());
    }
    ASSERT_EQ(read.size(), printed.size());
    for (std::size_t i = 0; i < printed.size(); ++i)
      EXPECT_EQ(read[i], printed[i]) << "line " << i + 1;
    EXPECT_EQ(testing::namesIn(dir.path()),
              (std::vector<std::string>{"printout.pdf", "printout.prn"}));
  }
}

// The print job writes a name's letters beyond ASCII as the code page's
// bytes; the file printer and the PDF show the same letters, the file in UTF-8.
TEST(PdfPrinter, ANameBeyondAsciiPrintsAsTheSameLettersToAFileAndAPdf) {
  testing::TempDir dir;
  ViewRun run;
  run.ws.fileName = "KLASSE \x9A.TMF";
  run.ws.DataList[1] = 12.5F;
  run.ws.dataCount = 1;
  run.setOptions("n", "y", "n", "1", "n");
  run.device.line("").type("kkkkkkkk");
  ASSERT_TRUE(run.run([](Console& c, Workspace& w) { printJob(c, w); }));
  const std::string printout = run.printout();
  ASSERT_NE(printout.find("  File : KLASSE \x9A.TMF\r\n"), std::string::npos) << printout;
  const std::string file = dir.file("printout.prn");
  const std::string pdf = dir.file("printout.pdf");
  ASSERT_EQ(printTo("file:" + file, printout), 0);
  ASSERT_EQ(printTo("pdf:" + pdf, printout), 0);
  const std::vector<std::string> printed = linesOf(fileText(file));
  EXPECT_EQ(printed, (std::vector<std::string>{"", "", "  File : KLASSE \u00DC.TMF",
                                               "                                 < Data List >", "",
                                               " 12.5"}));
  const std::string drawn = commandOutput("pdftotext '" + pdf + "' - 2>/dev/null");
  EXPECT_NE(drawn.find("File : KLASSE \u00DC.TMF"), std::string::npos) << drawn;
}

TEST(PdfPrinter, APdfThatCannotBeMadeFailsAndKeepsTheOldOne) {
  testing::TempDir dir;
  EXPECT_EQ(printTo("pdf:" + dir.file("none/out.pdf"), "a line\r\n"), kDeviceUnavailable);
  EXPECT_EQ(printTo("pdf:" + dir.path(), "a line\r\n"), kDeviceUnavailable);
  EXPECT_TRUE(testing::namesIn(dir.path()).empty());

  if (geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root";
  const std::string disk = dir.file("disk");
  std::filesystem::create_directory(disk);
  if (mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=48k") != 0) GTEST_SKIP() << "no tmpfs here";
  const std::string pdf = disk + "/out.pdf";
  std::ofstream(pdf) << "the old printout";
  // 40k of printout fits the disk; its PDF beside it does not.
  std::string lines;
  for (int i = 0; i < 800; ++i)
    lines += "  No. " + std::to_string(i) + " : 12.34567 and more text here\r\n";
  EXPECT_EQ(printTo("pdf:" + pdf, lines), kDeviceIoError);
  EXPECT_EQ(fileText(pdf), "the old printout");
  EXPECT_EQ(testing::namesIn(disk), std::vector<std::string>{"out.pdf"});
  umount(disk.c_str());
}

TEST(PdfPrinter, OnlyARegularFileIsReplacedAndALinkIsWrittenThrough) {
  testing::TempDir dir;
  // A FIFO, a device (as root only) and a link to nowhere: unavailable,
  // and left as they are.
  const auto refused = testing::makeUnreplaceable(dir.path(), ".pdf");
  ASSERT_EQ(refused.size(), geteuid() == 0 ? 3U : 2U);
  for (const auto& [pdf, type] : refused) {
    SCOPED_TRACE(pdf);
    EXPECT_EQ(printTo("pdf:" + pdf, "a line\r\n"), kDeviceUnavailable);
    EXPECT_EQ(testing::typeAt(pdf), type);
  }
  EXPECT_EQ(testing::namesIn(dir.path()).size(), refused.size()) << "nothing else is made";

  // A link to a file: the file gets the PDF, the link stays a link.
  std::filesystem::create_directory(dir.file("real"));
  std::ofstream(dir.file("real/out.pdf")) << "the old printout";
  std::filesystem::create_symlink("real/out.pdf", dir.file("link.pdf"));
  ASSERT_EQ(printTo("pdf:" + dir.file("link.pdf"), "a line\r\n"), 0);
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("link.pdf")));
  EXPECT_EQ(pdfPrinterPages(dir.file("real/out.pdf")),
            (std::vector<std::vector<std::string>>{{"a line"}}));
  EXPECT_EQ(testing::namesIn(dir.file("real")), std::vector<std::string>{"out.pdf"});
}

}  // namespace
}  // namespace tallimor
