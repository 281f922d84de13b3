// The terminal device over ncursesw.
#include "terminal/terminal_device.h"

#include <curses.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "console/code_page.h"
#include "console/failure.h"
#include "console/keys.h"
#include "console/terminal_lines.h"
#include "system/fatal_signals.h"
#include "system/process_calls.h"
#include "system/program_start.h"
#include "system/signal_actions.h"
#include "system/wake_pipe.h"
#include "terminal/colour_map.h"
#include "terminal/frame_output.h"
#include "terminal/key_sequence.h"
#include "terminal/terminal_type.h"

namespace tallimor {
namespace {

// What a fatal signal handler needs to put the terminal right; filled once
// at start-up, so the handler only calls async-signal-safe functions.
struct TerminalRescue {
  volatile sig_atomic_t armed = 0;
  termios original{};
  char resetSequence[128] = {};
  std::size_t resetLength = 0;
};
TerminalRescue rescue;

volatile sig_atomic_t hangupSignal = 0;

// The self-pipe a signal handler writes a byte to, so that a wait for a key
// wakes for it at once, however late in the wait it comes; opened once for
// the process.
WakePipe wakePipe;
volatile sig_atomic_t wakeWriteEnd = -1;

void onHangup(int signal) {
  hangupSignal = signal;
  wakeUp(wakeWriteEnd);
}

// ncurses' own resize handler, which the wake is added to.
struct sigaction ncursesResize {};

void onResize(int signal, siginfo_t* info, void* context) {
  if ((ncursesResize.sa_flags & SA_SIGINFO) != 0) {
    if (ncursesResize.sa_sigaction != nullptr) ncursesResize.sa_sigaction(signal, info, context);
  } else if (ncursesResize.sa_handler != SIG_DFL && ncursesResize.sa_handler != SIG_IGN) {
    ncursesResize.sa_handler(signal);
  }
  wakeUp(wakeWriteEnd);
}

// A resize wakes the wait for a key too; ncurses still notes it first.
void wakeOnResize() {
  const struct sigaction found = signalAction(SIGWINCH);
  // A second terminal device in the same process (the crash screen after a
  // run) finds the wake added already; ncurses keeps its handler for good.
  if ((found.sa_flags & SA_SIGINFO) != 0 && found.sa_sigaction == onResize) return;
  ncursesResize = found;
  struct sigaction resize = ncursesResize;
  resize.sa_sigaction = onResize;
  resize.sa_flags |= SA_SIGINFO;
  restoreSignalAction(SIGWINCH, resize);
}

// A hang-up or a stop request while printing ends the run as soon as the
// printer has given up its job, as it would at the next key.
int unlessStopped(int printerCode) {
  if (hangupSignal != 0) throw InputExhausted{};
  return printerCode;
}

void onFatalSignal(int signal) {
  if (rescue.armed) {
    tcsetattr(STDIN_FILENO, TCSANOW, &rescue.original);
    ssize_t ignored = write(STDOUT_FILENO, rescue.resetSequence, rescue.resetLength);
    (void)ignored;
  }
  endFatally(signal);
}

void appendCapability(const char* name) {
  char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return;
  std::size_t length = std::strlen(value);
  if (rescue.resetLength + length >= sizeof rescue.resetSequence) return;
  std::memcpy(rescue.resetSequence + rescue.resetLength, value, length);
  rescue.resetLength += length;
}

void installSignalHandlers() {
  // The list must survive a stray Ctrl-C or Ctrl-\: they do nothing here.
  ignoreSignal(SIGINT);
  ignoreSignal(SIGQUIT);
  handleSignal(SIGHUP, onHangup);
  handleSignal(SIGTERM, onHangup);
  // The terminal is put right on a stack of its own, so a stack that ran
  // over does not stop it.
  static char rescueStack[64 * 1024];
  useSignalStack(rescueStack, sizeof rescueStack);
  for (int signal : kFatalSignals) handleSignal(signal, onFatalSignal, SA_ONSTACK);
}

// Ctrl-S and Ctrl-Q are keys here, not the terminal's flow control: left
// on, Ctrl-S would stop all output until a Ctrl-Q nobody knows to type.
// Recorded as the program's mode, so it holds again after Ctrl-Z and fg and
// after a started program; endwin and the rescue put back the modes found.
void flowControlOff() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

int translateByte(int c) {
  switch (c) {
    case '\r':
    case '\n':
      return kKeyEnter;
    case 8:
    case 127:
      return kKeyBackspace;
    default:
      return c;
  }
}

int translateKeyCode(int code) {
  switch (code) {
    case KEY_ENTER:
      return kKeyEnter;
    case KEY_BACKSPACE:
      return kKeyBackspace;
    case KEY_UP:
      return kKeyUp;
    case KEY_DOWN:
      return kKeyDown;
    case KEY_LEFT:
      return kKeyLeft;
    case KEY_RIGHT:
      return kKeyRight;
    case KEY_HOME:
      return kKeyHome;
    case KEY_END:
      return kKeyEnd;
    case KEY_PPAGE:
      return kKeyPageUp;
    case KEY_NPAGE:
      return kKeyPageDown;
    case KEY_IC:
      return kKeyInsert;
    case KEY_DC:
      return kKeyDelete;
    default:
      break;
  }
  if (code >= KEY_F(1) && code <= KEY_F(10)) return kKeyF1 + (code - KEY_F(1));
  if (code == KEY_F(11)) return kKeyF11;
  if (code == KEY_F(12)) return kKeyF12;
  return kKeyUnknown;
}

}  // namespace

TerminalDevice::TerminalDevice() : shown_(std::make_unique<TextScreen>()) {
  std::setlocale(LC_ALL, "");
  utf8_ = terminalTakesUtf8();
  rescue.armed = tcgetattr(STDIN_FILENO, &rescue.original) == 0 ? 1 : 0;
  if (wakePipe.readEnd < 0 && wakePipe.open()) wakeWriteEnd = wakePipe.writeEnd;
  installSignalHandlers();
  set_escdelay(25);
  FILE* output = output_.stream() != nullptr ? output_.stream() : stdout;
  // A type without cursor addressing would draw every frame on one row.
  if (!terminalAddressesCursor() || newterm(nullptr, output, stdin) == nullptr) {
    const char* type = std::getenv("TERM");
    const std::string line = terminalLines(type != nullptr ? type : "", terminalTakesUtf8());
    std::fprintf(stderr, "Tallimor cannot use this terminal (TERM=%s).\n", line.c_str());
    std::exit(1);
  }
  wakeOnResize();
  active_ = true;
  printer_.stopWhen([] { return hangupSignal != 0; });
  cbreak();
  noecho();
  nonl();
  flowControlOff();
  intrflush(stdscr, FALSE);
  keypad(stdscr, TRUE);
  idlok(stdscr, TRUE);
  if (has_colors()) {
    start_color();
    colours_ = COLORS;
    // The terminal's own colours become black on light grey, so a refresh
    // that ends in the default colours costs no colour change at all.
    assume_default_colors(terminalColour(0, false, colours_).index,
                          terminalColour(7, true, colours_).index);
    pairs_.fill(-1);
    pairs_[7] = 0;
  }
  // ncurses would stop after every row of a frame to look for typed keys,
  // sending what it has so far each time; a frame goes out in one write.
  typeahead(-1);
  output_.gatherWholeFrames();
  appendCapability("sgr0");
  appendCapability("cnorm");
  appendCapability("rmkx");
  appendCapability("rmcup");
}

TerminalDevice::~TerminalDevice() { shutdown(); }

int TerminalDevice::printerSend(std::string_view bytes) {
  return unlessStopped(printer_.send(bytes));
}

int TerminalDevice::printerEndJob() { return unlessStopped(printer_.endJob()); }

void TerminalDevice::shutdown() {
  if (!active_) return;
  active_ = false;
  // A program whose supervisor was killed outright may find the shell in
  // the foreground by now; the terminal is put back all the same, rather
  // than the program being stopped for touching it.
  struct sigaction previous {};
  ignoreSignal(SIGTTOU, &previous);
  endwin();
  restoreSignalAction(SIGTTOU, previous);
  rescue.armed = 0;
}

bool TerminalDevice::fitsScreen() const { return COLS >= kScreenColumns && LINES >= kTextRows; }

short TerminalDevice::colourPair(int fg, int bg) {
  if (colours_ == 0) return 0;
  short& pair = pairs_[static_cast<std::size_t>(fg & 31) * 16 + static_cast<std::size_t>(bg & 15)];
  if (pair >= 0) return pair;
  if (nextPair_ >= COLOR_PAIRS) return 0;
  pair = nextPair_++;
  init_pair(pair, terminalColour(fg, false, colours_).index,
            terminalColour(bg, true, colours_).index);
  return pair;
}

void TerminalDevice::handCell(int row, int column, const Cell& cell) {
  TerminalColour fg = terminalColour(cell.fg, false, colours_);
  attr_t attributes = fg.bold ? A_BOLD : A_NORMAL;
  wchar_t glyph[2] = {static_cast<wchar_t>(utf8_ || cell.ch < 128 ? glyphFor(cell.ch) : U'?'),
                      L'\0'};
  cchar_t shown;
  setcchar(&shown, glyph, attributes, colourPair(cell.fg, cell.bg), nullptr);
  mvadd_wch(row - 1, column - 1, &shown);
}

void TerminalDevice::drawTooSmallNotice() {
  erase();
  handAll_ = true;
  const char* lines[] = {"Tallimor needs a terminal of at least", "80 columns and 24 rows.",
                         "Please make this one larger."};
  int row = 0;
  for (const char* line : lines) {
    if (row >= LINES) break;
    mvaddnstr(row++, 0, line, COLS);
  }
  std::string size = std::to_string(COLS) + "x" + std::to_string(LINES) + " now";
  if (row < LINES) mvaddnstr(row, 0, size.c_str(), COLS);
  refresh();
}

void TerminalDevice::draw() {
  if (!fitsScreen()) {
    drawTooSmallNotice();
    return;
  }
  // ncurses works out what the terminal must be sent; it is handed only the
  // cells that differ from the ones it already holds.
  const TextScreen& screen = *shown_;
  const int rows = LINES >= kScreenRows ? kScreenRows : kTextRows;
  for (int row = 1; row <= rows; ++row) {
    Cell* handed = &handed_[static_cast<std::size_t>(row - 1) * kScreenColumns];
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.cell(row, column);
      if (!handAll_ && cell == handed[column - 1]) continue;
      handCell(row, column, cell);
      handed[column - 1] = cell;
    }
  }
  handAll_ = false;
  int cursorRow = screen.row() - 1;
  if (cursorRow >= rows) cursorRow = rows - 1;
  move(cursorRow, screen.column() - 1);
  refresh();
}

void TerminalDevice::present(const TextScreen& screen) {
  *shown_ = screen;
  draw();
}

std::string TerminalDevice::readUnknownSequence(int introducer) {
  // An escape sequence of a key ncurses does not know arrives as Esc and the
  // bytes behind it, all at once. Read them up to the sequence's final byte.
  timeout(0);
  std::string sequence(1, static_cast<char>(introducer));
  if (introducer == '[') {
    for (int i = 0; i < 32; ++i) {
      const int c = getch();
      if (c == ERR || c > 0xff) break;
      sequence += static_cast<char>(c);
      if (c >= 0x40 && c <= 0x7e) break;
    }
  } else {
    const int c = getch();
    if (c != ERR && c <= 0xff) sequence += static_cast<char>(c);
  }
  return sequence;
}

int TerminalDevice::decodeUtf8(int lead) {
  if (!utf8_) return kKeyUnknown;
  int follow = lead >= 0xc2 && lead <= 0xdf   ? 1
               : lead >= 0xe0 && lead <= 0xef ? 2
               : lead >= 0xf0 && lead <= 0xf4 ? 3
                                              : 0;
  if (follow == 0) return kKeyUnknown;
  std::string bytes(1, static_cast<char>(lead));
  // The bytes of one character arrive together; a byte that does not
  // continue it is read again as a key of its own.
  timeout(20);
  for (int i = 0; i < follow; ++i) {
    int c = getch();
    if (c == ERR) return kKeyUnknown;
    if ((c & 0xc0) != 0x80 || c > 0xff) {
      ungetch(c);
      return kKeyUnknown;
    }
    bytes += static_cast<char>(c);
  }
  // A character written in more bytes than it needs, or half of a UTF-16
  // pair, is no character (utf8Character refuses both): it would spell a
  // letter the bytes do not show.
  const auto character = utf8Character(bytes);
  if (!character) return kKeyUnknown;
  std::optional<std::uint8_t> byte = byteFor(character->first);
  return byte ? *byte : kKeyUnknown;
}

TerminalDevice::Input TerminalDevice::awaitInput(int waitMs) {
  pollfd watched[2] = {{STDIN_FILENO, POLLIN, 0}, {wakePipe.readEnd, POLLIN, 0}};
  const int ready = poll(watched, wakePipe.readEnd >= 0 ? 2 : 1, waitMs);
  // A signal ncurses handles (a resize, a stop and fg) leaves it something
  // to give or to put right at its next read.
  if (ready < 0) return errno == EINTR ? Input::Woken : Input::None;
  if (ready == 0) return Input::None;
  if (watched[1].revents != 0) wakePipe.drain();
  const short events = watched[0].revents;
  if ((events & POLLIN) != 0) return (events & POLLHUP) != 0 ? Input::LastBytes : Input::Bytes;
  // A closed terminal has nothing left to read.
  if ((events & (POLLHUP | POLLERR | POLLNVAL)) != 0) throw InputExhausted{};
  return watched[1].revents != 0 ? Input::Woken : Input::None;
}

int TerminalDevice::nextInput(int waitMs) {
  if (ncursesHolds_) {
    // What ncurses has read already is not seen by a wait on the terminal.
    ncursesHolds_ = false;
    timeout(0);
    const int held = getch();
    if (held != ERR) return held;
  }
  const Input input = awaitInput(waitMs);
  if (input == Input::None) return ERR;
  // Bytes are waiting, so reading cannot block; a wake only lets ncurses
  // give the resize it noted.
  timeout(input == Input::Woken ? 0 : -1);
  const int c = getch();
  if (c == ERR && input == Input::LastBytes) throw InputExhausted{};
  if (c == ERR && input == Input::Bytes && ++unreadableBytes_ > 100) throw InputExhausted{};
  if (c != ERR) unreadableBytes_ = 0;
  return c;
}

std::optional<int> TerminalDevice::readTerminalKey(int timeoutMs) {
  const std::int64_t deadline = monotonicMs() + timeoutMs;
  for (bool first = true;; first = false) {
    if (hangupSignal != 0) throw InputExhausted{};
    // Without a limit the wait is for input or a signal alone: nothing wakes
    // the program while nobody types. A limit of 0 still looks once.
    int wait = -1;
    if (timeoutMs >= 0) {
      const std::int64_t left = deadline - monotonicMs();
      if (left <= 0 && !first) return std::nullopt;
      wait = left > 0 ? static_cast<int>(left) : 0;
    }
    const int c = nextInput(wait);
    if (c == ERR) continue;
    if (c == KEY_RESIZE) {
      ncursesHolds_ = true;
      erase();
      handAll_ = true;
      draw();
      continue;
    }
    if (c == KEY_MOUSE) continue;
    if (c >= KEY_MIN) return translateKeyCode(c);
    if (c == 12) {
      // Ctrl-L repaints the whole terminal, as in other full-screen programs.
      clearok(curscr, TRUE);
      draw();
      continue;
    }
    if (c == kKeyEsc) {
      // Esc is a key of its own unless a sequence follows it at once; a key
      // typed ahead behind it stays queued, with ncurses.
      ncursesHolds_ = true;
      timeout(0);
      int next = getch();
      if (next != '[' && next != 'O') {
        if (next != ERR) ungetch(next);
        return kKeyEsc;
      }
      return keyOfSequence(readUnknownSequence(next));
    }
    if (c >= 0x80) {
      ncursesHolds_ = true;
      return decodeUtf8(c);
    }
    return translateByte(c);
  }
}

bool TerminalDevice::keysPending() { return waitKey(0, false).has_value(); }

std::optional<int> TerminalDevice::waitKey(int timeoutMs, bool consume) {
  if (!peeked_) {
    const std::int64_t deadline = monotonicMs() + timeoutMs;
    for (;;) {
      int left = timeoutMs < 0 ? -1 : static_cast<int>(deadline - monotonicMs());
      if (timeoutMs >= 0 && left < 0) left = 0;
      peeked_ = readTerminalKey(left);
      if (!peeked_) return std::nullopt;
      // Keys typed while the screen cannot be seen are dropped.
      if (fitsScreen()) break;
      peeked_.reset();
      beep();
    }
  }
  std::optional<int> key = peeked_;
  if (consume) peeked_.reset();
  return key;
}

std::int64_t TerminalDevice::monotonicMs() {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::tm TerminalDevice::localTime() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

void TerminalDevice::beep() { ::beep(); }

void TerminalDevice::playNotes(const std::vector<Note>& notes) { sound_.play(notes); }

bool TerminalDevice::runProgram(const std::string& path, const std::vector<std::string>& args) {
  if (access(path.c_str(), X_OK) != 0) return false;
  std::vector<std::string> argv{path};
  argv.insert(argv.end(), args.begin(), args.end());

  // The child must not be stopped alone by Ctrl-Z while this process waits
  // for it: both ignore it for the child's lifetime.
  struct sigaction previousStop {};
  def_prog_mode();
  endwin();
  ignoreSignal(SIGTSTP, &previousStop);

  const pid_t parent = thisProcess();
  const pid_t child = startProgram(argv, ProgramLookup::Path, [parent] {
    // The started program must not outlive this one on the terminal: it is
    // told to stop when this process dies, however it dies.
    endWithParent(parent, SIGTERM);
  });
  const bool started = child > 0;
  if (started) {
    bool passedOn = false;
    waitForChild(child, [&] {
      // A hang-up or a stop request while the started program runs ends it
      // too, so this program can go on to its own end.
      if (hangupSignal != 0 && !passedOn) {
        signalProcess(child, SIGTERM);
        passedOn = true;
      }
    });
  }

  restoreSignalAction(SIGTSTP, previousStop);
  reset_prog_mode();
  // The program drew over the whole terminal: repaint everything next time.
  clearok(curscr, TRUE);
  draw();
  return started;
}

}  // namespace tallimor
