// Unpacking a payload of 1 GiB in a few large files against cp of the same
// files from the page cache: the throughput ratio, with the payload held in
// memory and, for comparison, in file mappings as an executable holds it; and
// this process's peak memory, which must stay near the payload's own size
// (the bytes are written straight from the resource, never copied).
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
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

// The payload as files (cp's source, and what the mapped store maps), the
// host with a store that each benchmark points at its own copy of the
// payload, and cp's destination. Only one copy is held at a time, so the
// peak memory shows what the unpacking itself adds to the payload.
struct LargeSetup {
  bench::ScratchFolder scratch{"large"};
  std::vector<std::string> names;
  std::vector<path> sources;
  std::string listText;
  bench::ViewStore* store = nullptr;  // owned by the host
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
      payloadBytes += WritePattern(sources.back(), PayloadMiB() / kFiles * kMiB, i);
    }
    auto owned = std::make_unique<bench::ViewStore>();
    store = owned.get();
    listText = bench::FileListText(names);
    store->Add("FILE_LST", listText.data(), listText.size());
    host = bench::MakeBenchHost(scratch.path(), std::move(owned));
    target = bench::HostPathOf(scratch.path(), "c:\\target");
    cpTarget = scratch.path() / "cp-target";
  }

  static std::size_t WritePattern(const path& file, std::size_t size, int seed) {
    std::vector<unsigned char> block(kMiB);
    for (std::size_t i = 0; i < block.size(); ++i) {
      block[i] = static_cast<unsigned char>((i * 131 + static_cast<std::size_t>(seed) * 17) % 251);
    }
    const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    for (; fd >= 0 && done < size; done += kMiB) {
      block[0] = static_cast<unsigned char>(done / kMiB);  // no two blocks alike
      if (write(fd, block.data(), kMiB) != static_cast<ssize_t>(kMiB)) break;
    }
    if (fd >= 0) close(fd);
    return done;
  }

  void PointStoreAt(const std::vector<const unsigned char*>& blocks) {
    for (std::size_t i = 0; i < names.size(); ++i) {
      store->Add(tools::ResourceNameOf(names[i]), blocks[i], bench::fs::file_size(sources[i]));
    }
  }
};

// The payload read into anonymous memory: a program's resources once their
// pages are in, with nothing but the copy into the page cache left to pay.
class PayloadInMemory {
 public:
  explicit PayloadInMemory(const LargeSetup& setup) : size_(setup.payloadBytes) {
    void* block = mmap(nullptr, size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    base_ = block == MAP_FAILED ? nullptr : static_cast<unsigned char*>(block);
    std::size_t offset = 0;
    for (const auto& source : setup.sources) {
      blocks_.push_back(base_ + offset);
      offset += ReadInto(source, base_ + offset);
    }
  }
  ~PayloadInMemory() {
    if (base_) munmap(base_, size_);
  }
  const std::vector<const unsigned char*>& blocks() const { return blocks_; }

 private:
  static std::size_t ReadInto(const path& file, unsigned char* into) {
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    for (ssize_t got = 1; fd >= 0 && got > 0; done += static_cast<std::size_t>(got)) {
      got = read(fd, into + done, kMiB);
      if (got < 0) break;
    }
    if (fd >= 0) close(fd);
    return done;
  }

  std::size_t size_;
  unsigned char* base_ = nullptr;
  std::vector<const unsigned char*> blocks_;
};

// The payload as mappings of its files: how an executable's own pages hold
// it before they have been read.
class PayloadMapped {
 public:
  explicit PayloadMapped(const LargeSetup& setup) {
    for (const auto& source : setup.sources) {
      maps_.push_back(std::make_unique<bench::MappedFile>(source));
      blocks_.push_back(maps_.back()->data());
    }
  }
  const std::vector<const unsigned char*>& blocks() const { return blocks_; }

 private:
  std::vector<std::unique_ptr<bench::MappedFile>> maps_;
  std::vector<const unsigned char*> blocks_;
};

LargeSetup* setup = nullptr;
PayloadInMemory* inMemory = nullptr;  // read once: memory that stays warm
double peakWhileUnpacking = 0;        // MiB, the payload in memory included
bool failed = false;

void UnpackAll(benchmark::State& state) {
  if (!bench::TimeUnpack(state, setup->host, setup->target)) failed = true;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup->payloadBytes));
}

void BM_Unpack(benchmark::State& state) {
  setup->PointStoreAt(inMemory->blocks());
  bench::ResetPeakRss();
  UnpackAll(state);
  peakWhileUnpacking = std::max(peakWhileUnpacking, bench::PeakRssMiB());
}

// Mapped afresh for each repetition, so that its pages are read in by the
// unpacking itself, as a program's resources are.
void BM_UnpackMapped(benchmark::State& state) {
  const PayloadMapped payload(*setup);
  setup->PointStoreAt(payload.blocks());
  UnpackAll(state);
}

void BM_Cp(benchmark::State& state) {
  std::vector<std::string> sources;
  for (const auto& source : setup->sources) sources.push_back(source.string());
  if (!bench::TimeCp(state, sources, setup->cpTarget)) failed = true;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * setup->payloadBytes));
}

#define TIMED(fn) \
  BENCHMARK(fn)->Iterations(1)->Repetitions(7)->UseRealTime()->Unit(benchmark::kMillisecond)
TIMED(BM_Unpack);
TIMED(BM_UnpackMapped);
TIMED(BM_Cp);

double Median(const bench::MedianReporter& reporter, const std::string& name) {
  return reporter.Seconds(name + "/iterations:1/repeats:7/real_time");
}

}  // namespace

// Two passes, each with cp as its reference: mapping and unmapping a whole
// payload between the in-memory runs made those vary tenfold here.
int main(int argc, char** argv) {
  LargeSetup made;
  setup = &made;
  PayloadInMemory held(made);
  inMemory = &held;
  std::printf("payload: %d files, %zu MiB in %s\n", kFiles, made.payloadBytes / kMiB,
              made.scratch.path().c_str());
  const double mib = static_cast<double>(made.payloadBytes) / static_cast<double>(kMiB);
  bench::MedianReporter reporter;
  if (!bench::StartBenchmarks(argc, argv)) return 1;

  if (!bench::RunPass(reporter, "^BM_(Unpack|Cp)/") || failed) return 1;
  const double ours = Median(reporter, "BM_Unpack"), cp = Median(reporter, "BM_Cp");
  if (!bench::RunPass(reporter, "^BM_(UnpackMapped|Cp)/") || failed) return 1;
  const double mapped = Median(reporter, "BM_UnpackMapped"), cpAgain = Median(reporter, "BM_Cp");
  benchmark::Shutdown();

  std::printf("\nmedians: unpack %.0f MiB/s, cp %.0f MiB/s\n", mib / ours, mib / cp);
  std::printf("from file mappings: unpack %.0f MiB/s, cp %.0f MiB/s, ratio %.3f\n", mib / mapped,
              mib / cpAgain, cpAgain / mapped);
  bool met = bench::Target("1 GiB from memory, throughput of cp's", cp / ours, ">=", 0.9);
  met =
      bench::Target("1 GiB from memory, peak RSS in MiB", peakWhileUnpacking, "<", mib + 64) && met;
  return met ? 0 : 1;
}
