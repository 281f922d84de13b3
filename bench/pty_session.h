// A program run in a pseudo-terminal for the benchmarks: started with
// forkpty at a given size, its output read all the time by a thread of its
// own (so the program never blocks on a full terminal), with the moment
// each piece of output arrived.
#pragma once

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tallimor::bench {

using Clock = std::chrono::steady_clock;

class PtySession {
 public:
  // Starts the program in an 80x25 (or given) terminal of type
  // xterm-256color, in the working directory, with the sound off.
  PtySession(const std::string& program, const std::string& directory, int columns = 80,
             int rows = 25)
      : PtySession(std::vector<std::string>{program}, directory, columns, rows) {}

  // The same for a command line: a program and its arguments.
  PtySession(const std::vector<std::string>& command, const std::string& directory,
             int columns = 80, int rows = 25) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    started_ = Clock::now();
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ == 0) {
      if (chdir(directory.c_str()) != 0) _exit(126);
      setenv("TERM", "xterm-256color", 1);
      setenv("TALLIMOR_SOUND", "off", 1);
      setenv("LC_ALL", "C.UTF-8", 1);
      std::vector<char*> argv;
      for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
      argv.push_back(nullptr);
      execvp(argv[0], argv.data());
      _exit(127);
    }
    if (child_ > 0) reader_ = std::thread([this] { readAll(); });
  }

  ~PtySession() {
    if (child_ > 0) {
      kill(child_, SIGKILL);
      int status = 0;
      while (waitpid(child_, &status, 0) < 0 && errno == EINTR) {
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    if (reader_.joinable()) reader_.join();
    if (master_ >= 0) close(master_);
  }

  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool running() const { return child_ > 0; }
  pid_t pid() const { return child_; }
  Clock::time_point startedAt() const { return started_; }

  // Types the bytes into the terminal.
  void send(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t done = write(master_, bytes.data(), bytes.size());
      if (done < 0) {
        if (errno == EINTR) continue;
        return;
      }
      bytes.remove_prefix(static_cast<std::size_t>(done));
    }
  }

  // From now on the terminal takes the program's output no faster than the
  // rate (bytes per second), as a serial line would; 0 takes it at once.
  void throttle(int bytesPerSecond) {
    std::lock_guard<std::mutex> lock(mutex_);
    rate_ = bytesPerSecond;
    throttledSince_ = Clock::now();
    takenSince_ = 0;
  }

  // How many bytes the program has written so far.
  std::size_t size() {
    std::lock_guard<std::mutex> lock(mutex_);
    return output_.size();
  }

  // A copy of the output from an offset on.
  std::string outputFrom(std::size_t offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    return offset < output_.size() ? output_.substr(offset) : std::string();
  }

  // Waits until the text appears in the output after the offset; gives the
  // moment the piece of output that completed it arrived, or nothing.
  bool waitFor(std::string_view text, std::size_t from, int timeoutMs, Clock::time_point* when) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
      const std::size_t at = output_.find(text, from);
      if (at != std::string::npos) {
        const std::size_t end = at + text.size();
        for (const Arrival& arrival : arrivals_) {
          if (arrival.end >= end) {
            if (when != nullptr) *when = arrival.at;
            return true;
          }
        }
      }
      if (closed_) return false;
      if (changed_.wait_until(lock, deadline) == std::cv_status::timeout &&
          Clock::now() >= deadline) {
        return false;
      }
    }
  }

  // Waits until no byte has come for quietMs (counted from the last byte,
  // or from now when none comes); false when the deadline passes first.
  bool waitQuiet(int quietMs, int timeoutMs) {
    std::unique_lock<std::mutex> lock(mutex_);
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    const Clock::time_point called = Clock::now();
    for (;;) {
      const Clock::time_point last =
          arrivals_.empty() || arrivals_.back().at < called ? called : arrivals_.back().at;
      const Clock::time_point quietAt = last + std::chrono::milliseconds(quietMs);
      const Clock::time_point now = Clock::now();
      if (now >= quietAt) return true;
      if (now >= deadline) return false;
      changed_.wait_until(lock, quietAt < deadline ? quietAt : deadline);
    }
  }

 private:
  struct Arrival {
    std::size_t end;  // the output's size after this piece
    Clock::time_point at;
  };

  // How many bytes the terminal may take now: all it can while unthrottled,
  // else what the rate allows since the throttle began.
  std::size_t allowance(std::size_t most) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (rate_ <= 0) return most;
    const double seconds = std::chrono::duration<double>(Clock::now() - throttledSince_).count();
    const auto due = static_cast<std::int64_t>(seconds * rate_) - takenSince_;
    return due <= 0 ? 0 : std::min(most, static_cast<std::size_t>(due));
  }

  // The reader thread: takes every byte as soon as the program writes it,
  // or as fast as the throttle lets it.
  void readAll() {
    char buffer[65536];
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stop_) break;
      }
      pollfd input{master_, POLLIN, 0};
      const int ready = poll(&input, 1, 20);
      if (ready <= 0) continue;
      const std::size_t most = allowance(sizeof buffer);
      if (most == 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        continue;
      }
      const ssize_t got = read(master_, buffer, most);
      const Clock::time_point now = Clock::now();
      std::lock_guard<std::mutex> lock(mutex_);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        closed_ = true;
        changed_.notify_all();
        break;
      }
      output_.append(buffer, static_cast<std::size_t>(got));
      takenSince_ += got;
      arrivals_.push_back({output_.size(), now});
      changed_.notify_all();
    }
  }

  pid_t child_ = -1;
  int master_ = -1;
  Clock::time_point started_;
  std::thread reader_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string output_;
  std::vector<Arrival> arrivals_;
  bool closed_ = false;
  bool stop_ = false;
  int rate_ = 0;
  Clock::time_point throttledSince_;
  std::int64_t takenSince_ = 0;
};

// A fresh working directory for one program run, removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    char pattern[] = "/tmp/tallimor-bench-XXXXXX";
    if (mkdtemp(pattern) != nullptr) path_ = pattern;
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The program the benchmarks measure: the one built here, or the one named
// by TALLIMOR_BENCH_PROGRAM (an earlier build, to compare with).
inline std::string programUnderTest() {
  const char* named = std::getenv("TALLIMOR_BENCH_PROGRAM");
  return named != nullptr && *named != '\0' ? std::string(named)
                                            : std::string(TALLIMOR_BUILD_DIR "/tallimor");
}

// Seconds since the epoch, the clock of strace's -ttt.
inline double epochSeconds() {
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

// The processes started by the process (its threads' children).
inline std::vector<pid_t> childrenOf(pid_t pid) {
  std::vector<pid_t> children;
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* directory = opendir(tasks.c_str());
  if (directory == nullptr) return children;
  while (const dirent* entry = readdir(directory)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream list(tasks + "/" + entry->d_name + "/children");
    for (pid_t child = 0; list >> child;) children.push_back(child);
  }
  closedir(directory);
  return children;
}

// Nanoseconds of CPU the process and the processes below it have used so
// far, by the scheduler's own count.
inline std::int64_t cpuNanoseconds(pid_t pid) {
  std::int64_t total = 0;
  std::ifstream stat("/proc/" + std::to_string(pid) + "/schedstat");
  std::int64_t onCpu = 0;
  if (stat >> onCpu) total += onCpu;
  for (pid_t child : childrenOf(pid)) total += cpuNanoseconds(child);
  return total;
}

}  // namespace tallimor::bench
