// Start-up benchmark: the app's first frame against the floor (startup_floor.cpp), both
// timed as whole processes from launch to exit. The app runs headless with a script that
// saves its first frame as PNG, in a documents folder of a returning user (terms accepted,
// no notice due), so it does what it does on every ordinary launch; the floor draws one
// line of text on a frame of the same size and saves it the same way.
//
// Runs both in turns, ten times each after one untimed run of each, and prints the medians,
// the ratio of the app to the floor, and the peak memory (maximum resident set, from wait4)
// of each. Exits 1 when the ratio is above 1.5 or the app's peak above 60 MB.
//
//   velmora_startup [RUNS]     (from the build folder: the app and the floor are beside it)

#include <sys/resource.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settled_settings.h"
#include "stage/base/assets.h"

namespace fs = std::filesystem;

namespace {

struct Run {
  double ms = 0;
  double peak_mb = 0;
};

// Runs a program to its end with its output thrown away; nothing when it failed.
bool run(const std::vector<std::string>& args, Run& out) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  out.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  out.peak_mb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  const fs::path here = stage::executable_folder();
  const fs::path app = here / "velmora", floor = here / "velmora_startup_floor";
  const fs::path font = stage::asset_path("fonts/Inter-Medium.otf");
  for (const auto& f : {app, floor, font})
    if (!fs::exists(f)) {
      std::fprintf(stderr, "missing %s\n", f.string().c_str());
      return 2;
    }

  std::string pattern = (fs::temp_directory_path() / "velmora-startup-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 2;
  const fs::path work = pattern, documents = work / "documents";
  fs::create_directories(documents);
  Write_Settled_Settings(documents);
  std::ofstream(work / "first.txt") << "shot first.png\n";

  const std::vector<std::string> app_args = {app.string(), "--headless", "--documents", documents.string(),
                                             "--script", (work / "first.txt").string(), "--shots", work.string()};
  const std::vector<std::string> floor_args = {floor.string(), font.string(), (work / "floor.png").string()};

  std::vector<double> app_ms, floor_ms;
  double app_peak = 0, floor_peak = 0;
  bool ok = true;
  for (int i = -1; i < runs && ok; ++i) {  // the first turn warms the file cache and is not counted
    Run a, f;
    // Alternate which goes first, so that neither always runs on the other's leftovers.
    if (i % 2) ok = run(floor_args, f) && run(app_args, a);
    else ok = run(app_args, a) && run(floor_args, f);
    if (!ok || i < 0) continue;
    app_ms.push_back(a.ms);
    floor_ms.push_back(f.ms);
    app_peak = std::max(app_peak, a.peak_mb);
    floor_peak = std::max(floor_peak, f.peak_mb);
  }
  const bool drew = fs::exists(work / "first.png") && fs::exists(work / "floor.png");
  fs::remove_all(work);
  if (!ok || !drew) {
    std::fprintf(stderr, "a run failed or drew nothing\n");
    return 2;
  }
  const double a = median(app_ms), f = median(floor_ms), ratio = a / f;
  std::printf("start-up to the first frame, median of %d runs each, 1080 x 1920\n", runs);
  std::printf("  floor (stb_truetype + stb_image_write)  %7.1f ms  peak %5.1f MB\n", f, floor_peak);
  std::printf("  app                                     %7.1f ms  peak %5.1f MB\n", a, app_peak);
  std::printf("start-up ratio %.2f (goal 1.5 or less); app peak memory %.1f MB (goal 60 MB or less)\n", ratio,
              app_peak);
  return ratio <= 1.5 && app_peak <= 60 ? 0 : 1;
}
