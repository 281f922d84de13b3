// The data files a directory stands for, in the order of their names
// without regard to case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tool/tool_files.h"

namespace tallimor {
namespace {

// The letters of the screen's code page are ordered without regard to case
// as ASCII letters are: Üa before üb as Aa before ab, and été beside ÉTÉ.
TEST(DataFileNames, ADirectorysFilesComeInNameOrderWithoutRegardToCase) {
  testing::TempDir dir;
  const std::vector<std::string> names = {"ab.tmf",
                                          "Aa.TMF",
                                          "\xC3\xBC"
                                          "b.tmf",
                                          "\xC3\x9C"
                                          "a.tmf",
                                          "\xC3\xA9t\xC3\xA9.tmf",
                                          "\xC3\x89T\xC3\x89.TMF"};  // üb, Üa, été, ÉTÉ
  for (const std::string& name : names) testing::writeBytes(dir.file(name), {1});
  const GatheredFiles gathered = gatherDataFiles({dir.path()});
  ASSERT_TRUE(gathered.failures.empty());
  std::vector<std::string> expected;
  for (const char* name : {"Aa.TMF", "ab.tmf", "\xC3\x89T\xC3\x89.TMF", "\xC3\xA9t\xC3\xA9.tmf",
                           "\xC3\x9C"
                           "a.tmf",
                           "\xC3\xBC"
                           "b.tmf"}) {
    expected.push_back(dir.file(name));
  }
  EXPECT_EQ(gathered.files, expected);
}

}  // namespace
}  // namespace tallimor
