// Unpacking a list of 65,535 small files into one folder against tar -x of
// the same files: once into an empty folder and once over the files already
// there (the overwrite path), each as a time ratio.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "tools/MyTools.h"

namespace {

using bench::fs::path;

// Times four benchmarks over one shared set-up: our unpacking and tar, each into an emptied folder
// and over files already in place. main builds the set-up and publishes it through the setup
// pointer before the benchmarks run, since they all read it. A failed run sets failed, which makes
// main stop before any ratio is printed. Otherwise the medians become two ratios for Target, and
// the exit code is 0 only if both are met.
constexpr int kFiles = 65535;

// The product is reduced first, giving sizes from 256 to 1279 bytes: file 1 has 256 + 37 = 293,
// file 28 has 256 + 1036 % 1024 = 268.
std::size_t SizeOf(int i) { return 256 + static_cast<std::size_t>(i) * 37 % 1024; }

// Every file's bytes in one buffer the store points into, the same files on
// disk for tar to archive, and the folders each side writes to.
struct ManySetup {
  // Declared first and so destroyed last, after the host that works on it. bytes and listText also
  // precede host, because its store points into them.
  bench::ScratchFolder scratch{"many"};
  std::vector<std::string> names;
  std::string bytes;
  std::string listText;
  platform::Host host;
  path archive;
  path tarFresh;
  path tarOver;
  std::size_t payloadBytes = 0;

  ManySetup() {
    std::vector<std::size_t> offsets;
    for (int i = 0; i < kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "f%05d.dat", i);
      names.push_back(name);
      // Offsets are kept rather than pointers, since the buffer still grows and may move; the
      // views are taken once it is complete.
      offsets.push_back(bytes.size());
      for (std::size_t k = 0; k < SizeOf(i); ++k) {
        bytes.push_back(static_cast<char>((k * 131 + static_cast<std::size_t>(i)) % 251));
      }
    }
    payloadBytes = bytes.size();
    auto store = std::make_unique<bench::ViewStore>();
    for (int i = 0; i < kFiles; ++i) {
      store->Add(tools::ResourceNameOf(names[i]), bytes.data() + offsets[i], SizeOf(i));
    }
    listText = bench::FileListText(names);
    store->Add("FILE_LST", listText.data(), listText.size());
    host = bench::MakeBenchHost(scratch.path(), std::move(store));
    MakeArchive(offsets);
    tarFresh = scratch.path() / "tar-fresh";
    tarOver = scratch.path() / "tar-over";
  }

  void MakeArchive(const std::vector<std::size_t>& offsets) {
    const path source = scratch.path() / "source";
    bench::fs::create_directories(source);
    for (int i = 0; i < kFiles; ++i) {
      const int fd = open((source / names[i]).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      if (fd < 0 || write(fd, bytes.data() + offsets[i], SizeOf(i)) < 0) std::perror("source");
      if (fd >= 0) close(fd);
    }
    archive = scratch.path() / "many.tar";
    // With -C and "." the archive holds relative names, so extraction puts the files directly into
    // the folder it is given.
    bench::RunTool({"tar", "-C", source.string(), "-cf", archive.string(), "."});
    bench::fs::remove_all(source);
  }
};

ManySetup* setup = nullptr;
bool failed = false;

bool Unpack(const std::string& folder) {
  bench::CountingGauge gauge;
  return tools::UnpackFileList(setup->host, folder, gauge);
}

bool Untar(const path& folder) {
  return bench::RunTool({"tar", "-xf", setup->archive.string(), "-C", folder.string()}) == 0;
}

void Check(benchmark::State& state, bool ok, const char* what) {
  if (ok) return;
  failed = true;
  state.SkipWithError(what);
}

void BM_UnpackFresh(benchmark::State& state) {
  const path folder = bench::HostPathOf(setup->scratch.path(), "c:\\fresh");
  for (auto _ : state) {
    state.PauseTiming();
    bench::EmptyFolder(folder);
    state.ResumeTiming();
    Check(state, Unpack("c:\\fresh"), "unpacking failed");
  }
}

void BM_TarFresh(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    bench::EmptyFolder(setup->tarFresh);
    state.ResumeTiming();
    Check(state, Untar(setup->tarFresh), "tar failed");
  }
}

void BM_UnpackOverwrite(benchmark::State& state) {
  const path folder = bench::HostPathOf(setup->scratch.path(), "c:\\over");
  // The first repetition fills the folder before the loop, where no time is measured; later ones
  // find it and only overwrite.
  if (!bench::fs::exists(folder)) {
    bench::fs::create_directories(folder);
    Check(state, Unpack("c:\\over"), "unpacking failed");
  }
  for (auto _ : state) {
    Check(state, Unpack("c:\\over"), "unpacking failed");
  }
}

void BM_TarOverwrite(benchmark::State& state) {
  if (!bench::fs::exists(setup->tarOver)) {
    bench::fs::create_directories(setup->tarOver);
    Check(state, Untar(setup->tarOver), "tar failed");
  }
  for (auto _ : state) {
    Check(state, Untar(setup->tarOver), "tar failed");
  }
}

// Each repetition handles the whole list once. Real time is used because tar's work happens in a
// child process, outside this process's own processor time.
#define TIMED(fn) \
  BENCHMARK(fn)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond)
TIMED(BM_UnpackFresh);
TIMED(BM_TarFresh);
TIMED(BM_UnpackOverwrite);
TIMED(BM_TarOverwrite);

// The suffix mirrors the settings in TIMED; if they drift apart, Seconds finds nothing and returns
// 0.
double Median(const bench::MedianReporter& reporter, const std::string& name) {
  return reporter.Seconds(name + "/iterations:1/repeats:5/real_time");
}

}  // namespace

int main(int argc, char** argv) {
  ManySetup made;
  setup = &made;
  std::printf("list: %d files, %zu KiB in all, in %s\n", kFiles, made.payloadBytes / 1024,
              made.scratch.path().c_str());
  bench::MedianReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter) || failed) return 1;

  const double fresh = Median(reporter, "BM_UnpackFresh") / Median(reporter, "BM_TarFresh");
  const double over = Median(reporter, "BM_UnpackOverwrite") / Median(reporter, "BM_TarOverwrite");
  std::printf("\n");
  bool met = bench::Target("65,535 files, empty folder, times tar's", fresh, "<=", 1.0);
  // Target stands before && met so that the second line is printed even when the first target was
  // missed.
  met = bench::Target("65,535 files, over the files, times tar's", over, "<=", 1.5) && met;
  return met ? 0 : 1;
}
