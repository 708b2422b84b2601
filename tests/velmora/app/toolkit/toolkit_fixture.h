#pragma once
// The whole application on a manual clock and a temporary documents folder, settled on
// the home scene with the terms accepted and no notice due, so that the toolkit's parts
// can be driven by touches and time.

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage/core/clock.h"
#include "stage/core/stage.h"
#include "stage/services/recording_services.h"
#include "stage/services/storage.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace toolkit_test {

namespace fs = std::filesystem;

class Toolkit : public ::testing::Test {
 public:
  void SetUp() override { Start(stage::Orientation::portrait); }

  // The first object of that name under `from`, depth first; null when there is none.
  static stage::Object* Find(stage::Object* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->name == name) return from;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (const auto& child : g->children())
        if (auto* found = Find(child.get(), name)) return found;
    return nullptr;
  }
  void TearDown() override {
    app.reset();
    storage.reset();
    fs::remove_all(documents);
  }

  void Start(stage::Orientation orientation, bool simulator = false) {
    app.reset();
    // One folder a test: suites share this fixture and some test names, and the tests
    // run in parallel processes.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    documents = fs::temp_directory_path() / ("velmora-toolkit-" + std::string(test->test_suite_name()) + "." +
                                             test->name() + "-" + std::to_string(::getpid()));
    fs::remove_all(documents);
    fs::create_directories(documents);
    std::ofstream(documents / "User_Settings.json")
        << nlohmann::json{{"Toggle", false},          {"Accepted", true},          {"Language", 1},
                          {"Measurement", "Standard"}, {"Code_Release", "NEC 2023"}, {"Temperature", "Fahrenheit"},
                          {"Theme", "Dark"},           {"Whats_New_Number", 2000},  {"Bender_Type", "Hand Bender"},
                          {"First_Help", std::vector<int>(217, 0)}}
               .dump();
    storage = std::make_unique<stage::storage>(documents);
    // The screen as it is held: wider than tall in landscape.
    if (stage::is_landscape(orientation)) stage.set_screen(480, 320, orientation);
    else stage.set_screen(320, 480, orientation);
    app = std::make_unique<velmora::App>(velmora::App_Environment{
        .Stage = stage,
        .Services = services,
        .System = {.platform_name = platform, .target_store = "none", .simulator = simulator},
        .Storage = *storage,
        .Console = [this](const std::string& line) { console.push_back(line); }});
    stage.advance(1500);  // the home scene is in and settled
  }

  velmora::Functions& F() { return *app->Functions; }
  // The view of the scene on screen: what a test installs on a hook "as the scene" is
  // bound to it, as the scene's own hooks are.
  stage::Ref<stage::Object> Scene_Owner() {
    auto* view = app->Scenes->view(app->Scenes->current_name());
    return view ? stage::Ref<stage::Object>(view->shared_from_this()) : stage::Ref<stage::Object>();
  }
  std::string platform = "Linux";  // the platform the next Start reports

  void Tap(float x, float y) {
    stage.touch(stage::Touch_Phase::began, x, y);
    stage.touch(stage::Touch_Phase::ended, x, y);
  }
  // Centre of an object on the content area.
  static stage::Point Centre(const stage::Object& o) {
    const stage::Rect_F b = o.content_bounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  void Tap(const stage::Object& o) {
    const auto c = Centre(o);
    Tap(c.x, c.y);
  }

  stage::Manual_Clock clock;
  stage::Stage stage{clock};
  stage::Recording_Services services;
  fs::path documents;
  std::unique_ptr<stage::storage> storage;
  std::unique_ptr<velmora::App> app;
  std::vector<std::string> console;
};

}  // namespace toolkit_test
