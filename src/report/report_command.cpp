// Reading the data files and drawing them, or drawing a printout.
#include "report/report_command.h"

#include <cmath>
#include <cstring>
#include <ctime>

#include "report/document.h"
#include "report/printout_pages.h"
#include "report/report_pages.h"
#include "system/whole_read.h"
#include "tool/list_summary.h"
#include "tool/stored_result.h"
#include "tool/tool_command.h"
#include "tool/tool_files.h"
#include "tool/tool_request.h"

namespace tallimor {
namespace {

// Today as the report shows it: "24 December 2026".
std::string today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  static const char* const kMonths[] = {"January",   "February", "March",    "April",
                                        "May",       "June",     "July",     "August",
                                        "September", "October",  "November", "December"};
  return std::to_string(local.tm_mday) + " " + kMonths[local.tm_mon] + " " +
         std::to_string(local.tm_year + 1900);
}

// The title when none is given: the file's name without its directory, or
// the names of them all.
std::string defaultTitle(const std::vector<std::string>& files) {
  std::string title = files.size() == 1 ? "" : "Marks of ";
  for (std::size_t i = 0; i < files.size(); ++i) {
    title += (i == 0 ? "" : i + 1 == files.size() ? " and " : ", ") + fileTitle(files[i]);
  }
  return title;
}

// The whole of a file's bytes; throws ToolError when it cannot be read.
std::string fileBytes(const std::string& path) {
  std::string bytes;
  if (const int error = readWholeFile(path, bytes); error != 0) {
    throw ToolError{path + ": cannot read: " + std::strerror(error)};
  }
  return bytes;
}

// The printout in the file input drawn into the PDF output.
void printoutToPdf(const std::vector<std::string>& args) {
  if (args.size() != 4 || args[2] != "-o") {
    throw usageError("--printout: give --printout INPUT -o OUT.pdf");
  }
  const std::vector<std::vector<std::string>> lines = printoutPageLines(fileBytes(args[1]));
  writeDocument(args[3], DocumentFormat::Pdf, systemPaper(), printoutPages(lines));
}

// The report of the request's files; the files that cannot be read are
// named in the run and the others still drawn.
void drawReport(const Request& request, ToolRun& run) {
  const DocumentFormat format = documentFormat(*request.output);
  const GatheredFiles gathered = gatherDataFiles(request.files);
  ReportSetup setup{request.title.value_or(defaultTitle(gathered.files)), today(),
                    requestedDivides(request), format != DocumentFormat::Pdf};
  for (const ToolError& failure : gathered.failures) {
    run.status = kToolFailed;
    run.err += (run.err.empty() ? "" : "\n") + errorLine(failure);
  }
  for (const std::string& note : gathered.notes)
    run.err += (run.err.empty() ? "" : "\n") + noteLine(note);
  std::vector<ReportedList> lists;
  for (const std::string& path : gathered.files) {
    try {
      const std::unique_ptr<ListRecord> file = loadDataFile(path);
      ReportedList list = reportedList(path, valuesOf(*file), setup.divides);
      if (std::isinf(list.summary.sum)) {
        throw sumOverflowError(path);
      }
      const std::optional<StoredResultCheck> check = checkStoredResult(*file);
      if (check && !check->describesValues)
        list.staleResult =
            StoredFigures{file->result.resultSum, file->result.resultAverage,
                          file->result.resultAboveCount, file->result.resultBelowCount};
      lists.push_back(std::move(list));
    } catch (const ToolError& error) {
      run.status = kToolFailed;
      run.err += (run.err.empty() ? "" : "\n") + errorLine(error);
    }
  }
  // Of several files, or those of a directory, a line tells how many were read.
  if (request.files.size() > 1 || gathered.directoryNamed) {
    run.err += (run.err.empty() ? "" : "\n") +
               filesReadNote(lists.size(),
                             gathered.failures.size() + gathered.files.size() - lists.size());
  }
  if (lists.empty()) return;
  std::string paperWarning;
  const Paper paper = systemPaper(&paperWarning);
  if (!paperWarning.empty()) {
    run.err += (run.err.empty() ? "" : "\n") + noteLine("report: " + paperWarning);
  }
  writeDocument(*request.output, format, paper, reportPages(lists, setup, paper));
}

}  // namespace

ToolRun runReportCommand(const std::vector<std::string>& args) {
  ToolRun run;
  try {
    if (!args.empty() && args[0] == "--printout") {
      printoutToPdf(args);
    } else {
      if (args.empty() || args[0] != "report") throw usageError("report: not a report command");
      const Request request = readRequest("report", args);
      if (!request.help) drawReport(request, run);
    }
  } catch (const ToolError& error) {
    run.status = error.status;
    run.err += (run.err.empty() ? "" : "\n") + errorLine(error);
  }
  return run;
}

}  // namespace tallimor
