// Frame time of the calculation flows on the headless host at 1080 x 1920: opening a
// calculation, choosing in a list, typing on the keypad, pressing Results and turning
// the device. Every
// frame is updated and rendered, and the touches given before a frame count towards it.
// Prints the median, the 99th percentile and the slowest frame of each flow, and of all
// the flows after start-up together; exits 1 when a frame of those took more than 4 ms.
// (The start flow's first frames read the image sheets: that is start-up's, measured by
// velmora_startup, and is shown here but not held to the budget.)

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "settled_settings.h"
#include "stage/host/headless_host.h"
#include "stage/host/screen_texts.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/functions.h"

namespace {

using Clock = std::chrono::steady_clock;

double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // The nearest rank: the value below which p of the frames lie.
  const size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(v.size())));
  return v[std::min(v.size() - 1, rank == 0 ? 0 : rank - 1)];
}

struct Measure {
  stage::Headless_Host& host;
  std::vector<double> frames;  // ms of each frame of the current flow
  std::vector<double> all;     // every frame of the flows after start-up
  std::vector<std::function<void()>> pending;

  // Runs `ms` of frames; an action given first is applied inside the first frame.
  void frames_for(double ms, const std::function<void()>& action = {}) {
    const int count = std::max(1, static_cast<int>(ms / stage::Stage::frame_ms));
    for (int i = 0; i < count; ++i) {
      const auto t0 = Clock::now();
      if (i == 0 && action) action();
      host.advance(stage::Stage::frame_ms);
      host.render();
      frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
  }
  void tap_text(const std::string& text, double settle = 700) {
    frames_for(settle, [&] {
      if (!host.tap_text(text)) std::fprintf(stderr, "no text \"%s\" on screen\n", text.c_str());
    });
  }
  // The lowest visible text reading `text` (a key of the keypad rather than the display).
  void tap_lowest(const std::string& text, double settle) {
    frames_for(settle, [&] {
      const auto texts = host.visible_texts();
      const stage::Visible_Text* best = nullptr;
      for (const auto& t : texts)
        if (t.content == text && (!best || t.bounds.y > best->bounds.y)) best = &t;
      if (best) host.tap(best->visible.x + best->visible.w / 2, best->visible.y + best->visible.h / 2);
      else std::fprintf(stderr, "no key \"%s\" on screen\n", text.c_str());
    });
  }
  void tap_results() {
    const auto& vp = host.stage().viewport();
    frames_for(700, [&] { host.tap(vp.origin_x + vp.visible_width * 0.9f, vp.origin_y + vp.visible_height - 20); });
  }
  double report(const char* name, bool counted = true) {
    const double worst = frames.empty() ? 0 : *std::max_element(frames.begin(), frames.end());
    std::printf("%-34s %4zu frames  median %6.2f  p99 %6.2f  slowest %6.2f ms\n", name, frames.size(),
                percentile(frames, 0.5), percentile(frames, 0.99), worst);
    if (counted) all.insert(all.end(), frames.begin(), frames.end());
    frames.clear();
    return counted ? worst : 0;
  }
};

}  // namespace

int main() {
  namespace fs = std::filesystem;
  const fs::path documents = fs::temp_directory_path() / "velmora-frame-time";
  fs::remove_all(documents);
  fs::create_directories(documents);
  Write_Settled_Settings(documents);

  auto owned = std::make_unique<stage::Headless_Host>(
      stage::Headless_Options{.width = 1080, .height = 1920, .documents = documents});
  stage::Headless_Host& host = *owned;
  if (!host.start(velmora::Start_Velmora)) {
    std::fprintf(stderr, "the application did not start\n");
    return 1;
  }
  Measure m{host};
  m.frames_for(1500);
  m.report("start to home list (start-up)", false);
  double worst = 0;

  m.tap_text("Circular Mils", 1200);
  worst = std::max(worst, m.report("open Circular Mils"));
  m.tap_text("No Selection", 800);
  m.tap_text("12 AWG", 800);
  worst = std::max(worst, m.report("choose 12 AWG in the list"));
  m.tap_results();
  worst = std::max(worst, m.report("Results"));
  m.tap_text("Close", 1000);
  worst = std::max(worst, m.report("close the results"));

  // Back to the home list and into the ampacity form.
  const auto& vp = host.stage().viewport();
  m.frames_for(1500, [&] { host.tap(vp.origin_x + vp.visible_width * 0.1f, vp.origin_y + vp.visible_height - 20); });
  m.tap_text("Conductor Ampacity", 1200);
  worst = std::max(worst, m.report("open Conductor Ampacity"));
  m.tap_text("0", 700);  // the amperage field
  for (const char* key : {"1", "5", "0"}) m.tap_lowest(key, 100);
  m.tap_lowest("Done", 800);
  worst = std::max(worst, m.report("type 150 on the keypad"));
  m.tap_results();
  worst = std::max(worst, m.report("Results (alert)"));

  // The same form turned: choose in a list and press Results in landscape.
  m.tap_text("OK", 800);
  m.frames_for(700, [&] { host.rotate(stage::Orientation::landscape_left); });
  worst = std::max(worst, m.report("turn to landscape"));
  const auto& lv = host.stage().viewport();
  // The material face: first column, first row of the two-column form.
  m.frames_for(800, [&] {
    host.tap(lv.origin_x + lv.visible_width / 4,
             static_cast<float>(lv.origin_y + 30 + lv.visible_height / 6));
  });
  m.tap_text("Copper", 800);
  worst = std::max(worst, m.report("choose Copper in landscape"));
  m.tap_results();
  worst = std::max(worst, m.report("Results in landscape (alert)"));

  std::printf("all flows after start-up: %zu frames  median %.2f ms  p99 %.2f ms  slowest %.2f ms (budget 4 ms)\n",
              m.all.size(), percentile(m.all, 0.5), percentile(m.all, 0.99), worst);
  owned.reset();
  fs::remove_all(documents);
  return worst <= 4 ? 0 : 1;
}
