// Unpacking a payload of 1 GiB in a few large files against cp of the same
// files from the page cache: the throughput ratio and this process's peak
// memory, which must stay near the payload's own size (bytes are written
// straight from the resource, never copied).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "tools/MyTools.h"

namespace {

using bench::fs::path;

constexpr int kFiles = 4;
constexpr std::size_t kMiB = 1024 * 1024;

std::size_t PayloadMiB() {
  const char* chosen = std::getenv("TOVRA_BENCH_LARGE_MIB");
  return chosen ? std::strtoull(chosen, nullptr, 10) : 1024;
}

// The payload as files (cp's source, and what the store maps), the store
// over their mappings, the host, and cp's destination.
struct LargeSetup {
  bench::ScratchFolder scratch{"large"};
  std::vector<std::string> names;
  std::vector<path> sources;
  std::vector<std::unique_ptr<bench::MappedFile>> mappings;
  std::string listText;
  platform::Host host;
  path target;
  path cpTarget;
  std::size_t payloadBytes = 0;

  LargeSetup() {
    const path sourceFolder = scratch.path() / "source";
    bench::fs::create_directories(sourceFolder);
    for (int i = 1; i <= kFiles; ++i) {
      names.push_back("part" + std::to_string(i) + ".bin");
      sources.push_back(sourceFolder / names.back());
      WritePattern(sources.back(), PayloadMiB() / kFiles * kMiB, i);
    }
    auto store = std::make_unique<bench::ViewStore>();
    for (const auto& source : sources) {
      mappings.push_back(std::make_unique<bench::MappedFile>(source));
      payloadBytes += mappings.back()->size();
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      store->Add(tools::ResourceNameOf(names[i]), mappings[i]->data(), mappings[i]->size());
    }
    listText = bench::FileListText(names);
    store->Add("FILE_LST", listText.data(), listText.size());
    host = bench::MakeBenchHost(scratch.path(), std::move(store));
    target = bench::HostPathOf(scratch.path(), "c:\\target");
    cpTarget = scratch.path() / "cp-target";
  }

  static void WritePattern(const path& file, std::size_t size, int seed) {
    std::vector<unsigned char> block(kMiB);
    for (std::size_t i = 0; i < block.size(); ++i) {
      block[i] = static_cast<unsigned char>((i * 131 + static_cast<std::size_t>(seed) * 17) % 251);
    }
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    for (std::size_t done = 0; fd >= 0 && done < size; done += kMiB) {
      block[0] = static_cast<unsigned char>(done / kMiB);  // no two blocks alike
      if (write(fd, block.data(), kMiB) != static_cast<ssize_t>(kMiB)) break;
    }
    if (fd >= 0) close(fd);
  }
};

LargeSetup* setup = nullptr;
bool failed = false;

void BM_Unpack(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::EmptyFolderAndSync(setup->target);
    bench::CountingGauge gauge;
    state.ResumeTiming();
    if (!tools::UnpackFileList(setup->host, "c:\\target", gauge)) {
      failed = true;
      state.SkipWithError("unpacking failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup->payloadBytes));
}

void BM_Cp(benchmark::State& state) {
  std::vector<std::string> command = {"cp"};
  for (const auto& source : setup->sources) command.push_back(source.string());
  command.push_back(setup->cpTarget.string());
  for (auto _ : state) {
    state.PauseTiming();
    bench::EmptyFolderAndSync(setup->cpTarget);
    state.ResumeTiming();
    if (bench::RunTool(command) != 0) {
      failed = true;
      state.SkipWithError("cp failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup->payloadBytes));
}

BENCHMARK(BM_Unpack)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Cp)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  LargeSetup made;
  setup = &made;
  std::printf("payload: %d files, %zu MiB in %s\n", kFiles, made.payloadBytes / kMiB,
              made.scratch.path().c_str());
  bench::MedianReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter) || failed) return 1;

  const double ours = reporter.Seconds("BM_Unpack/iterations:1/repeats:5/real_time");
  const double cp = reporter.Seconds("BM_Cp/iterations:1/repeats:5/real_time");
  const double mib = static_cast<double>(made.payloadBytes) / static_cast<double>(kMiB);
  const double peak = bench::PeakRssMiB();
  std::printf("\nunpack %.0f MiB/s, cp %.0f MiB/s (medians)\n", mib / ours, mib / cp);
  std::printf("throughput ratio unpack/cp: %.3f (target >= 0.9)\n", cp / ours);
  std::printf("peak RSS: %.1f MiB, payload + 64 MiB = %.1f MiB (%s)\n", peak, mib + 64,
              peak < mib + 64 ? "below" : "ABOVE");
  return 0;
}
