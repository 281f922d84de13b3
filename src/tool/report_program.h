// The drawn report is made by a program of its own, tallimor-report, so that
// the commands that draw nothing never load the drawing libraries.
#pragma once

#include <string>
#include <vector>

namespace tallimor {

// The report program's name, as it is installed beside the tool's helpers.
inline constexpr const char* kReportProgram = "tallimor-report";
// The package that installs it, where the distribution packages Tallimor.
inline constexpr const char* kReportPackage = "tallimor-report";

// Runs the report program with the tool's arguments (the command "report"
// first) on the tool's own standard input, output and error, and returns its
// exit status. A report program that is not installed, or cannot be started,
// throws ToolError saying so.
int runReportProgram(const std::vector<std::string>& args);

}  // namespace tallimor
