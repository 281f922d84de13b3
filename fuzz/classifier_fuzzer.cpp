// Fuzzes the input classifier with any bytes as a typed line. Its verdict
// must follow the rules in order (nothing, a command word, the number test,
// the value fit), classifying must arm the input trap and fail with the
// overflow code exactly for a number too large, and the value stored for a
// number must be the single nearest the text's value.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/ascii.h"
#include "console/failure.h"
#include "console/number_form.h"
#include "fuzz_check.h"
#include "workspace/input_classifier.h"
#include "workspace/workspace.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

// Whether the text, without blanks at either end and in any case, is one of
// the command words.
bool isCommandWord(std::string_view text) {
  std::string word;
  for (char c : text) word += (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c;
  const std::size_t first = word.find_first_not_of(' ');
  if (first == std::string::npos) return false;
  word = word.substr(first, word.find_last_not_of(' ') - first + 1);
  for (std::string_view command : {"file", "help", "edit", "start", "scan"}) {
    if (word == command) return true;
  }
  return false;
}

// Whether the text has only digits, signs and points, and at most one
// exponent letter that is not its first character.
bool looksNumeric(std::string_view text) {
  int exponents = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == 'e' || c == 'E') {
      if (i == 0 || ++exponents > 1) return false;
    } else if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) {
      return false;
    }
  }
  return true;
}

// Checks that the case changes touch the ASCII letters only.
void checkCaseChanges(std::string_view text) {
  const std::string lower = lowerCase(text);
  const std::string upper = upperCase(text);
  check(lower.size() == text.size() && upper.size() == text.size(), "case changes keep the length");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool capital = c >= 'A' && c <= 'Z';
    const bool small = c >= 'a' && c <= 'z';
    check(lower[i] == (capital ? static_cast<char>(c - 'A' + 'a') : c), "lowerCase");
    check(upper[i] == (small ? static_cast<char>(c - 'a' + 'A') : c), "upperCase");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const InputJudgement judgement = judgeInput(text);

  InputKind expected = InputKind::Bad;
  if (text.empty()) {
    expected = InputKind::Empty;
  } else if (isCommandWord(text)) {
    expected = InputKind::CommandWord;
  } else if (looksNumeric(text)) {
    expected = InputKind::Number;
  }
  check(judgement.kind == expected, "the verdict follows the rules in order");
  const bool tooLarge = expected == InputKind::Number && !fitsSingle(numberValue(text));
  check(judgement.overflow == tooLarge, "overflow only for a number too large for a single");

  static Workspace ws;
  ws.trapInForce = Trap::CrashTrap;
  try {
    check(classifyInput(ws, text) == judgement.kind, "classifying gives the verdict");
    check(!tooLarge, "a number too large does not return");
  } catch (const Failure& failure) {
    check(tooLarge && failure.code == kOverflow, "only a number too large fails, with overflow");
  }
  check(ws.trapInForce == Trap::InputTrap, "classifying arms the input trap");

  if (expected == InputKind::Number) {
    const float value = inputValue(text);
    const double exact = numberValue(text);
    if (tooLarge) {
      check(std::isinf(value) && (value > 0) == (exact > 0),
            "a value too large stores as infinity");
    } else {
      check(std::isfinite(value) && value == static_cast<float>(exact),
            "a number stores as the nearest single");
    }
  }
  checkCaseChanges(text);
  return 0;
}
