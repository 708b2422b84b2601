#pragma once
// The application: one App owns the long-lived modules, made in their load order
// (Save_Me, Data, Properties, Keyboard, Functions, Calculator, Header), each reaching those
// made before it through the App. The two scenes are made by the scene manager when
// they are entered and released when they are left.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "stage/core/scene.h"
#include "stage/core/stage.h"
#include "stage/host/app_context.h"
#include "stage/host/flags.h"
#include "stage/services/services.h"
#include "stage/services/storage.h"
#include "stage/services/system_info.h"
#include "velmora/app/app_data.h"
#include "velmora/app/toolkit/window.h"
#include "velmora/core/app_config.h"
#include "velmora/core/properties.h"
#include "velmora/core/save_me.h"
#include "velmora/core/theme_handler.h"

namespace velmora {

class Functions;
class Header;
class Keyboard;
class Calculator;

struct Global_Table_Record {
  int Application_Number = 5;
  std::string iOS_Store_Key;
};

// What the host gives the application.
struct App_Environment {
  stage::Stage& Stage;
  stage::Services& Services;
  stage::System_Info System;
  stage::storage& Storage;
  // Developer output; nothing is printed in a normal run.
  std::function<void(const std::string&)> Console = [](const std::string&) {};
  // Where the application's named states are listed for the host; its own when null.
  stage::Flag_Registry* Flags = nullptr;
  // The date and time of day; unset: counted on the stage's clock from Fixed_Calendar_Start.
  std::function<stage::Calendar_Time()> Calendar;
};

// The developer switches, all off in this build.
struct Debugging_Switches {
  bool Enable_Debugging = false;
  bool Scene_Debugging = false;
  bool Save_File_Debugging = false;
  bool Enable_Memory_Monitor = false;
  struct Font_Search {
    bool Font_Name_Enabled = false;
    std::string Font_Name;
  } Get_Font_Name;
};

class App {
 public:
  // Runs the entry point: makes the modules, loads the settings, draws the header bar
  // and schedules the home scene.
  explicit App(App_Environment environment);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  stage::Stage& Stage;
  stage::Services& Services;
  stage::System_Info System;
  stage::storage& Storage;
  std::function<void(const std::string&)> Console;
  // Saves the screen as a PNG file at a path; set by a host that can capture it (the
  // simulator's screenshot key uses it). False when the screen could not be saved.
  std::function<bool(const std::string& path)> Capture_Screen;
  // The date and time of day, as the host gives it (see App_Environment::Calendar).
  std::function<stage::Calendar_Time()> Calendar;
  // Where a calendar of the stage's clock starts: 2026-06-01 07:00 UTC.
  static constexpr std::int64_t Fixed_Calendar_Start = 1780297200;

  Global_Table_Record Global_Table;
  App_Config Config;

  // Display layers, back to front: the application background, the scenes, the
  // calculator overlay, the header group, and the top layer that alert windows use
  // to stand above everything else.
  stage::Ref<stage::Group> Background_Layer, Scene_Layer, Calculator_Layer, Header_Group, Top_Layer;
  std::unique_ptr<stage::Scene_Manager> Scenes;

  // Every window of the application, the most recently opened first; made before the
  // modules that hold the windows and gone after them.
  Window_Registry Windows;

  std::unique_ptr<velmora::Save_Me> Save_Me;
  // The texts, settings and units, loaded by the header's load steps.
  std::unique_ptr<App_Data> Data;
  std::unique_ptr<velmora::Theme_Handler> Themes;
  std::unique_ptr<velmora::Properties> Properties;
  std::unique_ptr<velmora::Keyboard> Keyboard;
  std::unique_ptr<velmora::Functions> Functions;
  std::unique_ptr<velmora::Calculator> Calculator;
  std::unique_ptr<velmora::Header> Header;

  // Another writer (a browser tab) wrote a document, named by its file: changes of this
  // run that it wrote over are made again, and what this run holds of the document in
  // memory (the settings in force) is read again from what is stored.
  void Documents_Changed(const std::string& file, stage::App_Context::Other_Write what);

  // Named states shown by the script driver's dump: window flags and the like.
  void Register_Flag(const std::string& name, std::function<bool()> read) { flags_->add(name, std::move(read)); }
  const stage::Flag_Registry& Flags() const { return *flags_; }

  // The scene names the application registers.
  static constexpr const char* Home_Scene_Name = "Scripts.Home";
  static constexpr const char* Calculation_Scene_Name = "Scripts.Velmora";

 private:
  stage::Flag_Registry own_flags_;
  stage::Flag_Registry* flags_;
  stage::Listener_Id orientation_listener_ = 0, key_listener_ = 0;
};

// Starts the application for a host: the documents folder, the modules, the start-up.
std::shared_ptr<void> Start_Velmora(stage::App_Context& context);

}  // namespace velmora
