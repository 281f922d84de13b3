// The byte-wise letter case and blank trimming every command word and name
// goes through.
#include "console/ascii.h"

#include <gtest/gtest.h>

namespace tallimor {
namespace {

TEST(Ascii, CaseConversionTouchesOnlyTheLettersAToZ) {
  EXPECT_EQ(lowerCase("FiLe \xc9X1"), "file \xc9x1");
  EXPECT_EQ(upperCase("marks.tmf \xe9"), "MARKS.TMF \xe9");
  EXPECT_EQ(upperCase("@[`{"), "@[`{");  // the bytes beside the letters
  EXPECT_EQ(lowerCase("@[`{"), "@[`{");
}

TEST(Ascii, TrimmingTakesSpacesAndTabsFromBothEndsOnly) {
  const struct {
    std::string_view text;
    std::string_view trimmed;
  } cases[] = {
      {" \tdir a b\t ", "dir a b"}, {"   ", ""}, {"", ""}, {"x", "x"}, {"\nx\n", "\nx\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(trimBlanks(c.text), c.trimmed) << c.text;
}

}  // namespace
}  // namespace tallimor
