/*
 * Builds the application on a host's stage and connects it to the host's events. Start_Velmora
 * allocates the storage and the App together and hands the host one handle to both. The
 * constructor makes the display layers, then the modules in order of dependency, loads the header,
 * and only then listens for orientation and key events, which go to Functions. Writes to the
 * documents by others come in through Documents_Changed, which brings Save_Me up to date first,
 * then the settings, then the header.
 */
#include "velmora/app/app.h"

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/header.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/scenes/calculation_scene.h"
#include "velmora/app/scenes/home_scene.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/core/user_settings.h"

namespace velmora {

App::App(App_Environment environment)
    : Stage(environment.Stage),
      Services(environment.Services),
      System(std::move(environment.System)),
      Storage(environment.Storage),
      Console(std::move(environment.Console)),
      Calendar(std::move(environment.Calendar)),
      flags_(environment.Flags ? environment.Flags : &own_flags_) {
  if (!Calendar)
    Calendar = [&stage = Stage] {
      // The stage's clock counts milliseconds: at now() = 90500 this gives the start plus 90
      // seconds, the fraction dropped.
      return stage::Calendar_Time{Fixed_Calendar_Start + static_cast<std::int64_t>(stage.now() / 1000), 0};
    };
  // The status bar is the platform's; the desktop host has none to hide.
  Config = Load_App_Config();
  Global_Table = {.Application_Number = 5, .iOS_Store_Key = Config.iOS_Store_Key};

  // The layers, back to front. The header group is made here and filled by Header, so
  // that it lies above every scene from the first frame.
  auto& root = Stage.root();
  Background_Layer = Stage.new_group(root);
  Scene_Layer = Stage.new_group(root);
  Calculator_Layer = Stage.new_group(root);
  Header_Group = Stage.new_group(root);
  Top_Layer = Stage.new_group(root);
  for (auto* layer :
       {Background_Layer.get(), Scene_Layer.get(), Calculator_Layer.get(), Header_Group.get(), Top_Layer.get()})
    layer->set_anchor(0, 0);
  Scenes = std::make_unique<stage::Scene_Manager>(Stage, *Scene_Layer);
  Register_Home_Scene(*this);
  Register_Calculation_Scene(*this);

  // A module may use only those made before it, so this order is fixed. The members are declared
  // in the same order and are therefore destroyed in reverse, the header first.
  Save_Me = std::make_unique<velmora::Save_Me>(Storage);
  Save_Me->Console = Console;
  Data = std::make_unique<App_Data>(*Save_Me, System);
  Themes = std::make_unique<Theme_Handler>(*Save_Me);
  Properties = std::make_unique<velmora::Properties>(Config, *Themes);
  Keyboard = std::make_unique<velmora::Keyboard>(*this);
  Functions = std::make_unique<velmora::Functions>(*this);
  Calculator = std::make_unique<velmora::Calculator>(*this);
  Header = std::make_unique<velmora::Header>(*this);
  Header->Load();

  Services.analytics_init(Config.Analytics_Key_For(System.platform_name));
  Functions->Show_Analytical_Events = true;
  Scenes->release_on_change = true;
  Functions->Application_Debugging(Debugging_Switches{});
  // Both callbacks capture the App and call Functions, so they are added after it exists; the ids
  // are kept for the destructor.
  orientation_listener_ =
      Stage.on_orientation([this](const stage::Orientation_Event& e) { Functions->Device_Orientation_Handler(e); });
  key_listener_ = Stage.on_key([this](const stage::Key_Event& e) { return Functions->Key_Event_Handler(e); });
}

App::~App() {
  // The stage is the host's and can outlive the App, so callbacks that captured this must be
  // removed here.
  Stage.remove_listener(orientation_listener_);
  Stage.remove_listener(key_listener_);
  // The tree outlives the modules; nothing in it may call back into them.
  Scenes.reset();
  for (auto& layer : {Background_Layer, Scene_Layer, Calculator_Layer, Header_Group, Top_Layer})
    if (auto* l = layer.get()) l->remove_self();
}

void App::Documents_Changed(const std::string& file, stage::App_Context::Other_Write what) {
  constexpr std::string_view Extension = ".json";
  // The store knows documents by bare name: "notes.json" becomes "notes", and a file with another
  // ending is ignored.
  if (!file.ends_with(Extension)) return;
  const std::string name = file.substr(0, file.size() - Extension.size());
  using Other_Write = stage::App_Context::Other_Write;
  if (what == Other_Write::overwrote_ours)
    (void)Save_Me->Changes_Overwritten(name);  // a failure is told at the next save
  if (what == Other_Write::saw_ours) Save_Me->Changes_Seen(name);
  // Save_Me has had its turn by now, so the reload below reads the store after overwritten changes
  // were made again.
  if (name != User_Settings::Document_Name || !Data) return;
  // The settings in force follow what is stored; the header's texts and colours with them.
  const auto reloaded = Data->Reload_Settings();
  if (reloaded.Language && Header) Header->Refresh_Menu_Text();
  if (reloaded.Theme) {
    // The new colours are put in place before the header is asked to recolour itself.
    Properties->Colors = Themes->Load_Named(Data->Settings.Theme);
    if (Header) Header->Refresh_Menu_Colors();
  }
}

std::shared_ptr<void> Start_Velmora(stage::App_Context& context) {
  // The App refers to the storage, so the storage is declared first and destroyed last.
  struct Running {
    explicit Running(const std::filesystem::path& folder) : storage(folder) {}
    stage::storage storage;
    std::unique_ptr<App> app;
  };
  auto running = std::make_shared<Running>(context.documents);
  running->app = std::make_unique<App>(App_Environment{.Stage = context.stage,
                                                       .Services = context.services,
                                                       .System = context.system,
                                                       .Storage = running->storage,
                                                       .Flags = &context.flags,
                                                       .Calendar = context.calendar});
  if (context.documents_shared) {
    running->app->Save_Me->Keeps_Changes = true;
    // A plain pointer, so that the callback does not keep the App alive; the host must not call it
    // after dropping the returned handle.
    App* app = running->app.get();
    context.documents_changed = [app](const std::string& file, stage::App_Context::Other_Write what) {
      app->Documents_Changed(file, what);
    };
  }
  if (context.capture_screen)
    running->app->Capture_Screen = [capture = context.capture_screen](const std::string& path) {
      return capture(path);
    };
  // The shared_ptr<void> still remembers how to destroy a Running, so releasing the last copy ends
  // the App.
  return running;
}

}  // namespace velmora
