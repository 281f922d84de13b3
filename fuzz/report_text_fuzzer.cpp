// Fuzzes the texts the report takes from outside: any bytes as a title or a
// file name must come out as valid UTF-8 (checked by glib, not by the code
// under test) with no control character and at most the characters asked
// for and the ellipsis; any bytes as a printout must come out as pages of at
// most 66 lines of such text, as many lines as the bytes end.
#include <glib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "report/printout_pages.h"
#include "report/shown_text.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

// Tells whether the text is valid UTF-8 without a control character.
bool cleanText(const std::string& text) {
  if (g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr) == FALSE)
    return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::size_t most = size > 0 ? data[0] % 64 : 0;

  const std::string shown = shownText(bytes, most);
  check(cleanText(shown), "shown text is valid UTF-8 without control characters");
  check(g_utf8_strlen(shown.data(), static_cast<gssize>(shown.size())) <=
            static_cast<glong>(most) + 1,
        "shown text holds at most the characters asked for and the ellipsis");

  const auto pages = printoutPageLines(bytes);
  std::size_t lines = 0;
  for (const auto& page : pages) {
    check(page.size() <= kPrintoutLinesAPage, "a printout page holds at most 66 lines");
    for (const std::string& line : page) check(cleanText(line), "a printout line is clean text");
    lines += page.size();
  }
  // Every line feed ends a line; a form feed may end one more.
  const auto feeds = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\n'));
  const auto forms = static_cast<std::size_t>(std::count(bytes.begin(), bytes.end(), '\f'));
  check(lines >= feeds && lines <= feeds + forms + 1, "every line of the printout is kept");
  return 0;
}
