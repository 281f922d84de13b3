// The usage and version answers, and the one-line refusal of any other
// argument.
#include "app/command_line.h"

#include <cstdio>

#include "console/terminal_lines.h"
#include "terminal/terminal_type.h"

namespace tallimor {
namespace {

// Settles the exit status from the arguments before anything else of the program runs. An empty
// list gives no status, which tells the caller to go on and start. Otherwise every argument is
// checked before one is answered, so a refusal, with status 2 and a line on standard error, leaves
// standard output empty. An accepted list prints one text through a shared writer, whose result
// becomes the status.
constexpr const char* kUsage = R"(Usage: tallimor [--help | --version]

Tallimor keeps one list of numbers, typically the marks of a class, on a
full-screen text screen: you type the values, amend, sort, delete and insert
them, sum them up, save them in data files and print them. It takes no
arguments: started without any, it shows its start menu.

It reads and writes its files in the directory it is started in, unless you
type a path on its screens: data files (NAME.TMF), the statistics settings
(line.dll), the crash flag (error.tmi), the emergency log (irgent.log), the
emergency files (TMir 1.TMF, ...) and, while it runs, the hidden journal of
the list (.tallimor-journal-1).

A failure its screens report (a file that could not be saved, say) gets one
line in the diagnostic log, with the path and the system's reason:
$XDG_STATE_HOME/tallimor/log, or ~/.local/state/tallimor/log when
XDG_STATE_HOME is unset or not an absolute path. Past 1 MiB the log becomes
log.1 beside it, in place of the one before.

Environment:
  TALLIMOR_SOUND=off   silences the opening and closing tunes
  TALLIMOR_PRINTER     where printouts go: unset, the print spooler's default
                       destination; lp:NAME, the destination NAME; file:PATH,
                       appended to the file PATH; pdf:PATH, a PDF at PATH
  XDG_STATE_HOME       where the diagnostic log's folder is made

Options:
  -h, --help   show this help and exit
  --version    show the version and exit

The manual: man tallimor. The data files on the command line: tallimor-tool.
)";

// Writes the text to standard output; a failed write is the program's
// failure, told on standard error, so a full disk never reads as success.
int answer(const std::string& text) {
  // The first call may only fill the stdio buffer, so a full disk can show up as late as the
  // flush; unflushed, the error would come after the status was chosen.
  if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    std::fputs("tallimor: cannot write to standard output\n", stderr);
    return 1;
  }
  return 0;
}

}  // namespace

std::optional<int> answerCommandLine(const std::vector<std::string>& args) {
  if (args.empty()) return std::nullopt;
  for (const std::string& arg : args) {
    if (arg == "-h" || arg == "--help" || arg == "--version") continue;
    // The size test comes first because front() must not be called on an empty string. An empty
    // argument and a lone "-" are therefore reported as unexpected arguments, not as unknown
    // options.
    const std::string what = arg.size() > 1 && arg.front() == '-'
                                 ? "unknown option '" + arg + "'"
                                 : "unexpected argument '" + arg + "'; the program takes none";
    std::fprintf(stderr, "tallimor: %s (try 'tallimor --help')\n",
                 terminalLines(what, terminalTakesUtf8()).c_str());
    return 2;
  }
  // The first option alone picks the answer: --version --help prints the version, --help --version
  // the usage.
  if (args.front() == "--version")
    return answer(std::string("tallimor ") + TALLIMOR_VERSION + "\n");
  return answer(kUsage);
}

}  // namespace tallimor
