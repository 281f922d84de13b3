// The digits of a page number, gathered key by key.
#include "help/page_number_entry.h"

#include "console/keys.h"

namespace tallimor {
namespace {

// More digits than any help program has pages can never name one, so the
// entry stops gathering them there.
constexpr std::size_t kMostDigits = 3;

}  // namespace

PageNumberEntry::Outcome PageNumberEntry::take(int code) {
  if (code >= '0' && code <= '9') {
    if (digits_.size() < kMostDigits) digits_ += static_cast<char>(code);
    return Outcome::Typing;
  }
  if (!digits_.empty() && code == kKeyBackspace) {
    digits_.pop_back();
    return Outcome::Typing;
  }
  if (!digits_.empty() && code == kKeyEnter) {
    entered_ = digits_;
    digits_.clear();
    return Outcome::Entered;
  }
  digits_.clear();
  return Outcome::NotTaken;
}

std::optional<std::size_t> PageNumberEntry::chosenPage(std::size_t count) const {
  if (entered_.empty()) return std::nullopt;
  const std::size_t number = std::stoul(entered_);
  if (number < 1 || number > count) return std::nullopt;
  return number - 1;
}

}  // namespace tallimor
