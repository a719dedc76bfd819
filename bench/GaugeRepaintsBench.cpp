// Gauge repaints while unpacking lists of 10, 1,000 and 65,535 files: one per
// whole percentage point plus the reset and the new maximum, never above 102.
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "tools/MyTools.h"

namespace {

constexpr int kLimit = 102;

// One host per list length, every file one byte, the folder made once.
struct RepaintSetup {
  bench::ScratchFolder scratch;
  std::vector<std::string> names;
  std::string listText;
  platform::Host host;

  explicit RepaintSetup(int files) : scratch("repaints-" + std::to_string(files)) {
    auto store = std::make_unique<bench::ViewStore>();
    for (int i = 0; i < files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "g%05d.dat", i);
      names.push_back(name);
      store->Add(tools::ResourceNameOf(name), "x", 1);
    }
    listText = bench::FileListText(names);
    store->Add("FILE_LST", listText.data(), listText.size());
    host = bench::MakeBenchHost(scratch.path(), std::move(store));
    bench::fs::create_directories(bench::HostPathOf(scratch.path(), "c:\\target"));
  }
};

std::map<int, int> mostRepaints;  // list length -> most repaints seen in one run
bool failed = false;

void BM_UnpackWithGauge(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  RepaintSetup made(files);
  for (auto _ : state) {
    // A gauge left mid-way by something else: the reset and the new maximum
    // both repaint, the most a run can cost.
    bench::CountingGauge gauge;
    gauge.SetMaxValue(50);
    gauge.SetProgress(7);
    gauge.repaints = 0;
    if (!tools::UnpackFileList(made.host, "c:\\target", gauge)) {
      failed = true;
      state.SkipWithError("unpacking failed");
      break;
    }
    mostRepaints[files] = std::max(mostRepaints[files], gauge.repaints);
    state.counters["repaints"] = gauge.repaints;
  }
  state.SetItemsProcessed(state.iterations() * files);
}

BENCHMARK(BM_UnpackWithGauge)
    ->Arg(10)
    ->Arg(1000)
    ->Arg(65535)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  bench::MedianReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter) || failed) return 1;
  std::printf("\n");
  int most = 0;
  for (const auto& [files, repaints] : mostRepaints) {
    std::printf("%5d files: at most %d repaints in one run (limit %d)\n", files, repaints, kLimit);
    most = std::max(most, repaints);
  }
  const bool within = mostRepaints.size() == 3 &&
                      bench::Target("repaints in one run, the most of 10 / 1,000 / 65,535 files",
                                    most, "<=", kLimit);
  return within ? 0 : 1;
}
