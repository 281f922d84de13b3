// The paper a report is drawn on: the system's paper size as /etc/papersize
// names it (or the PAPERSIZE setting, or the file PAPERCONF names, as other
// programs read them), by the names libpaper knows (a4, letter, legal, a5,
// b5, executive, ...); A4 when nothing names one, or when the name is not
// one of them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallimor {

struct Paper {
  double width = 0;  // in points, 1/72 inch
  double height = 0;
};

// ISO 216: 210 by 297 millimetres.
inline constexpr Paper kA4{210 * 72 / 25.4, 297 * 72 / 25.4};
inline constexpr Paper kLetter{612, 792};

// The paper of a name, in any case ("a4", "Letter", "legal"); none for a
// name that is not a paper size, or one too small to hold a report's page.
std::optional<Paper> knownPaper(std::string_view name);

// The paper a name gives: A4 for a name knownPaper does not know.
Paper paperNamed(std::string_view name);

// The paper of this machine. A name that is not known gives A4, and the
// line saying so in warning when one is given.
Paper systemPaper(std::string* warning = nullptr);

}  // namespace tallimor
