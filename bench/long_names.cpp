// Time to show saved calculations whose names are very long (kept from before names had
// a limit, or written by hand): the load window shortens each name to its row. Prints
// the slowest frame of opening the window over three names of the length given
// (10,000 characters unless told), to be compared with the figure for short names.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "settled_settings.h"
#include "stage/host/headless_host.h"
#include "velmora/app/app.h"

int main(int argc, char** argv) {
  // The length of the names: 10,000 by default; a short length gives the figure to compare with.
  const size_t length = argc > 1 ? std::stoul(argv[1]) : 10000;
  namespace fs = std::filesystem;
  using Clock = std::chrono::steady_clock;
  const fs::path documents = fs::temp_directory_path() / "velmora-long-names";
  fs::remove_all(documents);
  fs::create_directories(documents);
  Write_Settled_Settings(documents);
  nlohmann::json doc = nlohmann::json::array();
  for (int i = 0; i < 200; ++i) doc.push_back(nlohmann::json::array());
  for (int i = 0; i < 3; ++i) {
    std::string name;
    while (name.size() < length) name += "Feeder " + std::to_string(i) + " of the north yard ";
    name.resize(length);
    doc[36].push_back({{"Name", name}, {"Variables", nlohmann::json::array({"Copper"})}});
  }
  std::ofstream(documents / "Saved_Calculations.json") << doc.dump();

  auto host = std::make_unique<stage::Headless_Host>(
      stage::Headless_Options{.width = 1080, .height = 1920, .documents = documents});
  if (!host->start(velmora::Start_Velmora)) {
    std::fprintf(stderr, "the application did not start\n");
    return 1;
  }
  host->advance(1500);
  host->tap_text("Conductor Ampacity");
  host->advance(1500);
  // The Load button of the bar, fourth of five along the bottom.
  const auto& vp = host->stage().viewport();
  double slowest = 0;
  const auto t0 = Clock::now();  // from the tap: the rows are made as the window opens
  host->tap(vp.origin_x + vp.visible_width * 0.7f, vp.origin_y + vp.visible_height - 20);
  for (int frame = 0; frame < 40; ++frame) {
    const auto f0 = Clock::now();
    host->advance(stage::Stage::frame_ms);
    host->render();
    slowest = std::max(slowest, std::chrono::duration<double, std::milli>(Clock::now() - f0).count());
  }
  const double total = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
  const bool shown = host->text_visible("Load Calculation");
  std::printf("load window over three names of %zu characters: slowest frame %.2f ms, %.0f ms for %d frames%s\n",
              length, slowest, total, 40, shown ? "" : " (the window did not open)");
  host.reset();
  fs::remove_all(documents);
  return shown ? 0 : 1;
}
