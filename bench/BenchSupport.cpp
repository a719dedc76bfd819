// Shared pieces of the benchmarks: scratch folders, stores over memory, the
// host, running cp and tar, the timed loops of cp and of the unpacking, and
// the median-keeping reporter.
#include "BenchSupport.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "platform/CaseFold.h"
#include "platform/posix/Host.h"
#include "tools/MyTools.h"
#include "tools/PayloadDigest.h"

// Benchmarks build their inputs with ScratchFolder, ViewStore and MakeBenchHost, then hand them to
// a timed loop. TimeCp and TimeUnpack prepare the destination alike with the clock paused, so
// their medians can be set against each other. StartBenchmarks has to come before RunPass, which
// may run several times with one MedianReporter; a later pass replaces the median of a benchmark
// it runs again. Set-up errors throw, while a failed timed loop marks its state and returns false.
extern char** environ;

namespace bench {

namespace {

// A variable that is set but empty counts as not set.
fs::path ScratchBase() {
  const char* chosen = std::getenv("TOVRA_BENCH_DIR");
  return chosen && *chosen ? fs::path(chosen) : fs::temp_directory_path();
}

[[noreturn]] void Fail(const std::string& what) {
  throw std::system_error(errno, std::generic_category(), what);
}

}  // namespace

ScratchFolder::ScratchFolder(const std::string& tag) {
  std::string pattern = (ScratchBase() / ("tovra-bench-" + tag + "-XXXXXX")).string();
  // mkdtemp writes the final name over the X's in place, so path_ can be taken from the pattern
  // only after this call.
  if (!mkdtemp(pattern.data())) Fail("mkdtemp " + pattern);
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  // The error_code overload keeps a failed removal from throwing out of the destructor, which
  // would end the program.
  std::error_code ignored;
  fs::remove_all(path_, ignored);
}

// The digest is taken here but the bytes are only pointed to, so they must stay alive and
// unchanged while the store is in use. Adding a name again replaces its view and appends a further
// line to the table.
void ViewStore::Add(const std::string& name, const void* data, std::size_t size) {
  views_[platform::FoldCase(name)] =
      platform::ResourceView{static_cast<const unsigned char*>(data), size};
  table_ += platform::UpperCase(name) + " " + tools::DigestHexOf(data, size) + "\r\n";
}

std::optional<platform::ResourceView> ViewStore::Find(std::string_view name) const {
  // The table is answered from table_ itself, and a later Add may move that text, so this view
  // should not be kept across one.
  if (platform::EqualsIgnoreCase(name, tools::kDigestTableName)) {
    return platform::ResourceView{reinterpret_cast<const unsigned char*>(table_.data()),
                                  table_.size()};
  }
  const auto found = views_.find(platform::FoldCase(name));
  if (found == views_.end()) return std::nullopt;
  return found->second;
}

MappedFile::MappedFile(const fs::path& file) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) Fail("open " + file.string());
  struct stat info {};
  if (fstat(fd, &info) != 0) Fail("fstat " + file.string());
  size_ = static_cast<std::size_t>(info.st_size);
  // mmap refuses a length of zero, so an empty file ends in the exception below.
  void* mapped = mmap(nullptr, size_, PROT_READ, MAP_SHARED, fd, 0);
  // The mapping stays valid without the descriptor.
  close(fd);
  if (mapped == MAP_FAILED) Fail("mmap " + file.string());
  data_ = static_cast<const unsigned char*>(mapped);
}

MappedFile::~MappedFile() { munmap(const_cast<unsigned char*>(data_), size_); }

platform::Host MakeBenchHost(const fs::path& scratch,
                             std::unique_ptr<platform::ResourceStore> store) {
  // HostPathOf builds the same "machine" folder name; the two must change together.
  const fs::path root = scratch / "machine";
  platform::posix::PrepareMachineRoot(root);
  return platform::posix::MakeHost(root, std::move(store));
}

fs::path HostPathOf(const fs::path& scratch, const std::string& windowsPath) {
  const auto path = platform::posix::HostPathOf(scratch / "machine", windowsPath);
  if (!path) throw std::runtime_error("no host path for " + windowsPath);
  return *path;
}

int RunTool(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow the strings of argv, which outlive the child's start. argv must hold at
  // least the program's name.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, args[0], nullptr, nullptr, args.data(), environ) != 0) return -1;
  int status = 0;
  // status is looked at only once waitpid has returned this child. Exit codes run from 0 to 255,
  // so -1 cannot be mistaken for one.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

std::string FileListText(const std::vector<std::string>& fileLines) {
  std::string text;
  // For a.bin and b.bin the text is "a.bin\r\nb.bin\r\n1.05.001\r\n".
  for (const auto& line : fileLines) text += line + "\r\n";
  return text + "1.05.001\r\n";
}

void EmptyFolder(const fs::path& folder) {
  // A folder that does not exist yet is no error here, so the first run needs no special case.
  fs::remove_all(folder);
  fs::create_directories(folder);
}

void EmptyFolderAndSync(const fs::path& folder) {
  EmptyFolder(folder);
  sync();
}

bool TimeCp(benchmark::State& state, const std::vector<std::string>& sources,
            const fs::path& folder) {
  // With several sources cp needs an existing folder as its last argument, which the emptying
  // before each run provides.
  std::vector<std::string> command = {"cp"};
  command.insert(command.end(), sources.begin(), sources.end());
  command.push_back(folder.string());
  for (auto _ : state) {
    state.PauseTiming();
    EmptyFolderAndSync(folder);
    state.ResumeTiming();
    if (RunTool(command) != 0) {
      state.SkipWithError("cp failed");
      return false;
    }
  }
  return true;
}

bool TimeUnpack(benchmark::State& state, const platform::Host& host, const fs::path& folder) {
  for (auto _ : state) {
    state.PauseTiming();
    EmptyFolderAndSync(folder);
    CountingGauge gauge;
    state.ResumeTiming();
    if (!tools::UnpackFileList(host, "c:\\target", gauge)) {
      state.SkipWithError("unpacking failed");
      return false;
    }
  }
  return true;
}

double PeakRssMiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void ResetPeakRss() {
  const int fd = open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  // If the file cannot be opened the old peak stays, and PeakRssMiB may then include earlier work.
  if (fd < 0) return;
  if (write(fd, "5", 1) != 1) std::perror("clear_refs");
  close(fd);
}

bool Target(const std::string& what, double value, const std::string& op, double limit) {
  // Any op other than "<" and "<=" is taken as ">=". A value of 102 against a limit of 102 meets
  // "<=" but misses "<".
  const bool met = op == "<" ? value < limit : op == "<=" ? value <= limit : value >= limit;
  std::printf("target: %s = %.3f (%s %.3g) %s\n", what.c_str(), value, op.c_str(), limit,
              met ? "met" : "MISSED");
  std::fflush(stdout);
  return met;
}

MedianReporter::MedianReporter()
    : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const auto& run : runs) {
    // The library reports a median only for repeated benchmarks; one run a single time leaves no
    // entry, and Seconds gives 0 for it.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median" &&
        !run.error_occurred) {
      // The time comes in the run's own unit, so 250 ms divided by 1000 is stored as 0.25 s. The
      // key is the run's name without the "_median" suffix.
      medians_[run.run_name.str()] =
          run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
    }
  }
  ConsoleReporter::ReportRuns(runs);
}

double MedianReporter::Seconds(const std::string& benchmarkName) const {
  const auto found = medians_.find(benchmarkName);
  return found == medians_.end() ? 0.0 : found->second;
}

bool StartBenchmarks(int argc, char** argv) {
  // Static, so that the pointer array and the flag's text outlive this call.
  static std::vector<char*> args;
  static std::string interleave = "--benchmark_enable_random_interleaving=true";
  args.assign(argv, argv + argc);
  // Placed ahead of the user's own flags, so the same flag given on the command line is read later
  // and wins.
  args.insert(args.begin() + 1, interleave.data());
  int count = static_cast<int>(args.size());
  // Initialize takes out the flags it knows and lowers count; whatever is left after the program's
  // name is unrecognized and makes the result false.
  benchmark::Initialize(&count, args.data());
  return !benchmark::ReportUnrecognizedArguments(count, args.data());
}

bool RunPass(MedianReporter& reporter, const std::string& filter) {
  const std::size_t ran = filter.empty() ? benchmark::RunSpecifiedBenchmarks(&reporter)
                                         : benchmark::RunSpecifiedBenchmarks(&reporter, filter);
  return ran > 0;
}

bool RunBenchmarks(int argc, char** argv, MedianReporter& reporter) {
  if (!StartBenchmarks(argc, argv)) return false;
  const bool ran = RunPass(reporter, "");
  benchmark::Shutdown();
  return ran;
}

}  // namespace bench
