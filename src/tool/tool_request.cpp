// Reading the options and operands of one command.
#include "tool/tool_request.h"

#include <getopt.h>

#include <string_view>
#include <utility>

#include "tool/terminal_text.h"
#include "tool/tool_command.h"

namespace tallimor {
namespace {

// What getopt_long returns for each option; the short ones are their letter.
enum OptionCode : int {
  kOperand = 1,  // an operand, in line with the options
  kMissingValue = ':',
  kUnknown = '?',
  kHelpCode = 'h',
  kOutputCode = 'o',
  kOutputLong = 256,
  kDividesCode,
  kSettingsCode,
  kCsvCode,
  kSampleCode,
  kColumnCode,
  kDecimalCommaCode,
  kSkipEmptyCode,
  kTitleCode,
  kDropLowestCode,
  kGradesCode,
};

// The long options of every command, each with the commands that take it.
struct LongOption {
  option spec;
  std::string_view commands;  // each between blanks: " sum report "
};

const LongOption kLongOptions[] = {
    {{"help", no_argument, nullptr, kHelpCode}, " show sum report export import combine "},
    {{"divides", required_argument, nullptr, kDividesCode}, " sum report "},
    {{"settings", required_argument, nullptr, kSettingsCode}, " sum report "},
    {{"csv", no_argument, nullptr, kCsvCode}, " sum export "},
    {{"sample", no_argument, nullptr, kSampleCode}, " sum "},
    {{"column", required_argument, nullptr, kColumnCode}, " import "},
    {{"decimal-comma", no_argument, nullptr, kDecimalCommaCode}, " import export "},
    {{"skip-empty", no_argument, nullptr, kSkipEmptyCode}, " import "},
    {{"title", required_argument, nullptr, kTitleCode}, " report "},
    {{"grades", required_argument, nullptr, kGradesCode}, " show sum report "},
    {{"drop-lowest", no_argument, nullptr, kDropLowestCode}, " combine "},
    {{"output", required_argument, nullptr, kOutputLong}, " import report combine "},
};

// The arguments of one command read by getopt_long, in their order: "-" in
// front returns operands in line (the first fault of the line is the one
// told), ":" reports a missing value apart from an unknown option. On top,
// the spellings getopt_long would take beyond the whole names are refused:
// abbreviated long options and clustered short ones.
class Arguments {
 public:
  Arguments(std::string command, const std::vector<std::string>& args)
      : command_(std::move(command)), args_(args) {
    const bool writesFile = command_ == "import" || command_ == "report" || command_ == "combine";
    shortOptions_ = writesFile ? "-:ho:" : "-:h";
    for (const LongOption& option : kLongOptions) {
      if (option.commands.find(" " + command_ + " ") != std::string_view::npos) {
        longOptions_.push_back(option.spec);
      }
    }
    longOptions_.push_back({});
    for (std::string& arg : args_) argv_.push_back(arg.data());
    argv_.push_back(nullptr);
    optind = 0;  // glibc's full reset: every command line is read from its start
    opterr = 0;  // the messages are the command's own
  }

  // The code of the next option or operand (its text in text), or -1 at the
  // end of the options; the operands after "--" are then those from
  // firstAfterOptions() on. value holds an option's value.
  int next(std::string& text, std::string& value) {
    const int at = optind == 0 ? 1 : optind;
    const int code = getopt_long(static_cast<int>(args_.size()), argv_.data(), shortOptions_,
                                 longOptions_.data(), nullptr);
    if (code == -1) return code;
    text = args_[static_cast<std::size_t>(at)];
    if (code == kOperand) return code;
    const int named = code == kMissingValue ? optopt : code;
    if (code == kUnknown || !spelledWhole(text, named)) {
      throw error("unknown option '" + text + "'");
    }
    if (code == kMissingValue) throw error(nameOf(named) + " needs a value");
    value = optarg == nullptr ? "" : optarg;
    // -o=FILE is -o FILE, as --output=FILE is.
    if (named == kOutputCode && optarg == argv_[static_cast<std::size_t>(at)] + 2 &&
        value.starts_with("=")) {
      value.erase(0, 1);
    }
    return code;
  }

  // The index of the first argument after the options.
  std::size_t firstAfterOptions() const { return static_cast<std::size_t>(optind); }

  // The argument at an index.
  const std::string& operator[](std::size_t at) const { return args_[at]; }

  // The number of arguments, the command included.
  std::size_t size() const { return args_.size(); }

  // The option's name as the messages give it: "-o" or "--divides".
  std::string nameOf(int code) const {
    if (code < kOutputLong) return std::string("-") + static_cast<char>(code);
    for (const option& spec : longOptions_) {
      if (spec.val == code) return std::string("--") + spec.name;
    }
    return {};
  }

  // A usage error of this command.
  ToolError error(const std::string& message) const {
    return usageError(command_ + ": " + message);
  }

 private:
  // Tells whether the argument spells the option in full: "-h" alone, "-o"
  // with or without its value joined, "--name" or "--name=value".
  bool spelledWhole(std::string_view arg, int code) const {
    if (arg.size() >= 2 && arg[0] == '-' && arg[1] == code) {
      return code == kOutputCode || arg.size() == 2;
    }
    for (const option& spec : longOptions_) {
      if (spec.name == nullptr || spec.val != code) continue;
      const std::string name = std::string("--") + spec.name;
      return arg == name || arg.starts_with(name + "=");
    }
    return false;
  }

  std::string command_;
  std::vector<std::string> args_;  // a copy getopt_long may point into
  std::vector<char*> argv_;
  const char* shortOptions_ = nullptr;
  std::vector<option> longOptions_;
};

}  // namespace

Request readRequest(const std::string& command, const std::vector<std::string>& args) {
  Arguments arguments(command, args);
  Request request;
  // Several data files may be summed or drawn at once, under the same
  // divides, or combined.
  const bool summing = command == "sum" || command == "report" || command == "combine";
  const auto operand = [&](const std::string& arg) {
    if (!request.files.empty() && !summing) {
      throw arguments.error("unexpected argument '" + arg + "'");
    }
    request.files.push_back(arg);
  };
  const auto once = [&arguments](std::optional<std::string>& slot, int code, std::string value) {
    if (slot) throw arguments.error(arguments.nameOf(code) + " is given twice");
    slot = std::move(value);
  };
  std::string text;
  std::string value;
  for (int code = 0; (code = arguments.next(text, value)) != -1;) {
    switch (code) {
      case kOperand:
        operand(text);
        break;
      case kHelpCode:
        request.help = true;
        break;
      case kDividesCode:
        once(request.divides, code, value);
        break;
      case kSettingsCode:
        once(request.settings, code, value);
        break;
      case kCsvCode:
        request.csv = true;
        break;
      case kSampleCode:
        request.sample = true;
        break;
      case kColumnCode:
        once(request.column, code, value);
        break;
      case kDecimalCommaCode:
        request.decimalComma = true;
        break;
      case kSkipEmptyCode:
        request.skipEmpty = true;
        break;
      case kTitleCode:
        once(request.title, code, value);
        break;
      case kDropLowestCode:
        request.dropLowest = true;
        break;
      case kGradesCode:
        once(request.grades, code, value);
        break;
      default:
        once(request.output, kOutputCode, value);
        break;  // -o and --output
    }
  }
  for (std::size_t at = arguments.firstAfterOptions(); at < arguments.size(); ++at) {
    operand(arguments[at]);
  }
  if (request.help) return request;
  if (request.files.empty()) {
    throw arguments.error(command == "import"    ? "missing INPUT"
                          : command == "combine" ? "missing FILE:WEIGHT"
                                                 : "missing FILE.TMF");
  }
  for (const std::string& file : request.files) {
    if (file.empty()) throw arguments.error("an empty file name");
  }
  if (request.divides && request.settings) {
    throw arguments.error("--divides and --settings cannot be used together");
  }
  if ((command == "import" || command == "report" || command == "combine") && !request.output) {
    throw arguments.error(command == "report" ? "missing -o OUT" : "missing -o FILE.TMF");
  }
  if (request.output && request.output->empty()) throw arguments.error("an empty file name");
  if (request.column && request.column->empty()) throw arguments.error("an empty --column");
  if (request.grades) parseGrades(*request.grades);  // a wrong list is told before any file is read
  return request;
}

Divides requestedDivides(const Request& request) {
  Divides divides;
  if (request.divides) divides = parseDivides(*request.divides);
  if (request.settings) divides = dividesFromSettings(*request.settings);
  if (request.grades) nameBands(divides, parseGrades(*request.grades));
  return divides;
}

std::string noteLine(std::string_view message) {
  // Messages name files and quote input: shown so that none of it drives the terminal.
  return std::string(kToolName) + ": " + shownOnTerminal(message);
}

std::string errorLine(const ToolError& error) {
  std::string line = noteLine(error.message);
  if (error.status == kToolUsageError) line += " (try '" + std::string(kToolName) + " --help')";
  return line;
}

}  // namespace tallimor
