// The one listener for the device's orientation and the one for its keys, with the
// back key's choice of what to close.

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/header.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

void Functions::Device_Orientation_Handler(const stage::Orientation_Event& event) {
  const std::string type = stage::orientation_name(event.type);
  // Lying flat lays nothing out.
  if (event.type == stage::Orientation::face_up || event.type == stage::Orientation::face_down) {
    previous_orientation_type_ = type;
    return;
  }
  const std::string orientation = Orientation_Name(event.type);
  // Raised from flat into the orientation it had: nothing changed.
  if ((previous_orientation_type_ == "faceUp" || previous_orientation_type_ == "faceDown") &&
      orientation == Current_Orientation)
    return;

  Current_Orientation = orientation;
  const Orientation_Request request{orientation};
  app.Header->Header_Orientation_Handler(request);
  Current_Scene_Orientation_Handler(request);
  Button_Bar_Orientation_Handler(request);
  auto& calculator = *app.Calculator;
  if (calculator.Calculator_Active || calculator.Calculator_Transition) calculator.Calculator_Orientation_Handler(request);
  if (User_Alert_Active) User_Alert_Orientation_Handler();
  if (app.Keyboard->Keyboard_Active || app.Keyboard->Keyboard_Transition) Keyboard_Orientation_Handler(request);
  if (User_List_Active || User_List_Transition) User_List_Window_Orientation_Handler(request);
  if (Load_Calculation_Window_Active) Load_Window_Orientation_Handler(request);
  previous_orientation_type_ = type;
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

void Functions::Back_Key_Handler() {
  auto& h = *app.Header;
  auto& k = *app.Keyboard;
  const bool no_alert = !User_Alert_Active && !User_Alert_Transition;
  auto& calculator = *app.Calculator;
  const bool calculator_open = calculator.Calculator_Active || calculator.Calculator_Transition;
  const bool menu_settled = !h.Main_Menu_Transition && !h.Main_Menu_Secondary_Window_Transition &&
                            !h.Settings_Selection_Transition;

  if ((h.Main_Menu_Active || h.Main_Menu_Secondary_Window_Active) && !h.Settings_Selection_Active &&
      menu_settled && no_alert)
    return h.Main_Menu_Window_Close();
  if (h.Settings_Selection_Active && !h.Settings_Selection_Transition && no_alert)
    return h.Settings_Selection_Window_Close();
  if (h.Help_Window_Active && !h.Help_Window_Transition && no_alert) return h.Help_Window_Close();
  if (h.Results_Window_Active && !h.Results_Window_Transition && no_alert && !h.Save_Calculation_Window_Active &&
      !h.Save_Calculation_Window_Transition)
    return h.Results_Window_Close();
  if (h.Save_Calculation_Window_Active && !h.Save_Calculation_Window_Transition && no_alert)
    return h.Save_Calculation_Window_Close();
  if (User_List_Active && !User_List_Transition && no_alert) {
    Active_User_List_Close_Function();
    return;
  }
  if (k.Keyboard_Active && !k.Keyboard_Transition) return k.Clear_Keyboard();
  if (User_Alert_Active && !User_Alert_Transition && !Exit_Alert_Active) {
    Active_Alert_Close_Function();
    return;
  }
  if (Load_Calculation_Window_Active && !Load_Calculation_Window_Transition) {
    Load_Window_Close_Function();
    return;
  }

  const bool menu_closed = !h.Main_Menu_Active && !h.Main_Menu_Transition;
  const auto& scenes = *app.Scenes;
  if (menu_closed && no_alert && !Load_Calculation_Window_Active && !Load_Calculation_Window_Transition &&
      !h.Help_Window_Active && !h.Help_Window_Transition && !h.Results_Window_Active &&
      !h.Results_Window_Transition && !User_List_Active && !User_List_Transition && !k.Keyboard_Active &&
      !k.Keyboard_Transition && !calculator_open && scenes.current_name() != App::Home_Scene_Name &&
      scenes.previous_name() == App::Home_Scene_Name) {
    Reset_Current_Scene_Orientation_Handler();
    Change_Scene(App::Home_Scene_Name, {.effect = stage::Scene_Effect::slide_right, .time = 350});
    return;
  }

  // The home list has been offered at least once.
  const bool home_entered = stage::value_or<bool>(scenes.variable("Home_Selection"), false);
  if (!Exit_Alert_Active && menu_closed && no_alert && !h.User_Agreement_Active &&
      !h.Scene_Selection_Window_Transition && !calculator_open && home_entered) {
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
  if (Exit_Alert_Active) return End_Application();
  if (calculator.Calculator_Active && !calculator.Calculator_Transition) calculator.Destroy();
}

void Functions::End_Application() {
  // The platform closes the application; the host's loop ends with it.
  app.Services.request_exit();
  app.Stage.request_exit();
}

}  // namespace velmora
