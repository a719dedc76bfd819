// What the benchmarks share: a scratch folder, a resource store over memory
// the benchmark owns, a machine root with a host on it, running a reference
// tool, and a reporter that keeps each benchmark's median for the ratios.
#pragma once
#include <benchmark/benchmark.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Host.h"
#include "platform/ResourceStore.h"
#include "tools/Gauge.h"

namespace bench {

namespace fs = std::filesystem;

// A folder of its own under $TOVRA_BENCH_DIR (default: the temporary
// folder), removed with everything in it when the object goes.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& tag);
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Named views of memory that stays the caller's; lookup ignores ASCII case.
// It carries the digest table of its views, taken as each is added, as the
// build makes the program's.
class ViewStore : public platform::ResourceStore {
 public:
  void Add(const std::string& name, const void* data, std::size_t size);
  std::optional<platform::ResourceView> Find(std::string_view name) const override;

 private:
  std::map<std::string, platform::ResourceView> views_;  // upper-case name -> view
  std::string table_;
};

// A read-only mapping of a whole file, unmapped when the object goes: the
// way the program's own pages hold the payload.
class MappedFile {
 public:
  explicit MappedFile(const fs::path& file);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  const unsigned char* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  const unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};

// A gauge that paints nothing and counts what it would have painted.
class CountingGauge : public tools::Gauge {
 public:
  int repaints = 0;

 protected:
  void Repaint() override { ++repaints; }
};

// The port's host on a fresh machine root inside `scratch`, using `store`.
platform::Host MakeBenchHost(const fs::path& scratch,
                             std::unique_ptr<platform::ResourceStore> store);

// The host folder a Windows path of that machine root names.
fs::path HostPathOf(const fs::path& scratch, const std::string& windowsPath);

// Runs a program found on PATH and waits; its exit code (-1 when it could
// not run or was killed).
int RunTool(const std::vector<std::string>& argv);

// The file list text for these file lines, the version line last.
std::string FileListText(const std::vector<std::string>& fileLines);

// Empties a folder, keeping it.
void EmptyFolder(const fs::path& folder);

// The same, then writes dirty pages out, so that every timed run of many
// bytes starts from the same state of the page cache. Not for many small
// files: once they are on disk, removing them costs milliseconds each here.
void EmptyFolderAndSync(const fs::path& folder);

// The timed loop of a cp benchmark: cp of `sources` into `folder`, which is
// emptied and synced before each run. False (the state skipped with an
// error) when cp failed.
bool TimeCp(benchmark::State& state, const std::vector<std::string>& sources,
            const fs::path& folder);

// The timed loop of an unpacking benchmark, the engine's twin of TimeCp:
// the file list of `host` unpacked into c:\target, whose host folder
// `folder` is emptied and synced before each run. False (the state skipped
// with an error) when the unpacking failed.
bool TimeUnpack(benchmark::State& state, const platform::Host& host, const fs::path& folder);

// getrusage's peak resident set size of this process, in MiB.
double PeakRssMiB();

// Starts the peak over from the present resident set (Linux's clear_refs),
// so that PeakRssMiB tells the peak of what follows.
void ResetPeakRss();

// Prints one line that bench/run-all.sh collects,
//   target: <what> = <value> (<op> <limit>) met|MISSED
// and tells whether the value was within the limit (op "<", "<=" or ">=").
bool Target(const std::string& what, double value, const std::string& op, double limit);

// Keeps the median of each benchmark's repetitions while printing as usual.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  MedianReporter();  // colours only on a terminal
  void ReportRuns(const std::vector<Run>& runs) override;
  // Median real time of one iteration in seconds; 0 when it did not run.
  double Seconds(const std::string& benchmarkName) const;

 private:
  std::map<std::string, double> medians_;
};

// Takes the command line, with repetitions interleaved at random so that
// ours and the reference tool see the same machine state on average.
bool StartBenchmarks(int argc, char** argv);

// Runs the benchmarks whose names match `filter` ("" for those the command
// line chose); false when none ran.
bool RunPass(MedianReporter& reporter, const std::string& filter);

// StartBenchmarks, one pass over what the command line chose, and the end.
bool RunBenchmarks(int argc, char** argv, MedianReporter& reporter);

}  // namespace bench
