// Whole runs of tallimor-tool on a data file of 10000 values, each beside
// the plainest tools doing the same in the same run: `datamash sum 1 mean 1`
// on the exported text (the sum) and `cat` of that text (the export); and
// the drawn report of the file beside its sum. Each
// iteration starts every program once, in turn, so all see the same load;
// the counters give the mean milliseconds of each and the ratios.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "workspace/new_file.h"
#include "workspace/workspace.h"

namespace tallimor {
namespace {

using Clock = std::chrono::steady_clock;

const std::string kTool = TALLIMOR_BUILD_DIR "/tallimor-tool";

// The full path of a program on PATH, or nothing when it is not there.
std::optional<std::string> onPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string directories = path != nullptr ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= directories.size()) {
    const std::size_t colon = directories.find(':', start);
    const std::string directory =
        directories.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    const std::string candidate = (directory.empty() ? "." : directory) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  return std::nullopt;
}

// Runs the program to its end with standard input from a file (or
// /dev/null) and standard output into a file (or /dev/null); the seconds it
// took, or a negative number when it could not start or did not exit 0.
double timedRun(const std::vector<std::string>& args, const std::string& input = "/dev/null",
                const std::string& output = "/dev/null") {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const auto start = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const auto end = Clock::now();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return std::chrono::duration<double>(end - start).count();
}

// The number of lines of a file.
std::size_t linesOf(const std::string& path) {
  std::ifstream in(path);
  return static_cast<std::size_t>(
      std::count(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>(), '\n'));
}

// The data file of 10000 varied values and its export as text, in a
// directory of their own that goes with them.
class Files {
 public:
  Files() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallimor-tool-bench-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr) return;
    directory_ = pattern;
    data = directory_ + "/MARKS.TMF";
    text = directory_ + "/marks.txt";
  }
  ~Files() {
    std::error_code ignored;
    if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  }
  Files(const Files&) = delete;
  Files& operator=(const Files&) = delete;

  // Writes both files; false when that failed.
  bool make() const {
    if (directory_.empty()) return false;
    auto ws = std::make_unique<Workspace>();
    initialiseWorkspace(*ws);
    newFile(*ws);
    ws->dataCount = kListCapacity;
    for (int i = 1; i <= kListCapacity; ++i) {
      ws->DataList[static_cast<std::size_t>(i)] = static_cast<float>((i * 7919) % 1000) / 10.0F;
    }
    replaceDataFile(data, *ws);
    return timedRun({kTool, "export", data}, "/dev/null", text) >= 0 &&
           linesOf(text) == static_cast<std::size_t>(kListCapacity);
  }

  std::string data;
  std::string text;

 private:
  std::string directory_;
};

// datamash, looked for once; the message when it is missing is given once.
const std::optional<std::string>& datamash() {
  static const std::optional<std::string> path = [] {
    auto found = onPath("datamash");
    if (!found) {
      std::fprintf(stderr,
                   "datamash is not installed (package datamash): the datamash baseline is "
                   "skipped, only cat is measured beside tallimor-tool\n");
    }
    return found;
  }();
  return path;
}

// Times the tool's command beside datamash and cat, one run of each per
// iteration, and reports the means and the ratios.
void runBeside(benchmark::State& state, const std::vector<std::string>& command) {
  const Files files;
  if (!files.make()) return state.SkipWithError("cannot make the 10000-value files");
  const std::optional<std::string> cat = onPath("cat");
  if (!cat) return state.SkipWithError("cat is not on PATH");
  std::vector<std::string> toolArgs = {kTool};
  toolArgs.insert(toolArgs.end(), command.begin(), command.end());
  toolArgs.push_back(files.data);

  double tool = 0;
  double datamashTotal = 0;
  double catTotal = 0;
  for (auto _ : state) {
    const double toolSeconds = timedRun(toolArgs);
    const double catSeconds = timedRun({*cat, files.text});
    double datamashSeconds = 0;
    if (datamash()) {
      datamashSeconds = timedRun({*datamash(), "sum", "1", "mean", "1"}, files.text);
    }
    if (toolSeconds < 0 || catSeconds < 0 || datamashSeconds < 0) {
      return state.SkipWithError("a program failed");
    }
    state.SetIterationTime(toolSeconds);
    tool += toolSeconds;
    catTotal += catSeconds;
    datamashTotal += datamashSeconds;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["tool_ms"] = 1000 * tool / runs;
  state.counters["cat_ms"] = 1000 * catTotal / runs;
  state.counters["ratio_to_cat"] = tool / catTotal;
  if (datamash()) {
    state.counters["datamash_ms"] = 1000 * datamashTotal / runs;
    state.counters["ratio_to_datamash"] = tool / datamashTotal;
  } else {
    state.SetLabel("datamash missing: its baseline skipped");
  }
}

void BM_ToolSumBesideDatamash(benchmark::State& state) { runBeside(state, {"sum"}); }
BENCHMARK(BM_ToolSumBesideDatamash)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_ToolExportBesideCat(benchmark::State& state) { runBeside(state, {"export"}); }
BENCHMARK(BM_ToolExportBesideCat)->UseManualTime()->Unit(benchmark::kMillisecond);

// The drawn report of the 10000 values to a PDF beside sum of the same file,
// both whole runs of tallimor-tool, one of each per iteration.
void BM_ToolReportBesideSum(benchmark::State& state) {
  const Files files;
  if (!files.make()) return state.SkipWithError("cannot make the 10000-value files");
  const std::string pdf = files.data + ".pdf";
  double report = 0;
  double sum = 0;
  for (auto _ : state) {
    const double reportSeconds = timedRun({kTool, "report", files.data, "-o", pdf});
    const double sumSeconds = timedRun({kTool, "sum", files.data});
    if (reportSeconds < 0 || sumSeconds < 0) return state.SkipWithError("a run failed");
    state.SetIterationTime(reportSeconds);
    report += reportSeconds;
    sum += sumSeconds;
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["report_ms"] = 1000 * report / runs;
  state.counters["sum_ms"] = 1000 * sum / runs;
  state.counters["ratio_to_sum"] = report / sum;
}
BENCHMARK(BM_ToolReportBesideSum)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallimor
