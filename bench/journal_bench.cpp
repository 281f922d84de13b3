// What keeping the list safe costs.
//
// One stored value: a main-loop pass that types a value and stores it, with
// the journal's durable commit (written and flushed) and the publish for the
// supervisor before each frame, beside the same pass without them, both in
// one iteration on the same disk-backed directory. The "ratio" counter is
// the first over the second; "with_us" and "without_us" are the absolute
// times of one pass.
//
// The same on the real program in an 80x25 pseudo-terminal: the time from
// Enter after a typed value to the value's row reaching the terminal, with
// the journal on the disk beside the same program in a directory where no
// journal can be made (every name taken by a directory). The median of each
// and their ratio.
//
// A full Arrange followed by its commit, beside the same Arrange alone: the
// cost the commit adds to the longest in-place operation.
//
// A paste of 300 values into a list of 9000 on the real program, with the
// journal on the disk beside the same paste without a journal, each round
// into lists of its own: the time until the last value is on the terminal,
// their ratio, and the bytes (whole pages) the program tree had written to
// the disk per pasted value and per paste.
//
// CPU per typed key (a digit, then Backspace) at the main prompt of the
// real program holding 10000 values, beside the same with 20 values, both
// with the journal on the disk.
#include <benchmark/benchmark.h>
#include <sys/vfs.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/keys.h"
#include "edit/arrange.h"
#include "files/data_file.h"
#include "files/record_file.h"
#include "journal/list_journal.h"
#include "main_screen.h"
#include "recovery/crash_files.h"
#include "supervisor/published_list.h"
#include "workspace/main_loop.h"
#include "workspace/new_file.h"
#include "workspace/workspace.h"

namespace tallimor {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long kTmpfsMagic = 0x01021994;
constexpr int kValuesBefore = 30;
constexpr int kValuesAtMost = 100;

// A directory of its own beside the build, which sits on a disk, removed
// afterwards.
class DiskDir {
 public:
  DiskDir() {
    std::string pattern = TALLIMOR_BUILD_DIR "/journal-bench-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~DiskDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  DiskDir(const DiskDir&) = delete;
  DiskDir& operator=(const DiskDir&) = delete;
  const std::string& path() const { return path_; }
  // Why the directory does not do for the measure, or nothing.
  const char* unusable() const {
    struct statfs info {};
    if (path_.empty() || statfs(path_.c_str(), &info) != 0) return "no directory beside the build";
    if (info.f_type == kTmpfsMagic) return "the build directory is on tmpfs, not a disk";
    return nullptr;
  }

 private:
  std::string path_;
};

// Keys from a queue; the frames go nowhere.
class KeysDevice : public Device {
 public:
  void type(const std::string& text) {
    for (char c : text) keys_.push_back(static_cast<unsigned char>(c));
    keys_.push_back(kKeyEnter);
  }
  void present(const TextScreen& screen) override { benchmark::DoNotOptimize(&screen); }
  std::optional<int> waitKey(int, bool consume) override {
    if (keys_.empty()) std::abort();
    const int key = keys_.front();
    if (consume) keys_.pop_front();
    return key;
  }
  std::int64_t monotonicMs() override { return 0; }
  std::tm localTime() override { return {}; }
  void beep() override {}
  void playNotes(const std::vector<Note>&) override {}
  bool runProgram(const std::string&, const std::vector<std::string>&) override { return false; }

 private:
  std::deque<int> keys_;
};

// A list of kValuesBefore values, as the passes begin.
void resetList(Workspace& ws) {
  ws.dataCount = kValuesBefore;
  for (int i = 1; i <= kValuesBefore; ++i) ws.DataList[static_cast<std::size_t>(i)] = 50.0F + i;
}

// One program: its console, list and screens, with or without the work
// before each frame.
struct Program {
  explicit Program(bool keepSafe, ListJournal* journal, PublishedList* published)
      : console(device), ws(std::make_unique<Workspace>()) {
    initialiseWorkspace(*ws);
    newFile(*ws);
    resetList(*ws);
    if (keepSafe) {
      console.setBeforeFrame([this, journal, published] {
        journal->commit(ws->listRecord());
        published->publish(ws->listRecord());
      });
    }
  }
  // Brings a list grown too long back to its first length, shown (and so
  // committed) outside the timed pass.
  void keepShort() {
    if (ws->dataCount < kValuesAtMost) return;
    resetList(*ws);
    console.present();
  }
  // Types one value and stores it; the value differs from pass to pass. The
  // frame that begins a pass shows the value the last pass stored, so each
  // pass commits one new value.
  void storeOne(int pass) {
    device.type(std::to_string(60 + pass % 40) + ".5");
    mainLoopPass(console, *ws, screens);
  }
  KeysDevice device;
  Console console;
  std::unique_ptr<Workspace> ws;
  MainLoopScreens screens;
};

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

void reportRatio(benchmark::State& state, double with, double without) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["with_us"] = 1e6 * with / n;
  state.counters["without_us"] = 1e6 * without / n;
  state.counters["ratio"] = with / without;
}

void BM_OneStoredValueDurableAgainstWithout(benchmark::State& state) {
  DiskDir dir;
  if (const char* why = dir.unusable()) return state.SkipWithError(why);
  ListJournal journal = ListJournal::claim(dir.path());
  if (!journal.active()) return state.SkipWithError("no journal could be made");
  static PublishedList published;
  Program kept(true, &journal, &published);
  Program plain(false, nullptr, nullptr);
  // The first pass of each draws its screen once before any timing.
  kept.storeOne(0);
  plain.storeOne(0);

  double with = 0;
  double without = 0;
  int pass = 1;
  for (auto _ : state) {
    kept.keepShort();
    plain.keepShort();
    const auto t0 = Clock::now();
    kept.storeOne(pass);
    const auto t1 = Clock::now();
    plain.storeOne(pass);
    const auto t2 = Clock::now();
    ++pass;
    with += seconds(t0, t1);
    without += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  reportRatio(state, with, without);
  journal.remove();
}
BENCHMARK(BM_OneStoredValueDurableAgainstWithout)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Makes every journal name in the directory a directory, so the program
// started there runs without a journal.
void blockJournals(const std::string& directory) {
  for (int k = 1; k <= 99; ++k) {
    std::filesystem::create_directory(directory + "/" + kJournalNamePrefix + std::to_string(k));
  }
}

// Types a value, waits for the echo to settle, then times Enter until the
// value's row is on the terminal; negative when it never came.
double enterToShownMs(bench::PtySession& session, int position, int value) {
  const std::string typed = std::to_string(value);
  session.send(typed);
  session.waitQuiet(30, 5000);
  const std::size_t from = session.size();
  const auto sent = Clock::now();
  session.send("\r");
  Clock::time_point shown;
  if (!session.waitFor(std::to_string(position) + "  :  " + typed, from, 5000, &shown)) return -1;
  session.waitQuiet(30, 5000);
  return std::chrono::duration<double, std::milli>(shown - sent).count();
}

double medianOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

void BM_EnterToShownValueDurableAgainstWithout(benchmark::State& state) {
  DiskDir durable;
  DiskDir plain;
  if (const char* why = durable.unusable()) return state.SkipWithError(why);
  blockJournals(plain.path());
  bench::PtySession kept(bench::programUnderTest(), durable.path());
  bench::PtySession without(bench::programUnderTest(), plain.path());
  if (!bench::reachMainScreen(kept) || !bench::reachMainScreen(without) ||
      !bench::typeValuesAtOnce(kept, 11, 20) || !bench::typeValuesAtOnce(without, 11, 20)) {
    return state.SkipWithError("the program did not reach its main prompt");
  }
  std::vector<double> with;
  std::vector<double> withoutJournal;
  int position = 21;
  for (auto _ : state) {
    for (int round = 0; round < 10; ++round, ++position) {
      const double a = enterToShownMs(kept, position, 40 + position);
      const double b = enterToShownMs(without, position, 40 + position);
      if (a < 0 || b < 0) return state.SkipWithError("a value never reached the terminal");
      with.push_back(a);
      withoutJournal.push_back(b);
    }
  }
  const double withMs = medianOf(with);
  const double withoutMs = medianOf(withoutJournal);
  state.counters["with_ms"] = withMs;
  state.counters["without_ms"] = withoutMs;
  state.counters["ratio"] = withMs / withoutMs;
}
BENCHMARK(BM_EnterToShownValueDurableAgainstWithout)
    ->Iterations(10)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// A full list of marks 0 to 100 in halves, many alike, as Arrange's own
// benchmark sorts.
void fillFullList(ListRecord& list) {
  list.dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i) {
    list.DataList[static_cast<std::size_t>(i)] = static_cast<float>((i * 7919) % 201) / 2;
  }
}

void BM_ArrangeFullListCommittedAgainstAlone(benchmark::State& state) {
  DiskDir dir;
  if (const char* why = dir.unusable()) return state.SkipWithError(why);
  ListJournal journal = ListJournal::claim(dir.path());
  if (!journal.active()) return state.SkipWithError("no journal could be made");
  static PublishedList published;
  static ListRecord list;
  double with = 0;
  double without = 0;
  for (auto _ : state) {
    fillFullList(list);
    const auto t0 = Clock::now();
    arrangeValues(list.DataList.data(), 1, kListCapacity, state.iterations() % 2 == 0);
    journal.commit(list);
    published.publish(list);
    const auto t1 = Clock::now();
    fillFullList(list);
    const auto t2 = Clock::now();
    arrangeValues(list.DataList.data(), 1, kListCapacity, state.iterations() % 2 == 0);
    benchmark::DoNotOptimize(list.DataList.data());
    const auto t3 = Clock::now();
    with += seconds(t0, t1);
    without += seconds(t2, t3);
    state.SetIterationTime(seconds(t0, t1));
  }
  reportRatio(state, with, without);
  journal.remove();
}
BENCHMARK(BM_ArrangeFullListCommittedAgainstAlone)->UseManualTime()->Unit(benchmark::kMillisecond);

// The work before a frame that shows no change of the list (a typed key's
// echo): the journal's commit and the publish for the supervisor, with a
// list of 10000 values beside the same with 20.
void BM_UnchangedFrameAtTenThousandValuesAgainstTwenty(benchmark::State& state) {
  DiskDir dir;
  if (const char* why = dir.unusable()) return state.SkipWithError(why);
  ListJournal longJournal = ListJournal::claim(dir.path());
  ListJournal shortJournal = ListJournal::claim(dir.path());
  if (!longJournal.active() || !shortJournal.active()) {
    return state.SkipWithError("no journal could be made");
  }
  static PublishedList longPublished;
  static PublishedList shortPublished;
  static ListRecord longList;
  static ListRecord shortList;
  fillFullList(longList);
  fillFullList(shortList);
  shortList.dataCount = 20;
  for (int i = 0; i < 2; ++i) {
    longJournal.commit(longList);
    longPublished.publish(longList);
    shortJournal.commit(shortList);
    shortPublished.publish(shortList);
  }
  constexpr int kFrames = 1000;
  double longSeconds = 0;
  double shortSeconds = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      longJournal.commit(longList);
      longPublished.publish(longList);
    }
    const auto t1 = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
      shortJournal.commit(shortList);
      shortPublished.publish(shortList);
    }
    const auto t2 = Clock::now();
    longSeconds += seconds(t0, t1);
    shortSeconds += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  const double frames = static_cast<double>(state.iterations()) * kFrames;
  state.counters["us_per_frame_10000"] = 1e6 * longSeconds / frames;
  state.counters["us_per_frame_20"] = 1e6 * shortSeconds / frames;
  longJournal.remove();
  shortJournal.remove();
}
BENCHMARK(BM_UnchangedFrameAtTenThousandValuesAgainstTwenty)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// Leaves a list of count values in the directory as an emergency file that
// the next start offers.
void offerListOf(const std::string& directory, int count) {
  static ListRecord list;
  list = {};
  list.dataCount = static_cast<std::int16_t>(count);
  for (int i = 1; i <= count; ++i) list.DataList[static_cast<std::size_t>(i)] = 10.0F + i % 90;
  std::strcpy(list.fileHeaderText.data(), kFileHeader);
  {
    RandomAccessFile file(directory + "/TMir 1.TMF", kDataRecordLength, RecordAccess::Write);
    writeDataFile(file, list);
  }
  writeCrashFlag(crashFlagPath(directory), 1.0F);
  appendLogEntry(emergencyLogPath(directory), {"12-24-2026", "10:00:00", "TMir 1.TMF", ""});
}

// From the start menu through the offer to the main prompt with the
// offered list.
bool acceptOffer(bench::PtySession& session) {
  if (!session.running() || !session.waitFor(" 3.Exit", 0, 30000, nullptr)) return false;
  session.waitQuiet(50, 5000);
  session.send("1");
  if (!session.waitFor("Load it again? Y/N", 0, 30000, nullptr)) return false;
  const std::size_t from = session.size();
  session.send("y");
  if (!session.waitFor("Input Data/Command", from, 30000, nullptr)) return false;
  return session.waitQuiet(100, 5000);
}

// Bytes the process and the processes below it caused to be sent to the
// disk so far, by the kernel's count.
std::int64_t diskBytesWritten(pid_t pid) {
  std::int64_t total = 0;
  std::ifstream io("/proc/" + std::to_string(pid) + "/io");
  for (std::string key; io >> key;) {
    std::int64_t value = 0;
    io >> value;
    if (key == "write_bytes:") total += value;
  }
  for (pid_t child : bench::childrenOf(pid)) total += diskBytesWritten(child);
  return total;
}

// Pastes values at once, then a line that ends on a status of its own (an
// empty line, or a word the program does not know, in turns, so the last
// frame's status always differs from the one before the paste), and waits
// until that status is shown; the milliseconds it took, negative when it
// never came. The status is looked for rather than the last value's row:
// frames left out while keys wait change only the cells that differ.
double pasteMs(bench::PtySession& session, int round, int values) {
  const bool empty = round % 2 == 0;
  std::string lines;
  for (int i = 1; i <= values; ++i) lines += std::to_string(20 + (round + i) % 70) + "\r";
  lines += empty ? "\r" : "zz\r";
  const std::size_t from = session.size();
  const auto sent = Clock::now();
  session.send(lines);
  Clock::time_point shown;
  if (!session.waitFor(empty ? "No number ." : "Error data or command !!!", from, 30000, &shown)) {
    return -1;
  }
  session.waitQuiet(50, 5000);
  return std::chrono::duration<double, std::milli>(shown - sent).count();
}

constexpr int kPastedValues = 300;
constexpr int kListBeforePaste = 9000;

// Whether the program refused a value of the paste for a full list.
bool refusedAny(bench::PtySession& session, std::size_t from) {
  return session.outputFrom(from).find("Data memory is full") != std::string::npos;
}

void BM_PasteIntoALongListDurableAgainstWithout(benchmark::State& state) {
  std::vector<double> withMs;
  std::vector<double> withoutMs;
  std::int64_t withBytes = 0;
  std::int64_t withoutBytes = 0;
  int round = 0;
  for (auto _ : state) {
    // Each round pastes into a list of its own, offered afresh to programs
    // of their own: a list of 9000 takes 300 values once, and a second
    // paste would measure values the full list refuses.
    state.PauseTiming();
    auto durable = std::make_unique<DiskDir>();
    auto plain = std::make_unique<DiskDir>();
    if (const char* why = durable->unusable()) return state.SkipWithError(why);
    blockJournals(plain->path());
    offerListOf(durable->path(), kListBeforePaste);
    offerListOf(plain->path(), kListBeforePaste);
    auto kept = std::make_unique<bench::PtySession>(bench::programUnderTest(), durable->path());
    auto without = std::make_unique<bench::PtySession>(bench::programUnderTest(), plain->path());
    if (!acceptOffer(*kept) || !acceptOffer(*without)) {
      return state.SkipWithError("the program did not reach its main prompt with the list");
    }
    state.ResumeTiming();
    const std::size_t keptFrom = kept->size();
    const std::size_t withoutFrom = without->size();
    const std::int64_t keptBefore = diskBytesWritten(kept->pid());
    const double a = pasteMs(*kept, round, kPastedValues);
    const std::int64_t keptAfter = diskBytesWritten(kept->pid());
    const std::int64_t plainBefore = diskBytesWritten(without->pid());
    const double b = pasteMs(*without, round, kPastedValues);
    withoutBytes += diskBytesWritten(without->pid()) - plainBefore;
    if (a < 0 || b < 0) return state.SkipWithError("a pasted value never reached the terminal");
    if (refusedAny(*kept, keptFrom) || refusedAny(*without, withoutFrom)) {
      return state.SkipWithError("the list refused pasted values");
    }
    withMs.push_back(a);
    withoutMs.push_back(b);
    withBytes += keptAfter - keptBefore;
    ++round;
    // The programs end with their sessions, then the directories go.
    state.PauseTiming();
    kept.reset();
    without.reset();
    durable.reset();
    plain.reset();
    state.ResumeTiming();
  }
  // Medians: a paste waits on one flush or few, whose time varies widely
  // with what else the disk is doing. The disk's bytes are the kernel's
  // count of what the program tree had written to the disk: whole pages.
  const auto n = static_cast<double>(state.iterations());
  state.counters["with_ms"] = medianOf(withMs);
  state.counters["without_ms"] = medianOf(withoutMs);
  state.counters["ratio"] = medianOf(withMs) / medianOf(withoutMs);
  state.counters["disk_bytes_per_value"] = static_cast<double>(withBytes) / (n * kPastedValues);
  state.counters["disk_pages_per_paste"] = static_cast<double>(withBytes) / (n * 4096);
  state.counters["disk_bytes_per_value_without"] =
      static_cast<double>(withoutBytes) / (n * kPastedValues);
}
BENCHMARK(BM_PasteIntoALongListDurableAgainstWithout)
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Types keys one at a time, each once the terminal has gone quiet; the
// CPU of the program tree they cost.
std::int64_t typingCpuNs(bench::PtySession& session, int keys) {
  const std::int64_t before = bench::cpuNanoseconds(session.pid());
  for (int i = 0; i < keys; ++i) {
    session.send(i % 2 == 0 ? std::string(1, static_cast<char>('1' + (i / 2) % 9)) : "\x7f");
    session.waitQuiet(20, 5000);
  }
  return bench::cpuNanoseconds(session.pid()) - before;
}

void BM_KeyCpuAtTenThousandValuesAgainstTwenty(benchmark::State& state) {
  DiskDir longDir;
  DiskDir shortDir;
  if (const char* why = longDir.unusable()) return state.SkipWithError(why);
  offerListOf(longDir.path(), kListCapacity);
  bench::PtySession longList(bench::programUnderTest(), longDir.path());
  bench::PtySession shortList(bench::programUnderTest(), shortDir.path());
  if (!acceptOffer(longList) || !bench::reachMainScreen(shortList) ||
      !bench::typeValuesAtOnce(shortList, 11, 20)) {
    return state.SkipWithError("the program did not reach its main prompt with the list");
  }
  constexpr int kKeys = 20;
  std::int64_t longNs = 0;
  std::int64_t shortNs = 0;
  for (auto _ : state) {
    shortNs += typingCpuNs(shortList, kKeys);
    longNs += typingCpuNs(longList, kKeys);
  }
  const double keys = static_cast<double>(state.iterations()) * kKeys;
  state.counters["cpu_us_per_key_10000"] = static_cast<double>(longNs) / 1000.0 / keys;
  state.counters["cpu_us_per_key_20"] = static_cast<double>(shortNs) / 1000.0 / keys;
  state.counters["ratio"] = static_cast<double>(longNs) / static_cast<double>(shortNs);
}
BENCHMARK(BM_KeyCpuAtTenThousandValuesAgainstTwenty)
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace tallimor
