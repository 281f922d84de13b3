// The private tmux server behind each end-to-end test, and the reading of
// its captured screens.
#include "e2e/tmux_terminal.h"

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include "e2e/session_processes.h"

namespace tallimor::e2e {
namespace {

// The pause between two looks at the screen in waitFor; each look runs a tmux process.
constexpr int kPollMs = 50;

// Numbers the terminals made by this process, so that two of them alive together get different
// socket names.
std::atomic<int> terminalsMade{0};

// Sets or, for a bare name, removes one variable in this (child) process.
void applyEnvironment(const std::string& entry) {
  // Split at the first equals sign, so a value may itself contain one. A trailing sign with
  // nothing behind it sets an empty value, which differs from removing the variable.
  const std::size_t equals = entry.find('=');
  if (equals == std::string::npos) {
    unsetenv(entry.c_str());
  } else {
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
}

// Splits text into lines, without the line ends.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  // A final newline adds no empty row, while blank lines in the middle are kept, so row numbers
  // stay right.
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// Applies the parameters of one SGR sequence to the current colours.
void applySgr(const std::vector<int>& params, int& fg, int& bg) {
  // A sequence without parameters means a full reset, the same as a single 0.
  if (params.empty()) {
    fg = bg = -1;
    return;
  }
  // One sequence can carry several parameters, applied from left to right. Those that are no
  // colour, such as bold, match no branch and change nothing.
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      fg = bg = -1;
    } else if (p >= 30 && p <= 37) {
      fg = p - 30;
    } else if (p >= 90 && p <= 97) {
      // The bright colours follow the eight basic ones: 91 gives 91 - 90 + 8 = 9.
      fg = p - 90 + 8;
    } else if (p >= 40 && p <= 47) {
      bg = p - 40;
    } else if (p >= 100 && p <= 107) {
      bg = p - 100 + 8;
    } else if (p == 39) {
      fg = -1;
    } else if (p == 49) {
      bg = -1;
    } else if ((p == 38 || p == 48) && i + 2 < params.size() && params[i + 1] == 5) {
      (p == 38 ? fg : bg) = params[i + 2];
      // For 38;5;208 the colour is 208, and the two parameters used up are stepped over so that
      // they are not read as codes of their own.
      i += 2;
    } else if ((p == 38 || p == 48) && i + 4 < params.size() && params[i + 1] == 2) {
      // A direct colour has no palette index; it counts as none of them.
      (p == 38 ? fg : bg) = 1000;
      // Steps over the 2 and the three colour parts; a part of 0 would otherwise be taken for a
      // reset.
      i += 4;
    }
  }
}

}  // namespace

// Forks, points the child's output at a pipe, reads that pipe to its end and then collects the
// exit status. The status stays -1 if the pipe or the fork fails.
CommandResult runCommand(const std::vector<std::string>& argv,
                         const std::vector<std::string>& environment) {
  CommandResult result;
  int out[2];
  if (pipe(out) != 0) return result;
  const pid_t child = fork();
  if (child < 0) {
    close(out[0]);
    close(out[1]);
    return result;
  }
  if (child == 0) {
    dup2(out[1], STDOUT_FILENO);
    // Both streams share one pipe, so error messages land in the same output, and callers that
    // parse it must reckon with them.
    dup2(out[1], STDERR_FILENO);
    close(out[0]);
    close(out[1]);
    // Done after the fork, so the test program's own environment stays as it is, and before
    // execvp, which searches the PATH set by then.
    for (const std::string& entry : environment) applyEnvironment(entry);
    // The pointers borrow from argv, which lives until the exec; the null pointer marks the end of
    // the list.
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if the exec failed. 127 is the shell's code for a command not found, and _exit
    // keeps the child from running the exit handlers and flushing the buffers copied from the test
    // program.
    _exit(127);
  }
  // The parent must drop its copy of the write end, or the read below would never see the end of
  // the output.
  close(out[1]);
  char buffer[4096];
  for (;;) {
    const ssize_t got = read(out[0], buffer, sizeof buffer);
    // Zero means every writer has closed the pipe. errno is looked at only after a failed read,
    // and an interrupted one is tried again.
    if (got > 0) {
      result.output.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      break;
    }
  }
  close(out[0]);
  int status = 0;
  // Waiting comes after the reading: a child with more output than the pipe holds would block, and
  // a parent already waiting for it would never empty the pipe.
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // A death by signal is reported as shells do it: signal 9 gives 137.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

bool tmuxAvailable() { return runCommand({"tmux", "-V"}).status == 0; }

PaneCells parseColouredCapture(std::string_view capture) {
  // There is always a current row to append to. The colours are kept outside the rows, so they
  // carry over a newline until a sequence changes them.
  PaneCells rows(1);
  int fg = -1;
  int bg = -1;
  for (std::size_t i = 0; i < capture.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(capture[i]);
    if (c == '\n') {
      rows.emplace_back();
      continue;
    }
    if (c == 0x1b) {
      // Only SGR sequences carry what the tests look at; skip any other.
      if (i + 1 < capture.size() && capture[i + 1] == '[') {
        // Looks for the final byte, 0x40 to 0x7e, that closes the sequence; parameters and
        // separators lie below that range.
        std::size_t end = i + 2;
        while (end < capture.size() && !(capture[end] >= 0x40 && capture[end] <= 0x7e)) ++end;
        if (end < capture.size() && capture[end] == 'm') {
          std::vector<int> params;
          const std::string_view body = capture.substr(i + 2, end - i - 2);
          std::size_t from = 0;
          // A field left empty counts as 0, so "31;" gives 31 and 0. An empty body gives no
          // parameters at all, which applySgr takes as a reset. Colons separate like semicolons.
          while (!body.empty() && from <= body.size()) {
            std::size_t to = body.find_first_of(";:", from);
            if (to == std::string_view::npos) to = body.size();
            int value = 0;
            for (char d : body.substr(from, to - from)) value = value * 10 + (d - '0');
            params.push_back(value);
            from = to + 1;
          }
          applySgr(params, fg, bg);
        }
        // Stands on the final byte, and the loop's own step moves past it. For a sequence cut
        // short this is the end of the capture, and the loop stops.
        i = end;
      } else {
        ++i;
      }
      continue;
    }
    // UTF-8 continuation bytes join the cell their lead byte opened, so a character such as é,
    // bytes C3 A9, stays one cell.
    if ((c & 0xC0) == 0x80 && !rows.back().empty()) {
      rows.back().back().ch += static_cast<char>(c);
      continue;
    }
    rows.back().push_back(PaneCell{std::string(1, static_cast<char>(c)), fg, bg});
  }
  // The newline behind the last row opened one row too many. Only that one is dropped, so blank
  // rows before it stay, and an empty capture yields no rows.
  if (rows.back().empty()) rows.pop_back();
  return rows;
}

TmuxTerminal::TmuxTerminal() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tallimor-e2e-XXXXXX").string();
  // mkdtemp writes the chosen name into the pattern itself. If it fails, socket_ and directory_
  // stay empty, which close() and the destructor check.
  if (mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "mkdtemp failed";
    return;
  }
  // The process id keeps parallel test programs apart, the counter the terminals within one.
  socket_ = "tallimor-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++terminalsMade);
  // The server keeps its socket inside the test's own directory; the pane
  // works one level down, so the socket folder is not in its way.
  directory_ = pattern + "/work";
  std::filesystem::create_directory(directory_);
}

void TmuxTerminal::start(const std::string& shellCommand) {
  // This first command brings the server up, detached; later ones reach it through the same
  // socket. The time scale is read here, so a change after start() has no effect on the pane.
  CommandResult started =
      tmux({"new-session", "-d", "-x", "80", "-y", "25", "-c", directory_, "-e",
            "TALLIMOR_SOUND=off", "-e", "TALLIMOR_TIME_SCALE=" + timeScale_, shellCommand});
  if (started.status != 0) ADD_FAILURE() << "tmux new-session failed: " << started.output;
}

void TmuxTerminal::close() {
  if (socket_.empty()) return;
  // Asked before the server is killed, as nobody could answer afterwards.
  const std::string panePid = format("#{pane_pid}");
  tmux({"kill-server"});
  // A tmux error message would arrive in the same string, so only pure digits go on to be a
  // number. This also ends a second call to close(), when no server answers any more.
  if (panePid.empty() || panePid.find_first_not_of("0123456789") != std::string::npos) return;
  // The pane's first process leads the session of everything started in it.
  const pid_t session = static_cast<pid_t>(std::stol(panePid));
  // At most 200 waits of 25 ms, about 5 seconds; after that it returns without reporting a
  // failure.
  for (int tries = 0; tries < 200 && sessionAlive(session); ++tries) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

TmuxTerminal::~TmuxTerminal() {
  // Also ends whatever still runs in the pane: it gets a hang-up, and what
  // it saves on its way out lands before the directory goes.
  close();
  if (!directory_.empty()) {
    // With an error code given, a failed removal does not throw out of the destructor. The parent
    // folder is removed, and with it the working directory, the socket and any recording.
    std::error_code ignored;
    std::filesystem::remove_all(std::filesystem::path(directory_).parent_path(), ignored);
  }
}

CommandResult TmuxTerminal::tmux(std::vector<std::string> args) {
  // The named socket separates this server from one the user runs, and the empty configuration
  // file keeps personal settings out of the tests.
  std::vector<std::string> argv{"tmux", "-L", socket_, "-f", "/dev/null"};
  argv.insert(argv.end(), args.begin(), args.end());
  const std::string root = std::filesystem::path(directory_).parent_path().string();
  // The bare TMUX removes that variable, so tests started from inside a tmux session are not taken
  // for a nested one. The socket folder follows TMUX_TMPDIR, so every command needs the same root
  // to find the server.
  return runCommand(argv, {"TMUX", "TMUX_TMPDIR=" + root, "LC_ALL=C.UTF-8", "TALLIMOR_SOUND=off"});
}

void TmuxTerminal::writeFile(const std::string& name, const std::string& text,
                             bool executable) const {
  const std::string path = directory_ + "/" + name;
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // it is made executable or run.
  std::ofstream(path, std::ios::binary) << text;
  if (executable) {
    std::filesystem::permissions(path, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add);
  }
}

void TmuxTerminal::type(const std::string& text) {
  // With -l the text is not looked up as key names, so Enter would be typed as five letters; the
  // -- lets the text begin with a dash.
  CommandResult sent = tmux({"send-keys", "-l", "--", text});
  if (sent.status != 0) ADD_FAILURE() << "tmux send-keys -l failed: " << sent.output;
}

void TmuxTerminal::press(const std::vector<std::string>& keys) {
  std::vector<std::string> args{"send-keys"};
  args.insert(args.end(), keys.begin(), keys.end());
  CommandResult sent = tmux(args);
  if (sent.status != 0) ADD_FAILURE() << "tmux send-keys failed: " << sent.output;
}

void TmuxTerminal::sendBytes(const std::vector<std::string>& hexBytes) {
  std::vector<std::string> args{"send-keys", "-H"};
  args.insert(args.end(), hexBytes.begin(), hexBytes.end());
  CommandResult sent = tmux(args);
  if (sent.status != 0) ADD_FAILURE() << "tmux send-keys -H failed: " << sent.output;
}

void TmuxTerminal::resize(int columns, int rows) {
  CommandResult done =
      tmux({"resize-window", "-x", std::to_string(columns), "-y", std::to_string(rows)});
  if (done.status != 0) ADD_FAILURE() << "tmux resize-window failed: " << done.output;
}

void TmuxTerminal::recordOutput() {
  // Kept beside the working directory and not in it, so a test that lists the directory does not
  // find the recording.
  const std::string file = std::filesystem::path(directory_).parent_path() / "pane-output";
  // With -o, a second call while the pipe is open closes it instead of opening another.
  CommandResult piped = tmux({"pipe-pane", "-o", "cat >> '" + file + "'"});
  if (piped.status != 0) ADD_FAILURE() << "tmux pipe-pane failed: " << piped.output;
}

std::string TmuxTerminal::recordedOutput() {
  const std::string file = std::filesystem::path(directory_).parent_path() / "pane-output";
  // The bytes pass through a program of tmux's on their way to the file.
  std::string bytes;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  for (;;) {
    std::ifstream recorded(file, std::ios::binary);
    std::string now((std::istreambuf_iterator<char>(recorded)), std::istreambuf_iterator<char>());
    // Two equal readings 200 ms apart count as the end of the output, provided something has come.
    // After 5 seconds whatever is there is returned, even nothing. The file is not emptied, so a
    // later call returns the earlier bytes as well.
    if ((now == bytes && !now.empty()) || std::chrono::steady_clock::now() >= deadline) return now;
    bytes = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
}

std::vector<std::string> TmuxTerminal::rows() {
  return splitLines(tmux({"capture-pane", "-p"}).output);
}

PaneCells TmuxTerminal::cells() {
  // The -e adds the colour sequences and the -N keeps trailing blanks, which rows() goes without.
  return parseColouredCapture(tmux({"capture-pane", "-p", "-e", "-N"}).output);
}

std::string TmuxTerminal::format(const std::string& text) {
  std::string value = tmux({"display-message", "-p", text}).output;
  while (!value.empty() && value.back() == '\n') value.pop_back();
  return value;
}

::testing::AssertionResult TmuxTerminal::waitFor(
    const std::string& what, const std::function<bool(const std::vector<std::string>&)>& test,
    int timeoutMs) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  std::vector<std::string> shown;
  for (;;) {
    shown = rows();
    // The test runs before the deadline is checked, so the screen is looked at once even with a
    // timeout of 0, and the last look is the one reported.
    if (test(shown)) return ::testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
  return ::testing::AssertionFailure()
         << "waited " << timeoutMs << " ms for " << what << "; the screen showed:\n"
         << screenText(shown);
}

::testing::AssertionResult TmuxTerminal::waitForText(const std::string& text, int timeoutMs) {
  return waitFor(
      "\"" + text + "\"",
      [&](const std::vector<std::string>& shown) { return showsText(shown, text); }, timeoutMs);
}

::testing::AssertionResult TmuxTerminal::waitForRow(int row, const std::string& text,
                                                    int timeoutMs) {
  return waitFor(
      "row " + std::to_string(row) + " to read \"" + text + "\"",
      [&](const std::vector<std::string>& shown) {
        // The bounds come first, so a row of 0 or one below the capture is simply no match. The
        // capture drops trailing blanks, so a text that ends in one can never match.
        return row >= 1 && static_cast<std::size_t>(row) <= shown.size() && shown[row - 1] == text;
      },
      timeoutMs);
}

std::string screenText(const std::vector<std::string>& rows) {
  std::string text;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // Rows are numbered from 1, as in waitForRow, and padded to two places: " 9|" and then "10|".
    text += (i + 1 < 10 ? " " : "") + std::to_string(i + 1) + "|" + rows[i] + "\n";
  }
  return text;
}

bool showsText(const std::vector<std::string>& rows, std::string_view text) {
  for (const std::string& row : rows) {
    // Each row is searched by itself, so a text that wraps onto the next row is not found.
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

}  // namespace tallimor::e2e
