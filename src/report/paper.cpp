// Reading the machine's paper size.
#include "report/paper.h"

#include <cstdlib>
#include <sstream>

#include "system/whole_read.h"

namespace tallimor {
namespace {

// A paper size by its name, in millimetres or in inches.
struct NamedSize {
  const char* name;
  double width;
  double height;
  bool inches;
};

// The sizes libpaper names, A6 and larger (smaller ones hold no report's
// page between its margins).
constexpr NamedSize kSizes[] = {
    {"a0", 841, 1189, false},       {"a1", 594, 841, false},
    {"a2", 420, 594, false},        {"a3", 297, 420, false},
    {"a4", 210, 297, false},        {"a5", 148, 210, false},
    {"a6", 105, 148, false},        {"b0", 1000, 1414, false},
    {"b1", 707, 1000, false},       {"b2", 500, 707, false},
    {"b3", 353, 500, false},        {"b4", 250, 353, false},
    {"b5", 176, 250, false},        {"b6", 125, 176, false},
    {"c5", 162, 229, false},        {"letter", 8.5, 11, true},
    {"legal", 8.5, 14, true},       {"executive", 7.25, 10.5, true},
    {"halfletter", 5.5, 8.5, true}, {"half-letter", 5.5, 8.5, true},
    {"statement", 5.5, 8.5, true},  {"note", 7.5, 10, true},
    {"tabloid", 11, 17, true},      {"ledger", 17, 11, true},
    {"11x17", 11, 17, true},        {"10x14", 10, 14, true},
    {"folio", 8.5, 13, true},       {"flsa", 8.5, 13, true},
    {"flse", 8.5, 13, true},        {"quarto", 8.5, 10.83, true},
    {"archa", 9, 12, true},         {"archb", 12, 18, true},
    {"archc", 18, 24, true},        {"archd", 24, 36, true},
    {"arche", 36, 48, true},        {"csheet", 17, 22, true},
    {"dsheet", 22, 34, true},       {"esheet", 34, 44, true},
};

// The first word of the first line that is neither blank nor a comment.
std::string firstName(std::istream& in) {
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t start = line.find_first_not_of(" \t\r");
    if (start == std::string::npos || line[start] == '#') continue;
    return line.substr(start, line.find_first_of(" \t\r", start) - start);
  }
  return "";
}

// The paper the name gives, with the warning when it is not known.
Paper paperOf(const std::string& name, std::string* warning) {
  if (name.empty()) return kA4;
  if (const std::optional<Paper> paper = knownPaper(name)) return *paper;
  if (warning != nullptr) {
    *warning = "the paper size \"" + name + "\" is not one known here; the report is drawn on A4";
  }
  return kA4;
}

}  // namespace

std::optional<Paper> knownPaper(std::string_view name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  for (const NamedSize& size : kSizes) {
    if (lower != size.name) continue;
    if (size.inches) return Paper{size.width * 72, size.height * 72};
    return Paper{size.width * 72 / 25.4, size.height * 72 / 25.4};
  }
  return std::nullopt;
}

Paper paperNamed(std::string_view name) { return knownPaper(name).value_or(kA4); }

Paper systemPaper(std::string* warning) {
  if (const char* size = std::getenv("PAPERSIZE"); size != nullptr && *size != '\0') {
    return paperOf(size, warning);
  }
  const char* conf = std::getenv("PAPERCONF");
  // A missing or unreadable file names no paper: A4 then.
  std::string text;
  readWholeFile(conf != nullptr && *conf != '\0' ? conf : "/etc/papersize", text);
  std::istringstream in(text);
  return paperOf(firstName(in), warning);
}

}  // namespace tallimor
