// Reading the command line and running one command. Every command builds its
// whole output first, so a failure half-way leaves standard output empty.
#include "tool/tool_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "console/failure.h"
#include "tool/divide_option.h"
#include "tool/list_reports.h"
#include "tool/terminal_width.h"
#include "tool/tool_error.h"
#include "tool/tool_files.h"
#include "tool/value_lists.h"

namespace tallimor {
namespace {

constexpr std::string_view kHelp =
    R"(Usage: tallimor-tool COMMAND [OPTION]... FILE
Reads and writes the data files (.TMF) of Tallimor outside the full-screen
program, with the program's own file and sum-up code.

Commands:
  show FILE.TMF
      The values, one a line in the program's number form (a blank before a
      positive value, so the digits line up under "-"), then the sum-up
      result stored in the file, if there is one.
  sum FILE.TMF [--divides 90,80,60 | --settings line.dll]
      The sum-up as the program computes it: the count, the sum (in single
      precision, in list order), the average, the counts at or above and
      below it; then minimum, maximum, median and standard deviation. With
      divides (1 to 20 thresholds, high to low, or those of a settings file)
      the band counts follow as a chart fitted to the terminal's width
      (COLUMNS, else the terminal, else 80 columns). A value on a threshold
      counts in the band that starts at it: 80 is in ">= 80, < 90".
  export FILE.TMF [--csv]
      The values as text, one a line, each the shortest decimal that imports
      again as the same bits (a value that is not finite, which the program
      never stores, comes out as inf or nan, and import refuses it). --csv
      puts the header line "value" first.
  import INPUT -o FILE.TMF
      Writes a data file of the values of INPUT (text or CSV as export
      writes them; "-" reads standard input), byte for byte as the program
      writes one, with no result ("-o -" writes it to standard output). A
      line that is not a number (or longer than 1024 characters), a value
      beyond the single range, more than 10000 values or no value at all is
      refused with its line number, and then no file is written.

The median of an even count is the mean of the two middle values; the
standard deviation is the population one (divided by the count). Both are
computed in double and shown, like every figure, in the number form.

Options:
  -h, --help   show this help and exit
  --version    show the version and exit

Exit status: 0 on success, 1 when a file cannot be used or the input is
refused, 2 when the command line is wrong.
)";

// The arguments of one command: options with or without a value, and the
// operands, read one by one.
class Arguments {
 public:
  Arguments(std::string command, const std::vector<std::string>& args)
      : command_(std::move(command)), args_(args) {}

  // The next argument, or nothing at the end; sets isOption for an option.
  std::optional<std::string> next(bool& isOption) {
    if (at_ >= args_.size()) return std::nullopt;
    std::string arg = args_[at_++];
    isOption = !operandsOnly_ && arg.size() > 1 && arg.front() == '-';
    if (isOption && arg == "--") {
      operandsOnly_ = true;
      return next(isOption);
    }
    return arg;
  }

  // The value of an option: behind "=" in it, or the next argument.
  std::string valueOf(const std::string& option, std::string_view name) {
    if (option.size() > name.size() && option[name.size()] == '=') {
      return option.substr(name.size() + 1);
    }
    if (option.size() > name.size()) return option.substr(name.size());  // -oFILE
    if (at_ >= args_.size()) throw error(std::string(name) + " needs a value");
    return args_[at_++];
  }

  // Tells whether the option is the named one, in any of its spellings.
  static bool is(const std::string& option, std::string_view name, bool shortJoined = false) {
    if (option == name) return true;
    if (option.starts_with(name) && option.size() > name.size()) {
      return option[name.size()] == '=' || shortJoined;
    }
    return false;
  }

  // A usage error of this command.
  ToolError error(const std::string& message) const {
    return usageError(command_ + ": " + message);
  }

 private:
  std::string command_;
  const std::vector<std::string>& args_;
  std::size_t at_ = 1;
  bool operandsOnly_ = false;
};

// What the command line of one command says.
struct Request {
  std::string file;
  std::optional<std::string> divides;
  std::optional<std::string> settings;
  std::optional<std::string> output;
  bool csv = false;
  bool help = false;
};

// Reads the options and the one operand of a command.
Request readRequest(const std::string& command, const std::vector<std::string>& args) {
  Arguments arguments(command, args);
  Request request;
  std::optional<std::string> operand;
  const auto once = [&arguments](std::optional<std::string>& slot, std::string_view name,
                                 std::string value) {
    if (slot) throw arguments.error(std::string(name) + " is given twice");
    slot = std::move(value);
  };
  bool isOption = false;
  while (auto arg = arguments.next(isOption)) {
    if (!isOption) {
      if (operand) throw arguments.error("unexpected argument '" + *arg + "'");
      operand = *arg;
    } else if (*arg == "-h" || *arg == "--help") {
      request.help = true;
    } else if (command == "sum" && Arguments::is(*arg, "--divides")) {
      once(request.divides, "--divides", arguments.valueOf(*arg, "--divides"));
    } else if (command == "sum" && Arguments::is(*arg, "--settings")) {
      once(request.settings, "--settings", arguments.valueOf(*arg, "--settings"));
    } else if (command == "export" && *arg == "--csv") {
      request.csv = true;
    } else if (command == "import" && Arguments::is(*arg, "-o", true)) {
      once(request.output, "-o", arguments.valueOf(*arg, "-o"));
    } else if (command == "import" && Arguments::is(*arg, "--output")) {
      once(request.output, "-o", arguments.valueOf(*arg, "--output"));
    } else {
      throw arguments.error("unknown option '" + *arg + "'");
    }
  }
  if (request.help) return request;
  if (!operand) throw arguments.error(command == "import" ? "missing INPUT" : "missing FILE.TMF");
  if (operand->empty()) throw arguments.error("an empty file name");
  request.file = *operand;
  if (request.divides && request.settings) {
    throw arguments.error("--divides and --settings cannot be used together");
  }
  if (command == "import" && !request.output) throw arguments.error("missing -o FILE.TMF");
  if (request.output && request.output->empty()) throw arguments.error("an empty file name");
  return request;
}

// The values of the text on an open descriptor, read a block at a time.
std::vector<float> readValues(int fd, const std::string& name) {
  ValueImport import(name);
  std::vector<char> buffer(65536);
  for (;;) {
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw ToolError{name + ": cannot read: " + std::strerror(errno)};
    if (got == 0) return import.finish();
    import.take(std::string_view(buffer.data(), static_cast<std::size_t>(got)));
  }
}

// The values of an import's input: a file, or standard input for "-".
std::vector<float> importInput(const std::string& input) {
  if (input == "-") return readValues(STDIN_FILENO, "standard input");
  const int fd = ::open(input.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throw ToolError{input + ": cannot open: " + std::strerror(errno)};
  try {
    std::vector<float> values = readValues(fd, input);
    ::close(fd);
    return values;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

// Runs one command and returns its output.
std::string runCommand(const std::string& command, const Request& request) {
  if (command == "show") return showReport(*loadDataFile(request.file));
  if (command == "export") return exportValues(*loadDataFile(request.file), request.csv);
  if (command == "sum") {
    const auto list = loadDataFile(request.file);
    Divides divides;
    if (request.divides) divides = parseDivides(*request.divides);
    if (request.settings) divides = dividesFromSettings(*request.settings);
    try {
      return sumReport(*list, divides, terminalWidth());
    } catch (const Failure& failure) {
      if (failure.code != kOverflow) throw;
      throw ToolError{request.file + ": the sum of the values leaves the single-precision range"};
    }
  }
  // import: every value is checked before anything is written; "-" as the
  // output is standard output, which then gets the data file's bytes.
  const std::vector<float> values = importInput(request.file);
  if (*request.output == "-") return dataFileBytesOf(values);
  writeDataFileOf(*request.output, values);
  return "";
}

}  // namespace

ToolRun runTool(const std::vector<std::string>& args) {
  ToolRun run;
  try {
    if (args.empty()) throw usageError("missing command");
    const std::string& command = args[0];
    if (command == "-h" || command == "--help") {
      run.out = kHelp;
      return run;
    }
    if (command == "--version") {
      run.out = std::string(kToolName) + " " + TALLIMOR_VERSION + "\n";
      return run;
    }
    if (command != "show" && command != "sum" && command != "export" && command != "import") {
      throw usageError(command.starts_with("-") ? "unknown option '" + command + "'"
                                                : "unknown command '" + command + "'");
    }
    const Request request = readRequest(command, args);
    run.out = request.help ? std::string(kHelp) : runCommand(command, request);
  } catch (const ToolError& error) {
    run.status = error.status;
    run.out.clear();
    run.err = std::string(kToolName) + ": " + error.message;
    if (error.status == kToolUsageError)
      run.err += " (try '" + std::string(kToolName) + " --help')";
  } catch (const std::bad_alloc&) {
    // Short of memory the command fails like any other, in one line.
    run.status = kToolFailed;
    run.out.clear();
    run.err = std::string(kToolName) + ": out of memory";
  }
  return run;
}

}  // namespace tallimor
