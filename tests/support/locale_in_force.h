// A named locale in force for the length of a test, for both the C library
// and the C++ streams, put back as it was afterwards. A locale the system
// has not generated is made with localedef into a temporary directory of
// the test's own (LOCPATH points there), never into the system's.
#pragma once

#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <string>

#include "support/scoped_variable.h"
#include "support/temp_dir.h"

namespace tallimor::testing {

class LocaleInForce {
 public:
  // name as "de_DE.UTF-8": language_TERRITORY.charmap. inForce() tells
  // whether it could be had.
  explicit LocaleInForce(const std::string& name)
      : savedC_(std::setlocale(LC_ALL, nullptr)), savedCpp_(std::locale()) {
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) generate(name);
    if (std::setlocale(LC_ALL, name.c_str()) == nullptr) return;
    try {
      std::locale::global(std::locale(name));
      inForce_ = true;
    } catch (const std::runtime_error&) {
      std::setlocale(LC_ALL, savedC_.c_str());
    }
  }
  ~LocaleInForce() {
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
  }
  LocaleInForce(const LocaleInForce&) = delete;
  LocaleInForce& operator=(const LocaleInForce&) = delete;

  bool inForce() const { return inForce_; }

 private:
  void generate(const std::string& name) {
    const std::size_t dot = name.find('.');
    if (dot == std::string::npos) return;
    const std::string command = "localedef -i " + name.substr(0, dot) + " -f " +
                                name.substr(dot + 1) + " " + directory_.file(name) +
                                " >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return;
    path_.emplace("LOCPATH", directory_.path().c_str());
  }

  std::string savedC_;
  std::locale savedCpp_;
  TempDir directory_;
  std::optional<ScopedVariable> path_;
  bool inForce_ = false;
};

}  // namespace tallimor::testing
