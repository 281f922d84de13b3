// The paper a report is drawn on: the system's paper size as /etc/papersize
// names it (or the PAPERSIZE setting, or the file PAPERCONF names, as other
// programs read them), A4 or Letter; A4 when nothing names one.
#pragma once

#include <string>
#include <string_view>

namespace tallimor {

struct Paper {
  double width = 0;  // in points, 1/72 inch
  double height = 0;
};

inline constexpr Paper kA4{595.276, 841.890};
inline constexpr Paper kLetter{612, 792};

// The paper a name gives ("a4", "Letter", ...): Letter for "letter", A4 for
// anything else.
Paper paperNamed(std::string_view name);

// The paper of this machine.
Paper systemPaper();

}  // namespace tallimor
