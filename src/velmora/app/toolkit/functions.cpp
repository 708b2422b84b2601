#include "velmora/app/toolkit/functions.h"

#include "stage/base/assets.h"
#include "velmora/app/ui.h"

namespace velmora {

Functions::Functions(App& app) : app(app) {
  Reset_Hooks();
  Current_Orientation = Orientation_Name(app.Stage.orientation());
  Application_Sheet = stage::Image_Sheet::load(stage::asset_path("images/Application_Sheet.png").string());

  const std::pair<const char*, bool Functions::*> flags[] = {
      {"User_Alert_Active", &Functions::User_Alert_Active},
      {"User_Alert_Transition", &Functions::User_Alert_Transition},
      {"Exit_Alert_Active", &Functions::Exit_Alert_Active},
      {"User_List_Active", &Functions::User_List_Active},
      {"User_List_Transition", &Functions::User_List_Transition},
      {"Load_Calculation_Window_Active", &Functions::Load_Calculation_Window_Active},
      {"Load_Calculation_Window_Transition", &Functions::Load_Calculation_Window_Transition},
      {"Calculation_Button_Bar_Transition", &Functions::Calculation_Button_Bar_Transition},
  };
  for (const auto& [name, member] : flags) app.Register_Flag(name, [this, member = member] { return this->*member; });
}

Functions::~Functions() {
  if (memory_monitor_) app.Stage.remove_listener(memory_monitor_);
}

void Functions::Reset_Hooks() {
  Reset_Clear_Fields_Function();
  Reset_Results_Button_Function();
  Reset_Load_Calculation_Function();
  Reset_Current_Scene_Orientation_Handler();
  Reset_Active_Alert_Close_Function();
  Reset_User_Alert_Orientation_Handler();
  Reset_Active_User_List_Close_Function();
  Reset_User_List_Window_Orientation_Handler();
  Reset_Load_Window_Close_Function();
  Reset_Load_Window_Orientation_Handler();
  Reset_Keyboard_Orientation_Handler();
  Reset_Button_Bar_Orientation_Handler();
}

std::string Functions::Orientation_Name(stage::Orientation orientation) {
  return stage::is_landscape(orientation) ? "Landscape" : "Portrait";
}

void Functions::Change_Scene(const std::string& name, stage::Scene_Change change) {
  Reset_Current_Scene_Orientation_Handler();
  app.Scenes->go_to(name, std::move(change));
}

stage::Group& Functions::Default_Group() { return app.Header_Group ? *app.Header_Group : app.Stage.root(); }

float Functions::Header_Height() const {
  if (app.Header && app.Header->Header_Height > 0) return static_cast<float>(app.Header->Header_Height);
  return Current_Orientation == "Landscape" ? 30.f : 40.f;
}

}  // namespace velmora
