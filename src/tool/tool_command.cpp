// Reading the command line and running one command. Every command builds its
// whole output first, so a failure half-way leaves standard output empty.
#include "tool/tool_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "console/failure.h"
#include "system/interrupted_retry.h"
#include "system/os_calls.h"
#include "tool/combine_lists.h"
#include "tool/divide_option.h"
#include "tool/list_reports.h"
#include "tool/list_summary.h"
#include "tool/report_program.h"
#include "tool/sum_table.h"
#include "tool/terminal_width.h"
#include "tool/text_encoding.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/tool_request.h"
#include "tool/value_lists.h"

namespace tallimor {
namespace {

// Printed as it stands, for -h or --help in place of a command and for a help request among a
// command's options. The raw string needs its own delimiter: the text holds "(all)" in quotes, and
// that bracket followed by a quote would end a plain raw string there. The limits and defaults
// named in it are plain text, so a change to one of them in the code has to be made here by hand
// too.
constexpr std::string_view kHelp =
    R"help(Usage: tallimor-tool COMMAND [OPTION]... FILE...
Reads and writes the data files (.TMF) of Tallimor outside the full-screen
program, with the program's own file and sum-up code.

Commands:
  show FILE.TMF [--grades A,B,...]
      The values, one a line in the program's number form (a blank before a
      positive value, so the digits line up under "-"), then the sum-up
      result stored in the file, if there is one. A stored result that does
      not describe the values (the list was changed after its sum-up) is
      said so, with the sum, average and counts the values give. --grades
      names the stored band counts, one name each.
  sum FILE.TMF [--sample] [--divides 90,80,60 | --settings line.dll]
               [--grades A,B,C,D]
      The sum-up as the program computes it: the count, the sum (in single
      precision, in list order), the average, the counts at or above and
      below it; then minimum, maximum, median and the population standard
      deviation (--sample: the sample one too, as a spreadsheet's STDEV). With
      divides (1 to 20 thresholds, high to low, or those of a settings file)
      the band counts follow as a chart fitted to the terminal's width
      (COLUMNS, else the terminal, else 80 columns). A value on a threshold
      counts in the band that starts at it: 80 is in ">= 80, < 90". A
      settings file whose divide count is not a whole number from 0 to 20,
      or whose thresholds are not finite or not high to low, is refused.
      --grades gives the bands names, one a band, highest first (as many as
      the divides give bands): "A  >= 90" in the chart, "A >= 90" in the
      table's and the CSV's headings.
  sum FILE.TMF|DIRECTORY... [--csv] [--sample] [--divides ...|--settings ...]
                            [--grades ...]
      Several files (or one with --csv): a table of one row a file with the
      count, average, median, minimum, maximum, population standard
      deviation (--sample: and the sample one) and band counts under the
      same divides, then a row "(all)" for all the values together, summed
      in double precision (a file's row holds the program's single-precision
      figures); --csv gives the same as CSV. A directory stands for every
      data file in it (a regular file whose name ends in .tmf in any case:
      CLASS4A.tmf as CLASS4B.TMF), in the order of their names; an entry of
      such a name that is no regular file is named with why it is left out
      (exit 1), and emergency files (TMir 1.TMF) are left out with a line
      saying so (named, they are read). A file that cannot be read, or a
      directory without data files, is named on standard error and the
      others are still summed (exit 1); a last line there tells how many
      data files were read.
  report FILE.TMF|DIRECTORY... -o OUT [--divides ... | --settings ...]
         [--grades ...] [--title TEXT]
      Draws the report to OUT, a PDF (.pdf), SVG (.svg) or PNG (.png) file:
      the figures of sum, a chart of the bands, the values on an axis, and
      the list of values on numbered pages; for several files one page a
      file and a page comparing their bands; a directory and the count of
      files read are as for sum; --grades names the bands as for sum, in
      the chart and the comparison. SVG and PNG hold the first
      page. The paper is that of /etc/papersize (A4 when there is none).
      OUT is replaced only once the whole report is written.
  export FILE.TMF [--csv] [--decimal-comma]
      The values as text, one a line, each the shortest decimal that imports
      again as the same bits (a value that is not finite, which the program
      never stores, comes out as inf or nan, and import refuses it). --csv
      puts the header line "value" first. --decimal-comma writes "72,5";
      with --csv the lines are then "n;value" and "1;72,5", the position
      first, as spreadsheets that write decimal commas read them.
  import INPUT -o FILE.TMF [--column N|NAME] [--decimal-comma] [--skip-empty]
      Writes a data file of the values of INPUT ("-" reads standard input),
      byte for byte as the program writes one, with no result ("-o -" writes
      it to standard output). INPUT is text or CSV as export writes it, or
      the CSV a spreadsheet saves: fields separated by commas, semicolons or
      tabs (as in its first line), perhaps in double quotes, under a header
      line, which is one where no field is a number. The values are those of
      the column --column gives (by its number from 1 or its header's name),
      else of the only column holding a number in the first line of values;
      where several do, or only one with an empty header, it is refused
      naming them. Numbers have a decimal point and may group thousands with
      commas ("1,250.5"; in a single column only with the point);
      --decimal-comma reads "72,5" and "1.250,5" instead, also quoted between
      commas (Anna,"72,5"), and without it commas are decimal commas anyway
      while no point appears: between semicolons, and between commas or tabs
      where a number shows it ("1,250" alone may be either and is refused).
      Lines end in LF, CR LF or CR; a file that is not UTF-8 is read as
      Windows-1252 (Latin-1), saying so on standard error. A cell that is
      not a number (or a line longer than 1024 characters), an empty cell
      (--skip-empty leaves its line out and counts it on standard error), a
      field beyond the header's, a value beyond the single range, more than
      10000 values or no value at all is refused with its line, its field
      and the form expected, and then no file is written.
  combine FILE.TMF:WEIGHT... -o FILE.TMF [--drop-lowest]
      Writes a data file, with no result, whose value i is the weighted mean
      of value i of each file ("-o -" writes it to standard output). It
      relies on the files keeping the same order: each must list the same
      class, pupil by pupil, as typed; Arrange breaks that. Each operand is
      split at its last colon, so a name may hold colons ("a:b.tmf:2"); a
      weight is a number above 0 ("0.4", "2"), and the weights are made to
      sum to 1. --drop-lowest leaves out each position's lowest mark first
      (of equal lowest marks the one of the largest weight, which leaves the
      highest mean), the others' weights then summing to 1. The means are
      computed in double and rounded once to the single stored. Refused,
      and nothing written: files holding different numbers of values (each
      named with its count), fewer than two files, a file given twice, an
      output that is one of the files, and a weight that is empty, 0, below
      0 or not a finite number.

The median of an even count is the mean of the two middle values; the
population standard deviation is divided by the count, the sample one by
the count - 1 (a single value has none). They are computed in double and
shown, like every figure, in the number form.

Options:
  -h, --help   show this help and exit
  --version    show the version and exit

Exit status: 0 on success, 1 when a file cannot be used or the input is
refused, 2 when the command line is wrong.
)help";

// The note of the lines an import left out for their empty cells.
// Adds one line to what the run says on standard error.
void addErrorLine(ToolRun& run, const std::string& line) {
  // The line end goes between lines and not after the last one, so run.err never ends in one
  // through this function. The first line "a" gives "a", and a second line "b" gives "a\nb".
  if (!run.err.empty()) run.err += '\n';
  run.err += line;
}

std::string skippedNote(const std::string& name, const std::vector<std::size_t>& lines) {
  // Keeps the note short when a long column has many gaps. The count before the bracket is still
  // the full one: 12 lines show as "12 lines", ten numbers and then ", ...".
  constexpr std::size_t kLinesNamed = 10;
  std::string note = name + ": " + std::to_string(lines.size()) +
                     (lines.size() == 1 ? " line" : " lines") + " of an empty cell left out (";
  for (std::size_t i = 0; i < lines.size() && i < kLinesNamed; ++i) {
    note += (i == 0 ? "line " : ", ") + std::to_string(lines[i]);
  }
  // Compared with "greater than", so exactly ten lines are all named and the bracket closes
  // without the dots.
  return noteLine(note + (lines.size() > kLinesNamed ? ", ...)" : ")"));
}

// The values of the text on an open descriptor, read a block at a time; the
// note of the lines left out goes into the run's standard error.
std::vector<float> readValues(int fd, const std::string& name, const ImportOptions& options,
                              ToolRun& run) {
  // Lives across the whole loop because a block can end in the middle of a line or even of a
  // character; the import has to carry the rest over to the next block.
  ValueImport import(name, options);
  std::vector<char> buffer(65536);
  for (;;) {
    // The count is signed so that -1 for a failure stays apart from 0 for the end. A pipe or a
    // terminal may give fewer bytes than the buffer holds, which is no sign of the end.
    const ssize_t got =
        retryInterrupted([&] { return osCalls().read(fd, buffer.data(), buffer.size()); });
    if (got < 0) throw fileError(name, "read", std::strerror(errno));
    // Zero bytes mean the end of the input. Only here is the import finished and asked for its
    // notes, since a later block could still change both. An empty input gets here on the first
    // read, so finish() has to deal with having been given nothing.
    if (got == 0) {
      std::vector<float> values = import.finish();
      if (import.readWindows1252()) {
        // Assigned, not added: the import starts with an empty run.err, and this note is the first
        // to go into it. A call of readValues after other lines were collected would lose them.
        run.err = noteLine(name + ": not UTF-8, read as " + std::string(kEightBitEncoding));
      }
      if (!import.skippedLines().empty()) {
        addErrorLine(run, skippedNote(name, import.skippedLines()));
      }
      return values;
    }
    import.take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

// The values of an import's input: a file, or standard input for "-".
std::vector<float> importInput(const std::string& input, const Request& request, ToolRun& run) {
  const ImportOptions options{request.column, request.decimalComma, request.skipEmpty};
  // Descriptor 0 is read but not closed, as it was not opened here. Messages call it "standard
  // input" instead of "-". A file really named "-" can be given as "./-".
  if (input == "-") return readValues(STDIN_FILENO, "standard input", options, run);
  // O_CLOEXEC keeps the descriptor from being passed on to a program the process might execute.
  const int fd =
      retryInterrupted([&] { return osCalls().open(input.c_str(), O_RDONLY | O_CLOEXEC, 0); });
  if (fd < 0) throw fileError(input, "open", std::strerror(errno));
  // The descriptor is a bare int with no owner that closes it, so both ways out of the block must
  // close it: the normal return and any exception, be it a refused value or a lack of memory.
  try {
    std::vector<float> values = readValues(fd, input, options, run);
    osCalls().close(fd);
    return values;
  } catch (...) {
    // Closing may change errno, but a read failure has already put its reason into the exception
    // as text, so the message stays right.
    osCalls().close(fd);
    throw;
  }
}

// The sum of several files, or of one as CSV: the files that cannot be read
// are named in the run's error lines and the others still summed; a last
// line tells how many were read.
void sumOfFiles(const Request& request, const GatheredFiles& gathered, const Divides& divides,
                ToolRun& run) {
  // Records a failure without ending the run: the status becomes 1 and stays so, while the table
  // of the other files is kept. A ToolError that leaves this function instead reaches runTool,
  // which clears the output.
  const auto tell = [&run](const ToolError& error) {
    run.status = kToolFailed;
    addErrorLine(run, errorLine(error));
  };
  // The order of the error lines is fixed here: what gathering could not use, then its notes, then
  // files that fail while loading, then the count. Notes leave the status alone, so emergency
  // files passed over do not by themselves give exit 1.
  for (const ToolError& failure : gathered.failures) tell(failure);
  for (const std::string& note : gathered.notes) addErrorLine(run, noteLine(note));
  std::vector<NamedValues> files;
  for (const std::string& path : gathered.files) {
    try {
      std::vector<float> values = valuesOf(*loadDataFile(path));
      // Tested before the file joins the table, with no divides since only the sum matters. Two
      // values of 3e38 make 6e38, beyond the largest single of about 3.4e38, so the sum is
      // infinite. The error is caught just below, which leaves this one file out of its row and of
      // the "(all)" row.
      if (std::isinf(summariseValues(values, {}).sum)) throw sumOverflowError(path);
      files.push_back({path, std::move(values)});
    } catch (const ToolError& error) {
      tell(error);
    }
  }
  // With no file read the output stays empty, rather than a header over an "(all)" row without
  // figures.
  if (!files.empty()) run.out = sumTable(files, divides, {request.csv, request.sample});
  // Failures from gathering never got into gathered.files, so both are added before the files read
  // are taken off. With 1 such failure and 4 paths of which 3 load, 1 + 4 - 3 = 2 are unread. The
  // result cannot go below zero, as each path adds at most one entry to files. Notes are not
  // counted.
  const std::size_t unread = gathered.failures.size() + gathered.files.size() - files.size();
  addErrorLine(run, filesReadNote(files.size(), unread));
}

// Runs one command into the run.
void runCommand(const std::vector<std::string>& args, const Request& request, ToolRun& run) {
  // Relies on runTool having checked that args is not empty and that the command is a known one.
  // The next line needs at least one operand in request.files, as front() of an empty vector is
  // undefined.
  const std::string& command = args[0];
  const std::string& file = request.files.front();
  if (command == "show") {
    // Kept in a variable because it is used twice: for the report and, with --grades, to match the
    // names to the band counts stored in it. Without --grades an empty list of names is passed.
    const auto list = loadDataFile(file);
    run.out = showReport(*list, request.grades
                                    ? storedBandNames(*list, file, parseGrades(*request.grades))
                                    : std::vector<std::string>());
  } else if (command == "export") {
    run.out = exportValues(*loadDataFile(file), {request.csv, request.decimalComma});
  } else if (command == "sum") {
    // A directory is a set of files: its table has the row of them all.
    const GatheredFiles gathered = gatherDataFiles(request.files);
    // A directory gets the table even when it holds a single data file, so the form of the output
    // does not depend on how many files happen to be in it. A single named file without --csv goes
    // on to the full sum-up below.
    if (request.files.size() > 1 || request.csv || gathered.directoryNamed) {
      // The divides are worked out before sumOfFiles starts, so an error in them ends the command
      // before any data file is loaded, and no partial table appears.
      return sumOfFiles(request, gathered, requestedDivides(request), run);
    }
    // The data file is read before the settings, so its failure is the one told.
    const auto list = loadDataFile(file);
    const Divides divides = requestedDivides(request);
    // Covers only the report, as the list and the divides are built before it. An overflow is
    // turned into an error that names the file, the same one the table of several files uses; any
    // other failure is passed on unchanged.
    try {
      run.out = sumReport(*list, divides, terminalWidth(), request.sample);
    } catch (const Failure& failure) {
      if (failure.code != kOverflow) throw;
      throw sumOverflowError(file);
    }
  } else if (command == "report") {
    // Takes the raw arguments, not the request already read from them, and gives back only a
    // status; run.out and run.err are left as they are.
    run.status = runReportProgram(args);
  } else if (command == "combine") {
    combineFiles(request, run);
  } else {
    // import: every value is checked before anything is written; "-" as the
    // output is standard output, which then gets the data file's bytes.
    const std::vector<float> values = importInput(file, request, run);
    // Needs request.output to be set. The notes of the import go to run.err, so they cannot mix
    // with the bytes of the data file in run.out.
    if (*request.output == "-") {
      run.out = dataFileBytesOf(values);
    } else {
      writeDataFileOf(*request.output, values);
    }
  }
}

}  // namespace

// Collects everything in one ToolRun and writes nothing itself to the standard streams. The checks
// go from the cheapest on: a command is present, help or version, a known name, then its options,
// and only then the work.
ToolRun runTool(const std::vector<std::string>& args) {
  ToolRun run;
  try {
    // Has to come first, as args[0] is read right after it.
    if (args.empty()) throw usageError("missing command");
    const std::string& command = args[0];
    // Looks at the first argument only. A help option after a command is found by readRequest and
    // answered through request.help.
    if (command == "-h" || command == "--help") {
      run.out = kHelp;
      return run;
    }
    if (command == "--version") {
      run.out = std::string(kToolName) + " " + TALLIMOR_VERSION + "\n";
      return run;
    }
    // Must name the same commands as the branches of runCommand. The last branch there is a plain
    // else for import, so a name added only here would be run as an import.
    if (command != "show" && command != "sum" && command != "export" && command != "import" &&
        command != "report" && command != "combine") {
      // Only the wording depends on the dash: "--csv" in first place is an unknown option, "summ"
      // an unknown command. Both are usage errors with status 2.
      throw usageError(command.starts_with("-") ? "unknown option '" + command + "'"
                                                : "unknown command '" + command + "'");
    }
    const Request request = readRequest(command, args);
    if (request.help) {
      run.out = kHelp;
    } else {
      runCommand(args, request, run);
    }
  } catch (const ToolError& error) {
    // Output built so far is dropped, and the error line replaces any notes collected before it.
    // An import that noted its encoding and then could not write its file reports just the
    // failure.
    run.status = error.status;
    run.out.clear();
    run.err = errorLine(error);
  } catch (const std::bad_alloc&) {
    // Short of memory the command fails like any other, in one line.
    run.status = kToolFailed;
    // Clears what a command may already have put there, so that a failed run gives no output here
    // either.
    run.out.clear();
    run.err = std::string(kToolName) + ": out of memory";
  }
  return run;
}

}  // namespace tallimor
