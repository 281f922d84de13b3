// Reading the options and operands of one command.
#include "tool/tool_request.h"

#include <string_view>
#include <utility>

#include "tool/tool_command.h"

namespace tallimor {
namespace {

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

}  // namespace

Request readRequest(const std::string& command, const std::vector<std::string>& args) {
  Arguments arguments(command, args);
  Request request;
  // Several data files may be summed or drawn at once, under the same divides.
  const bool summing = command == "sum" || command == "report";
  const bool writesFile = command == "import" || command == "report";
  const auto once = [&arguments](std::optional<std::string>& slot, std::string_view name,
                                 std::string value) {
    if (slot) throw arguments.error(std::string(name) + " is given twice");
    slot = std::move(value);
  };
  bool isOption = false;
  while (auto arg = arguments.next(isOption)) {
    if (!isOption) {
      if (!request.files.empty() && !summing) {
        throw arguments.error("unexpected argument '" + *arg + "'");
      }
      request.files.push_back(*arg);
    } else if (*arg == "-h" || *arg == "--help") {
      request.help = true;
    } else if (summing && Arguments::is(*arg, "--divides")) {
      once(request.divides, "--divides", arguments.valueOf(*arg, "--divides"));
    } else if (summing && Arguments::is(*arg, "--settings")) {
      once(request.settings, "--settings", arguments.valueOf(*arg, "--settings"));
    } else if ((command == "export" || command == "sum") && *arg == "--csv") {
      request.csv = true;
    } else if (command == "sum" && *arg == "--sample") {
      request.sample = true;
    } else if (command == "import" && Arguments::is(*arg, "--column")) {
      once(request.column, "--column", arguments.valueOf(*arg, "--column"));
    } else if ((command == "import" || command == "export") && *arg == "--decimal-comma") {
      request.decimalComma = true;
    } else if (command == "import" && *arg == "--skip-empty") {
      request.skipEmpty = true;
    } else if (command == "report" && Arguments::is(*arg, "--title")) {
      once(request.title, "--title", arguments.valueOf(*arg, "--title"));
    } else if (writesFile && Arguments::is(*arg, "-o", true)) {
      once(request.output, "-o", arguments.valueOf(*arg, "-o"));
    } else if (writesFile && Arguments::is(*arg, "--output")) {
      once(request.output, "-o", arguments.valueOf(*arg, "--output"));
    } else {
      throw arguments.error("unknown option '" + *arg + "'");
    }
  }
  if (request.help) return request;
  if (request.files.empty()) {
    throw arguments.error(command == "import" ? "missing INPUT" : "missing FILE.TMF");
  }
  for (const std::string& file : request.files) {
    if (file.empty()) throw arguments.error("an empty file name");
  }
  if (request.divides && request.settings) {
    throw arguments.error("--divides and --settings cannot be used together");
  }
  if ((command == "import" || command == "report") && !request.output) {
    throw arguments.error(command == "import" ? "missing -o FILE.TMF" : "missing -o OUT");
  }
  if (request.output && request.output->empty()) throw arguments.error("an empty file name");
  if (request.column && request.column->empty()) throw arguments.error("an empty --column");
  return request;
}

Divides requestedDivides(const Request& request) {
  if (request.divides) return parseDivides(*request.divides);
  if (request.settings) return dividesFromSettings(*request.settings);
  return {};
}

std::string errorLine(const ToolError& error) {
  std::string line = std::string(kToolName) + ": " + error.message;
  if (error.status == kToolUsageError) line += " (try '" + std::string(kToolName) + " --help')";
  return line;
}

}  // namespace tallimor
