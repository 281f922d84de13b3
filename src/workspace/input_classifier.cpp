// The classifier's rules, applied in order: empty, command word, number
// test, value fit.
#include "workspace/input_classifier.h"

#include <array>
#include <cmath>

#include "console/ascii.h"
#include "console/failure.h"
#include "console/number_form.h"

namespace tallimor {
namespace {

constexpr std::array<std::string_view, 5> kCommandWords{"file", "help", "edit", "start", "scan"};

bool isCommandWord(std::string_view text) {
  std::string copy = lowerCase(text);
  std::string_view word = copy;
  while (!word.empty() && word.back() == ' ') word.remove_suffix(1);
  while (!word.empty() && word.front() == ' ') word.remove_prefix(1);
  for (std::string_view command : kCommandWords) {
    if (word == command) return true;
  }
  return false;
}

// Signs and points may stand anywhere and repeat; only the exponent letter
// is limited to one, and never as the first character.
bool passesNumberTest(std::string_view text) {
  int exponents = 0;
  bool accepted = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i > 0 && (c == 'e' || c == 'E')) {
      if (++exponents > 1) accepted = false;
      continue;
    }
    if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')) accepted = false;
  }
  return accepted;
}

}  // namespace

float inputValue(std::string_view text) {
  double value = numberValue(text);
  if (!fitsSingle(value)) return value > 0 ? HUGE_VALF : -HUGE_VALF;
  return static_cast<float>(value);
}

InputJudgement judgeInput(std::string_view text) {
  if (text.empty()) return {InputKind::Empty};
  if (isCommandWord(text)) return {InputKind::CommandWord};
  if (!passesNumberTest(text)) return {InputKind::Bad};
  if (!fitsSingle(numberValue(text))) return {InputKind::Number, true};
  return {InputKind::Number};
}

InputKind classifyInput(Workspace& ws, std::string_view text) {
  armTrap(ws, Trap::InputTrap);
  InputJudgement judgement = judgeInput(text);
  if (judgement.overflow) throw Failure(kOverflow);
  return judgement.kind;
}

}  // namespace tallimor
