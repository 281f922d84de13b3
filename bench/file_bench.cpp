// Saving and opening a full list of 10000 values, a data file of 1.28 MB,
// each timed beside the plainest way to move the same bytes: one buffered
// write of the whole file, and one read of it. Every iteration times both,
// so the "ratio" counter compares them in the same run on the same disk.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "files/data_file.h"
#include "files/record_file.h"
#include "workspace/new_file.h"
#include "workspace/workspace.h"

namespace tallimor {
namespace {

using Clock = std::chrono::steady_clock;

// A directory of its own for the benchmark's files, removed afterwards.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tallimor-bench-XXXXXX");
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~BenchDir() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  std::string file(const char* name) const { return path_ + "/" + name; }
  bool ok() const { return !path_.empty(); }

 private:
  std::string path_;
};

// A full list of varied values, without a result.
std::unique_ptr<Workspace> fullList() {
  auto ws = std::make_unique<Workspace>();
  initialiseWorkspace(*ws);
  newFile(*ws);
  ws->dataCount = kListCapacity;
  for (int i = 1; i <= kListCapacity; ++i) {
    ws->DataList[static_cast<std::size_t>(i)] = static_cast<float>(i % 97) * 0.5F + 1.25F;
  }
  return ws;
}

// The whole contents of a file.
std::vector<char> bytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Seconds between two instants.
double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The plain write: the same bytes into a fresh file in one write.
void writeOnce(const std::string& path, const std::vector<char>& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) {
    std::abort();
  }
  ::close(fd);
}

// The plain write as durable as the save: written, flushed to the disk and
// renamed over the target.
void writeOnceSynced(const std::string& path, const std::vector<char>& bytes) {
  const std::string temporary = path + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
      ::fsync(fd) != 0) {
    std::abort();
  }
  ::close(fd);
  if (std::rename(temporary.c_str(), path.c_str()) != 0) std::abort();
}

// The plain read: the whole file in one read.
void readOnce(const std::string& path, std::vector<char>& buffer) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0 || ::read(fd, buffer.data(), buffer.size()) != static_cast<ssize_t>(buffer.size())) {
    std::abort();
  }
  ::close(fd);
}

// Reports the operation's own time and the ratios to its baselines.
void report(benchmark::State& state, double operation, double baseline, double syncedBaseline) {
  state.counters["baseline_ms"] = benchmark::Counter(1000 * baseline / state.iterations());
  state.counters["ratio"] = operation / baseline;
  if (syncedBaseline > 0) {
    state.counters["synced_baseline_ms"] =
        benchmark::Counter(1000 * syncedBaseline / state.iterations());
    state.counters["ratio_to_synced"] = operation / syncedBaseline;
  }
}

// Save: the safe replacement of the data file, against one write of the
// same bytes and against that write flushed and renamed as the save is.
void BM_SaveTenThousandValues(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  const auto list = fullList();
  replaceDataFile(dir.file("MARKS.tmf"), *list);
  const std::vector<char> bytes = bytesOf(dir.file("MARKS.tmf"));
  if (bytes.size() != 1280258) return state.SkipWithError("unexpected file size");

  double operation = 0;
  double baseline = 0;
  double synced = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    replaceDataFile(dir.file("MARKS.tmf"), *list);
    const auto t1 = Clock::now();
    writeOnce(dir.file("PLAIN.tmf"), bytes);
    const auto t2 = Clock::now();
    writeOnceSynced(dir.file("SYNCED.tmf"), bytes);
    const auto t3 = Clock::now();
    operation += seconds(t0, t1);
    baseline += seconds(t1, t2);
    synced += seconds(t2, t3);
    state.SetIterationTime(seconds(t0, t1));
  }
  if (bytesOf(dir.file("MARKS.tmf")) != bytes) return state.SkipWithError("bytes differ");
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes.size()) * state.iterations());
  report(state, operation, baseline, synced);
}
BENCHMARK(BM_SaveTenThousandValues)->UseManualTime()->Unit(benchmark::kMillisecond);

// Open: reading the data file into the list, against one read of its bytes.
void BM_OpenTenThousandValues(benchmark::State& state) {
  BenchDir dir;
  if (!dir.ok()) return state.SkipWithError("no temporary directory");
  const auto saved = fullList();
  replaceDataFile(dir.file("MARKS.tmf"), *saved);
  std::vector<char> buffer(bytesOf(dir.file("MARKS.tmf")).size());
  auto list = fullList();
  newFile(*list);

  double operation = 0;
  double baseline = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    RandomAccessFile file(dir.file("MARKS.tmf"), kDataRecordLength, RecordAccess::Read);
    readDataFile(file, *list);
    file.close();
    const auto t1 = Clock::now();
    readOnce(dir.file("MARKS.tmf"), buffer);
    const auto t2 = Clock::now();
    benchmark::DoNotOptimize(list->DataList.data());
    benchmark::DoNotOptimize(buffer.data());
    operation += seconds(t0, t1);
    baseline += seconds(t1, t2);
    state.SetIterationTime(seconds(t0, t1));
  }
  if (list->dataCount != kListCapacity || list->DataList != saved->DataList) {
    return state.SkipWithError("list differs");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(buffer.size()) * state.iterations());
  report(state, operation, baseline, 0);
}
BENCHMARK(BM_OpenTenThousandValues)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tallimor
