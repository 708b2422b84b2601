// The long monkey run: many seeds, one after another, with the events per second.
//
//   monkey_run [--seed FIRST] [--seeds COUNT] [--events PER_SEED] [--shot FAILURE.png]
//
// Exit code 0 when every seed held; a failing seed is printed with its last steps.
#include <chrono>
#include <cstdio>
#include <set>
#include <string>

#include "monkey.h"

int main(int argc, char** argv) {
  uint64_t first = 1;
  long seeds = 1, events = 10000;
  std::string shot;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--seed") first = std::stoull(argv[i + 1]);
    else if (flag == "--seeds") seeds = std::stol(argv[i + 1]);
    else if (flag == "--events") events = std::stol(argv[i + 1]);
    else if (flag == "--shot") shot = argv[i + 1];
    else {
      std::fprintf(stderr, "unknown option %s\n", argv[i]);
      return 2;
    }
  }
  const auto start = std::chrono::steady_clock::now();
  long total = 0, restarts = 0, waits = 0, failed = 0;
  std::set<std::string> windows, calculations;
  for (uint64_t seed = first; seed < first + static_cast<uint64_t>(seeds); ++seed) {
    const auto r = monkey::Run({.seed = seed, .events = events, .failure_shot = shot});
    total += r.events;
    restarts += r.restarts;
    waits += r.long_waits;
    windows.insert(r.windows_seen.begin(), r.windows_seen.end());
    calculations.insert(r.calculations_seen.begin(), r.calculations_seen.end());
    if (!r.failure.empty()) {
      ++failed;
      std::printf("FAILED %s\n", r.failure.c_str());
      for (const auto& step : r.trail) std::printf("    %s\n", step.c_str());
      std::fflush(stdout);
    }
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf(
      "monkey: seeds %llu to %llu, %ld events, %ld restarts, %ld long waits, %ld failing seeds, %.1f s, "
      "%.0f events/s\n",
      static_cast<unsigned long long>(first), static_cast<unsigned long long>(first + seeds - 1), total, restarts,
      waits, failed, seconds, total / seconds);
  std::printf("monkey: %zu flags seen set, %zu calculations entered\n", windows.size(), calculations.size());
  return failed == 0 ? 0 : 1;
}
