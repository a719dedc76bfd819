// The installation's unpacking as the program runs it: the host that main
// makes, over the resources linked into this very program (built with a
// payload of its own, see bench/own-file.sh), against cp of the payload
// files in the same run. A second pass writes the same resources from the
// program's mapped pages instead of copying them from its file, the way
// the unpacking went before it knew where they lie.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "platform/EmbeddedResources.h"
#include "platform/MakeHost.h"
#include "platform/posix/Host.h"
#include "tools/MyTools.h"

namespace {

using bench::fs::path;

constexpr double kMiB = 1024.0 * 1024.0;

// The program's host on a machine root in the scratch folder (main's own
// MakeHost, pointed there through XDG_DATA_HOME), the payload files for
// cp, and both destinations.
struct OwnSetup {
  bench::ScratchFolder scratch{"own"};
  platform::Host host;
  platform::Host mappedHost;  // the same resources without their file offsets
  std::vector<std::string> sources;
  path target;
  path cpTarget;
  double payloadMiB = 0;

  OwnSetup() {
    setenv("XDG_DATA_HOME", scratch.path().c_str(), 1);
    host = platform::MakeHost();
    const path root = platform::posix::DefaultMachineRoot();
    mappedHost = platform::posix::MakeHost(root, platform::MakeEmbeddedResources());
    target = *platform::posix::HostPathOf(root, "c:\\target");
    cpTarget = scratch.path() / "cp-target";
    tools::StringList lines;
    tools::LoadResourceLines(host, "file_lst", lines);
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
      const path file = lines[i] == "file.lst" ? path(TOVRA_BENCH_FILE_LIST)
                                               : path(TOVRA_BENCH_PAYLOAD_DIR) / lines[i];
      sources.push_back(file.string());
      payloadMiB += static_cast<double>(bench::fs::file_size(file)) / kMiB;
    }
  }
};

// Reads a file through once, so that both sides start from the page cache:
// the program's file was just linked, cp's sources may have been evicted.
void ReadThrough(const char* file) {
  const int fd = open(file, O_RDONLY | O_CLOEXEC);
  std::vector<char> block(1 << 20);
  while (fd >= 0 && read(fd, block.data(), block.size()) > 0) {
  }
  if (fd >= 0) close(fd);
}

OwnSetup* setup = nullptr;
double peakWhileCopying = 0;  // MiB
bool failed = false;

void UnpackAll(benchmark::State& state, const platform::Host& host) {
  if (!bench::TimeUnpack(state, host, setup->target)) failed = true;
}

void BM_UnpackOwnFile(benchmark::State& state) {
  bench::ResetPeakRss();
  UnpackAll(state, setup->host);
  peakWhileCopying = std::max(peakWhileCopying, bench::PeakRssMiB());
}

void BM_UnpackOwnPages(benchmark::State& state) { UnpackAll(state, setup->mappedHost); }

void BM_Cp(benchmark::State& state) {
  if (!bench::TimeCp(state, setup->sources, setup->cpTarget)) failed = true;
}

#define TIMED(fn) \
  BENCHMARK(fn)->Iterations(1)->Repetitions(7)->UseRealTime()->Unit(benchmark::kMillisecond)
TIMED(BM_UnpackOwnFile);
TIMED(BM_UnpackOwnPages);
TIMED(BM_Cp);

double Median(const bench::MedianReporter& reporter, const std::string& name) {
  return reporter.Seconds(name + "/iterations:1/repeats:7/real_time");
}

}  // namespace

// Two passes, each with cp as its reference: once the program's pages have
// been read in for the second, they would stay in the first one's peak.
int main(int argc, char** argv) {
  OwnSetup made;
  setup = &made;
  ReadThrough("/proc/self/exe");
  for (const auto& source : made.sources) ReadThrough(source.c_str());
  std::printf("payload: %zu files, %.0f MiB, in this program's file\n", made.sources.size(),
              made.payloadMiB);
  bench::MedianReporter reporter;
  if (!bench::StartBenchmarks(argc, argv)) return 1;
  if (!bench::RunPass(reporter, "^BM_(UnpackOwnFile|Cp)/") || failed) return 1;
  const double ours = Median(reporter, "BM_UnpackOwnFile"), cp = Median(reporter, "BM_Cp");
  if (!bench::RunPass(reporter, "^BM_(UnpackOwnPages|Cp)/") || failed) return 1;
  const double pages = Median(reporter, "BM_UnpackOwnPages"), cpAgain = Median(reporter, "BM_Cp");
  benchmark::Shutdown();

  const double mib = made.payloadMiB;
  std::printf("\nmedians: unpack %.0f MiB/s, cp %.0f MiB/s\n", mib / ours, mib / cp);
  std::printf("from the program's pages: unpack %.0f MiB/s, cp %.0f MiB/s, ratio %.3f\n",
              mib / pages, mib / cpAgain, cpAgain / pages);
  bool met = bench::Target("own file, throughput of cp's", cp / ours, ">=", 1.0);
  met = bench::Target("own file, peak RSS in MiB", peakWhileCopying, "<", mib + 64) && met;
  return met ? 0 : 1;
}
