// The one listener for the device's orientation and the one for its keys, with the
// back key's choice of what to close.

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/header.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/back_rules.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

void Functions::Device_Orientation_Handler(const stage::Orientation_Event& event) {
  const auto flat = [](stage::Orientation o) {
    return o == stage::Orientation::face_up || o == stage::Orientation::face_down;
  };
  // Lying flat lays nothing out.
  if (flat(event.type)) {
    previous_orientation_type_ = event.type;
    return;
  }
  // Raised from flat into the layout it had: nothing changed.
  if (flat(previous_orientation_type_) && stage::is_landscape(event.type) == stage::is_landscape(Current_Orientation))
    return;

  Current_Orientation = event.type;
  const Orientation_Request request{event.type};
  app.Header->Header_Orientation_Handler(request);
  Current_Scene_Orientation_Handler(request);
  Button_Bar_Orientation_Handler(request);
  // Every window on screen, back to front, also while it slides in (the load window laid
  // out for the old screen would leave its buttons off it). A window that should be left
  // alone while it closes drops its layout when its closing starts.
  app.Windows.Lay_Out_Every_Window(request);
  previous_orientation_type_ = event.type;
}

void Functions::Lay_Out_Again() {
  const Orientation_Request request{Current_Orientation};
  app.Header->Header_Orientation_Handler(request);
  Button_Bar_Orientation_Handler(request);
  app.Windows.Lay_Out_Every_Window(request);
}

bool Functions::Key_Event_Handler(const stage::Key_Event& event) {
  const bool down = event.phase == stage::Key_Phase::down;
  if (down && (event.name == "back" || (app.System.simulator && event.name == "b"))) {
    Back_Key_Handler();
    return true;  // the platform's own back action does not happen
  }
  if (!app.System.simulator) return false;
  // The simulator's conveniences: the screenshot key, and the computer's keys typing
  // into the on-screen keyboard.
  Screenshot_Key(event);
  if (down) app.Keyboard->Grab_Key_Input(event.name);
  return false;
}

Back_Situation Functions::Current_Back_Situation() const {
  const auto& scenes = *app.Scenes;
  std::vector<std::pair<std::string, Window_Life>> windows;
  for (const Window* w : app.Windows.Front_To_Back()) windows.emplace_back(w->Name, w->State());
  return {.Windows = std::move(windows),
          .Alert_Is_Exit_Question = Exit_Alert_Active,
          .Scene_Changing = scenes.changing(),
          .On_Home_Scene = scenes.current_name() == App::Home_Scene_Name,
          .Previous_Is_Home = scenes.previous_name() == App::Home_Scene_Name,
          .Home_Entered = stage::value_or<bool>(scenes.variable("Home_Selection"), false)};
}

void Functions::Back_Key_Handler() {
  auto& h = *app.Header;
  switch (Choose_Back_Action(Current_Back_Situation())) {
    case Back_Action::End_Application: return End_Application();
    case Back_Action::Nothing_While_Moving: return;
    case Back_Action::Close_Main_Menu: return h.Main_Menu_Window_Close();
    case Back_Action::Close_Settings_Selection: return h.Settings_Selection_Window_Close();
    case Back_Action::Close_Help_Window: return h.Help_Window_Close();
    case Back_Action::Close_Results_Window: return h.Results_Window_Close();
    case Back_Action::Close_Save_Window: return h.Save_Calculation_Window_Close();
    case Back_Action::Close_User_List: return app.Windows.Request_Close(window_name::User_List);
    case Back_Action::Clear_Keyboard: return app.Keyboard->Clear_Keyboard();
    case Back_Action::Close_Alert: return app.Windows.Request_Close(window_name::Alert);
    case Back_Action::Close_Load_Window: return app.Windows.Request_Close(window_name::Load_Window);
    case Back_Action::Return_Home:
      Change_Scene(App::Home_Scene_Name, {.effect = stage::Scene_Effect::slide_right, .time = 350});
      return;
    case Back_Action::Ask_To_Exit: {
      auto alert = Create_User_Alert({.Title = Language(app, "Home_Scene", "Exit_Alert_Header_Text"),
                                      .Text = Language(app, "Home_Scene", "Exit_Alert_Message_Text"),
                                      .On_Complete = [this] { Exit_Alert_Active = false; },
                                      .Buttons = {{.Caption = Language(app, "Common_Text", "Yes_Text"),
                                                   .Function = [this] { End_Application(); },
                                                   .Closes = true},
                                                  {.Caption = Language(app, "Common_Text", "No_Text"), .Closes = true}}});
      if (alert) Exit_Alert_Active = true;
      return;
    }
    case Back_Action::Close_Calculator: return app.Calculator->Destroy();
    case Back_Action::Nothing: return;
  }
}

void Functions::End_Application() {
  // Android and Windows close an application themselves when asked; everywhere else the
  // application ends its own run.
  const auto& platform = app.System.platform_name;
  if (platform == "Android" || platform == "Windows") app.Services.request_exit();
  app.Stage.request_exit();
}

}  // namespace velmora
