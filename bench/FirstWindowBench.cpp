// Start-up time as the user sees it: from starting a program to its first
// top-level window mapped on the X server, for our program and a reference
// program in turns, under the display in $DISPLAY (Xvfb in run-all.sh).
//
//   bench_first_window [--rounds N] OURS REFERENCE
//
// Each round starts both, in an order drawn at random, and ends each one
// once its window is up. Prints the medians and their ratio.
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "BenchSupport.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kGiveUpAfter = std::chrono::seconds(30);

struct Display {
  xcb_connection_t* connection = nullptr;
  xcb_window_t root = 0;
};

// Asks for the root's substructure events: a top-level window mapped
// without a window manager is a MapNotify there.
bool Connect(Display& display) {
  display.connection = xcb_connect(nullptr, nullptr);
  if (xcb_connection_has_error(display.connection)) return false;
  display.root = xcb_setup_roots_iterator(xcb_get_setup(display.connection)).data->root;
  const std::uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  xcb_change_window_attributes(display.connection, display.root, XCB_CW_EVENT_MASK, &mask);
  xcb_flush(display.connection);
  return true;
}

// Throws away what earlier programs' windows left in the queue.
void Drain(const Display& display) {
  xcb_flush(display.connection);
  while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) std::free(event);
}

bool WaitForMap(const Display& display, Clock::time_point deadline) {
  const int fd = xcb_get_file_descriptor(display.connection);
  while (Clock::now() < deadline) {
    while (xcb_generic_event_t* event = xcb_poll_for_event(display.connection)) {
      const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY &&
                          reinterpret_cast<xcb_map_notify_event_t*>(event)->event == display.root;
      std::free(event);
      if (mapped) return true;
    }
    pollfd wait{fd, POLLIN, 0};
    poll(&wait, 1, 50);
  }
  return false;
}

struct Start {
  double seconds = -1;  // from the start of the program to its first window; -1: none came
  double cpu = 0;       // processor time the program used until it was ended there
};

Start TimeToFirstWindow(const Display& display, const std::string& program) {
  Drain(display);
  char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
  const auto start = Clock::now();
  pid_t child = 0;
  if (posix_spawn(&child, program.c_str(), nullptr, nullptr, argv, environ) != 0) return {};
  const bool mapped = WaitForMap(display, start + kGiveUpAfter);
  const auto end = Clock::now();
  kill(child, SIGKILL);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  // Let the server take the window down before the next program starts.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (!mapped) return {};
  const auto seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
  };
  return {std::chrono::duration<double>(end - start).count(),
          seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Join(const std::vector<double>& values) {
  std::string text;
  for (double v : values) {
    char number[32];
    std::snprintf(number, sizeof number, " %.1f", v * 1000);
    text += number;
  }
  return text;
}

// Prints each program's times and its ratio to the reference (the second
// program); further programs are other references, shown, not a target.
void Report(const std::vector<std::string>& programs, const std::vector<std::vector<double>>& times,
            const std::vector<std::vector<double>>& cpu, int rounds) {
  for (std::size_t k = 0; k < programs.size(); ++k) {
    std::printf("%s, ms: %s\n", programs[k].c_str(), Join(times[k]).c_str());
  }
  std::printf("medians of %d: ours %.1f ms, reference %.1f ms\n", rounds, Median(times[0]) * 1000,
              Median(times[1]) * 1000);
  // Processor time is what a loaded machine turns into waiting: a guide to
  // the figure above when other work shares the processors.
  std::printf("processor time, medians: ours %.1f ms, reference %.1f ms, ratio %.3f\n",
              Median(cpu[0]) * 1000, Median(cpu[1]) * 1000, Median(cpu[0]) / Median(cpu[1]));
  for (std::size_t k = 2; k < programs.size(); ++k) {
    std::printf("%s: %.1f ms, %.3f times the reference's; ours %.3f times its time\n",
                programs[k].c_str(), Median(times[k]) * 1000, Median(times[k]) / Median(times[1]),
                Median(times[0]) / Median(times[k]));
  }
}

}  // namespace

int main(int argc, char** argv) {
  int rounds = 8;
  std::vector<std::string> programs;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
      rounds = std::atoi(argv[++i]);
    } else {
      programs.push_back(argv[i]);
    }
  }
  if (programs.size() < 2 || rounds < 1) {
    std::fprintf(stderr, "usage: bench_first_window [--rounds N] OURS REFERENCE [OTHER...]\n");
    return 2;
  }
  Display display;
  if (!Connect(display)) {
    std::fprintf(stderr, "bench_first_window: no X display\n");
    return 1;
  }
  std::vector<std::vector<double>> times(programs.size()), cpu(programs.size());
  std::vector<std::size_t> order(programs.size());
  std::iota(order.begin(), order.end(), 0);
  std::mt19937 random(std::random_device{}());
  // One start of each first, not counted: the first start of a program
  // reads its files and the toolkit's from disk.
  for (int round = -1; round < rounds; ++round) {
    std::shuffle(order.begin(), order.end(), random);
    for (std::size_t k : order) {
      const Start run = TimeToFirstWindow(display, programs[k]);
      if (run.seconds < 0) {
        std::fprintf(stderr, "%s: no window within %lld s\n", programs[k].c_str(),
                     static_cast<long long>(kGiveUpAfter.count()));
        return 1;
      }
      if (round >= 0) times[k].push_back(run.seconds);
      if (round >= 0) cpu[k].push_back(run.cpu);
    }
  }
  Report(programs, times, cpu, rounds);
  xcb_disconnect(display.connection);
  // The reference is a window showing one line of text: fonts are what any
  // window with text pays, so the target is what Setup adds to that.
  const bool met = bench::Target("start-up to the first window, times the one-line text window's",
                                 Median(times[0]) / Median(times[1]), "<=", 1.1);
  return met ? 0 : 1;
}
