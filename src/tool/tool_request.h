// What the command line of one command of tallimor-tool asks for, read and
// checked before any work, by the command itself and by the report program
// it starts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tool/divide_option.h"
#include "tool/tool_error.h"

namespace tallimor {

struct Request {
  std::vector<std::string> files;  // the operands: one, or several for sum, report and combine
  std::optional<std::string> divides;
  std::optional<std::string> settings;
  std::optional<std::string> output;
  std::optional<std::string> title;
  bool csv = false;
  bool sample = false;                // sum: the sample standard deviation too
  std::optional<std::string> column;  // import: the field of the values
  bool decimalComma = false;          // import and export: "72,5"
  bool skipEmpty = false;             // import: lines of empty cells left out
  bool dropLowest = false;            // combine: each position's lowest mark left out
  std::optional<std::string> grades;  // show, sum and report: the bands' names, "A,B,C"
  bool help = false;
};

// Reads the options and operands of the command (args[0] is the command
// itself); a wrong command line throws a usage ToolError. It reads with
// getopt_long, whose state is the process's: one command line at a time.
Request readRequest(const std::string& command, const std::vector<std::string>& args);

// The divides the request names: those of --divides or of --settings, or
// none, with the names of --grades given to their bands.
Divides requestedDivides(const Request& request);

// A line for standard error: the program's name and the message, every
// control character in it shown as "?".
std::string noteLine(std::string_view message);

// The failed run's line for standard error: the program's name, the message,
// and for a usage error a pointer to --help.
std::string errorLine(const ToolError& error);

}  // namespace tallimor
