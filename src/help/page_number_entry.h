// A page's number typed in the help pager: digits gather until Enter goes
// to that page; Backspace takes back the last digit, and any other key
// forgets them and does its own work.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace tallimor {

class PageNumberEntry {
 public:
  // What a key did to the number being typed.
  enum class Outcome {
    NotTaken,  // the key is not the entry's; any digits typed are forgotten
    Typing,    // a digit was added or taken back
    Entered,   // Enter ended the number; chosenPage says where it leads
  };

  // Takes the key when it belongs to a number: a digit, or Backspace or
  // Enter once a digit has been typed.
  Outcome take(int code);

  // The digits typed so far, shown on the key line while they gather.
  const std::string& digits() const { return digits_; }

  // After Entered: the page the number named, counted from 0, when one of
  // the count pages has that number; nothing for any other number.
  std::optional<std::size_t> chosenPage(std::size_t count) const;

 private:
  std::string digits_;
  std::string entered_;
};

}  // namespace tallimor
