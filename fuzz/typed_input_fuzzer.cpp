// Fuzzes typed input: the console reads its keys from the fuzz bytes, with a
// zero byte and the byte after it standing for a key without a character.
// Between inputs, bytes choose the next input (a text, a single, an integer
// or a long), the prompt and where the cursor stands. The value each input
// returns must be the item of the last line typed, every line before it in
// the same input must have been refused, and each line's reading must agree
// across the item types. The screen must show each line as it is typed.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/device.h"
#include "console/failure.h"
#include "console/keys.h"
#include "console/number_form.h"
#include "console/typed_item.h"
#include "fuzz_check.h"

using namespace tallimor;
using namespace tallimor::fuzzing;

namespace {

constexpr std::size_t kLongestLine = 255;

// A device whose keys are the fuzz bytes. It keeps the lines the keys type,
// edited as a user sees them edited, to hold the console's results against.
class FuzzKeys : public Device {
 public:
  FuzzKeys(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // The next byte as a choice between inputs; the run ends when none is left.
  int choice() {
    if (next_ >= size_) throw InputExhausted{};
    return data_[next_++];
  }

  void present(const TextScreen& screen) override {
    check(screen.row() >= 1 && screen.row() <= kScreenRows, "the cursor row is on the screen");
    check(screen.column() >= 1 && screen.column() <= kScreenColumns,
          "the cursor column is on the screen");
    if (lineStarts_) {
      // Typed text goes where the next character would be written: behind
      // the cursor, on row 24 when it stands on row 25 (never written), and
      // on the next row after a full one.
      const int row = std::min(screen.row(), kTextRows);
      start_ = (row - 1) * kScreenColumns + screen.column() - 1 + (screen.columnsLeft() == 0);
      startScrolls_ = screen.scrollCount();
      lineStarts_ = false;
    }
    checkEcho(screen);
  }

  std::optional<int> waitKey(int timeoutMs, bool consume) override {
    if (next_ >= size_) {
      if (timeoutMs < 0) throw InputExhausted{};
      return std::nullopt;
    }
    int key = data_[next_];
    std::size_t length = 1;
    if (key == 0 && next_ + 1 < size_) {
      key = kKeyExtended + data_[next_ + 1];
      length = 2;
    }
    if (consume) {
      next_ += length;
      typed(key);
    }
    return key;
  }

  std::int64_t monotonicMs() override { return 0; }
  std::tm localTime() override { return {}; }
  void beep() override { ++beeps; }
  void playNotes(const std::vector<Note>&) override {}
  bool runProgram(const std::string&, const std::vector<std::string>&) override { return false; }

  std::vector<std::string> lines;  // every line finished with Enter
  int beeps = 0;
  int refusedKeys = 0;  // characters typed into a full line

 private:
  // Checks that the screen shows the line typed so far from where it began,
  // as far as it has not scrolled away, with a blank behind it after a
  // character was taken away.
  void checkEcho(const TextScreen& screen) const {
    const long shift = (screen.scrollCount() - startScrolls_) * kScreenColumns;
    const std::size_t shown = typing_.size() + (erased_ ? 1 : 0);
    for (std::size_t i = 0; i < shown; ++i) {
      const long index = start_ - shift + static_cast<long>(i);
      if (index < 0) continue;
      const int row = static_cast<int>(index / kScreenColumns) + 1;
      const int column = static_cast<int>(index % kScreenColumns) + 1;
      check(row <= kTextRows, "the typed line stays in the text area");
      const auto expected = static_cast<std::uint8_t>(i < typing_.size() ? typing_[i] : ' ');
      check(screen.cell(row, column).ch == expected, "the line is shown where it is typed");
    }
  }

  // Edits the line being typed as the key does.
  void typed(int key) {
    erased_ = false;
    if (key == kKeyEnter || key == '\n') {
      lines.push_back(typing_);
      typing_.clear();
      lineStarts_ = true;
    } else if (key == kKeyBackspace || key == 127) {
      erased_ = !typing_.empty();
      if (!typing_.empty()) typing_.pop_back();
    } else if (key == kKeyEsc) {
      erased_ = !typing_.empty();
      typing_.clear();
    } else if (key >= 32 && key <= 255) {
      if (typing_.size() < kLongestLine) {
        typing_ += static_cast<char>(key);
      } else {
        ++refusedKeys;
      }
    }
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t next_ = 0;
  std::string typing_;
  // Where the line being typed began, as a cell index from row 1, column 1,
  // and the scroll count then; erased_ after a key that took text away.
  bool lineStarts_ = true;
  long start_ = 0;
  long startScrolls_ = 0;
  bool erased_ = false;
};

// The integer a line reads as, rounded to nearest with halves to even, or
// nullopt when it lies outside the type.
template <class T>
std::optional<T> wholeValue(const std::string& line) {
  const double rounded = std::nearbyint(numberValue(line));
  if (!(rounded >= std::numeric_limits<T>::min() && rounded <= std::numeric_limits<T>::max())) {
    return std::nullopt;
  }
  return static_cast<T>(rounded);
}

// Checks that the readings of a line as each item type agree with each other
// and with the number syntax.
void checkReadings(const std::string& line) {
  const auto single = singleItem(line);
  const auto integer = integerItem(line);
  const auto whole = longItem(line);
  if (single.verdict == ItemVerdict::Redo) {
    check(integer.verdict == ItemVerdict::Redo && whole.verdict == ItemVerdict::Redo,
          "a line that is no number is no integer");
    return;
  }
  if (single.verdict == ItemVerdict::Ok) {
    check(single.value == static_cast<float>(numberValue(line)), "a single is the line's value");
  }
  const auto integerValue = wholeValue<std::int16_t>(line);
  check(integer.verdict == (integerValue ? ItemVerdict::Ok : ItemVerdict::Overflow),
        "an integer overflows exactly outside its range");
  check(!integerValue || integer.value == *integerValue, "an integer rounds halves to even");
  const auto longValue = wholeValue<std::int32_t>(line);
  check(whole.verdict == (longValue ? ItemVerdict::Ok : ItemVerdict::Overflow),
        "a long overflows exactly outside its range");
  check(!longValue || whole.value == *longValue, "a long rounds halves to even");

  const auto text = textItem(line);
  check(text.verdict != ItemVerdict::Ok || line.find(text.value) != std::string::npos,
        "a text item is a part of its line");
}

// Checks one input: lines refused until the last, whose item it returned.
template <class T, class Parse>
void checkInput(const FuzzKeys& keys, std::size_t firstLine, const T& value, Parse parse) {
  check(keys.lines.size() > firstLine, "an input returns only after a line");
  for (std::size_t i = firstLine; i + 1 < keys.lines.size(); ++i) {
    check(parse(keys.lines[i]).verdict != ItemVerdict::Ok, "only a refused line is asked again");
  }
  const auto last = parse(keys.lines.back());
  check(last.verdict == ItemVerdict::Ok, "the line an input returns on is accepted");
  check(last.value == value, "an input returns the item of its last line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzKeys keys(data, size);
  Console console(keys);
  try {
    for (;;) {
      const int kind = keys.choice();
      const int row = 1 + keys.choice() % kScreenRows;
      const int column = 1 + keys.choice() % kScreenColumns;
      console.locate(row, column);
      const std::string prompt(static_cast<std::size_t>(kind >> 3) * 3, 'p');
      const bool questionMark = (kind & 4) != 0;
      const std::size_t firstLine = keys.lines.size();
      switch (kind & 3) {
        case 0:
          checkInput(keys, firstLine, console.inputLine(prompt, questionMark), textItem);
          break;
        case 1:
          checkInput(keys, firstLine, console.inputNumber(prompt, questionMark), singleItem);
          break;
        case 2:
          checkInput(keys, firstLine, console.inputInteger(prompt, questionMark), integerItem);
          break;
        default:
          checkInput(keys, firstLine, console.inputLong(prompt, questionMark), longItem);
          break;
      }
    }
  } catch (const InputExhausted&) {
  }
  for (const std::string& line : keys.lines) checkReadings(line);
  check(keys.beeps == keys.refusedKeys, "a character into a full line beeps, and only that");
  return 0;
}
