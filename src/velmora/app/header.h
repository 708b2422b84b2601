#pragma once
// The header module: the bar above every scene and the header group in which the
// header's windows and the alerts are placed. The texts, settings and units it shows by
// are the App's data (app_data.h).

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/display.h"
#include "stage/core/stage.h"
#include "velmora/app/toolkit/window.h"
#include "velmora/reference/values.h"

namespace velmora {

class App;

struct Orientation_Request {
  stage::Orientation Orientation = stage::Orientation::portrait;  // laid out as landscape when stage::is_landscape
};

struct Header_Text_Request {
  std::optional<std::string> Text;
};

struct Results_Window_Request {
  std::string Header_Text;   // the title and the e-mail subject
  std::string Results_Text;  // lines separated by line feeds; what the e-mail carries
  // The answer, shown first and larger, and the rest of the result below it; with no
  // answer the window shows Results_Text as it is.
  std::string Answer;
  std::string Working_Text;
  int Calculation_Number = 0;
  velmora::Results_Array Results_Array;  // the inputs, stored as they are when saving
  std::string Temperature;               // the unit of the temperatures among them; "" when there are none
  std::string Edition;                   // the code edition the results were worked under ("NEC 2023"); "" for none
};

struct Help_Window_Request {
  std::optional<std::string> Text;  // the help to show
  bool Header = false;              // true: show Help_Window_Main_Text
};

struct Secondary_Window_Request {
  std::string Menu;  // "Settings", "Contact_Us" or "More_Applications"
};

struct Settings_Selection_Request {
  std::vector<std::string> List;  // the texts to choose from, in order
  std::string Name;               // "Language", "Code Release", "Measurement", "Temperature" or "Theme"
  struct Caption_Parameters {
    std::string Caption;  // the setting's label as the settings list shows it
  } Parameters;
};

struct Results_Window_State;
struct Help_Window_State;
struct Save_Window_State;
struct Main_Menu_State;
struct Secondary_Window_State;
struct Settings_Selection_State;

class Header {
 public:
  // Sets the fields to their starting values; Load() then runs the load steps.
  explicit Header(App& app);
  ~Header();
  // The header's load steps: the App's data (settings, texts, units), the bar, its first
  // layout, the timer to the home scene, the terms window or the What's New notice.
  void Load();

  App& app;

  double Header_Height = 0;
  double Bottom_Of_Header = 0;
  bool Block_Touches = false;

  // The What's New notice as an alert; its closing releases the header's buttons.
  void Show_Whats_New();
  std::string Whats_New_Message() const;
  // An alert that tells the user something, shown after any alert already on screen or
  // waiting, one at a time (settings set back at start, a setting that was not saved).
  void Tell(std::string title, std::string text);
  // Tells, when `saved` is false, that a setting could not be saved: `text_key` of the
  // section Settings says what follows from it.
  void Tell_If_Not_Saved(bool saved, const char* text_key);

  // The two flags of each window the header shows, read from the registry by name: each
  // showing is a window object of its own (header/*.cpp, terms_window.cpp, the home list).
  const Window_Flag Main_Menu_Active{app, window_name::Main_Menu, Window_Flag::Kind::Active},
      Main_Menu_Transition{app, window_name::Main_Menu, Window_Flag::Kind::Transition};
  const Window_Flag Main_Menu_Secondary_Window_Active{app, window_name::Secondary_Window, Window_Flag::Kind::Active},
      Main_Menu_Secondary_Window_Transition{app, window_name::Secondary_Window, Window_Flag::Kind::Transition};
  const Window_Flag Settings_Selection_Active{app, window_name::Settings_Selection, Window_Flag::Kind::Active},
      Settings_Selection_Transition{app, window_name::Settings_Selection, Window_Flag::Kind::Transition};
  const Window_Flag Help_Window_Active{app, window_name::Help_Window, Window_Flag::Kind::Active},
      Help_Window_Transition{app, window_name::Help_Window, Window_Flag::Kind::Transition};
  const Window_Flag Results_Window_Active{app, window_name::Results_Window, Window_Flag::Kind::Active},
      Results_Window_Transition{app, window_name::Results_Window, Window_Flag::Kind::Transition};
  const Window_Flag Save_Calculation_Window_Active{app, window_name::Save_Window, Window_Flag::Kind::Active},
      Save_Calculation_Window_Transition{app, window_name::Save_Window, Window_Flag::Kind::Transition};
  const Window_Flag User_Agreement_Active{app, window_name::Terms, Window_Flag::Kind::Active},
      User_Agreement_Transition{app, window_name::Terms, Window_Flag::Kind::Transition};
  const Window_Flag Scene_Selection_Window_Active{app, window_name::Scene_Selection, Window_Flag::Kind::Active},
      Scene_Selection_Window_Transition{app, window_name::Scene_Selection, Window_Flag::Kind::Transition};

  // The results window: slides up over the scene, which is pushed up while it is open.
  // Ignored while it is open or moving.
  void Show_Results_Window(const Results_Window_Request& request);
  // Its close operation; do-nothing while it is closed or closing.
  void Results_Window_Close();
  // The results window's Save: the save window zooms in over it. Ignored while it is
  // open or moving.
  void Show_Save_Calculation_Window(const Results_Window_Request& request);
  // Close operations of the windows the back key closes: each asks its window, which
  // can be closed while it is open and does nothing otherwise.
  void Main_Menu_Window_Close();
  void Settings_Selection_Window_Close();
  void Save_Calculation_Window_Close();

  // The help window: slides in from the right below the header bar, pushing the scene
  // left. Ignored while it is open or moving.
  std::string Help_Window_Main_Text;
  void Show_Help_Window(const Help_Window_Request& request);
  void Help_Window_Close();

  // The main menu: slides in from the left under the header bar, an object made for each
  // showing. Ignored while it is open or moving. Its close operation is Main_Menu_Window_Close.
  void Show_Main_Menu_Window();
  // A showing of it for the menu button's press to ask for; none while one is on screen.
  std::shared_ptr<Window> Main_Menu_To_Ask();
  // After a change of language or theme: the menu's texts, and the colours of the
  // header, the menu and the settings list.
  void Refresh_Menu_Text();
  void Refresh_Menu_Colors();

  // The menu's secondary window beside the panel, with one of its three views: an object
  // made for each showing, closed through the registry.
  void Show_Main_Menu_Secondary_Window(const Secondary_Window_Request& request);
  // The values the settings list shows, by setting name. The settings selection window
  // marks its rows by them and changes them on Save; Refresh_Settings_Values redraws
  // them in the list (it does nothing while the list is not showing).
  std::map<std::string, std::string> Settings_Values_Shown;
  void Refresh_Settings_Values();

  // The settings selection window over the open menu, an object made for each showing.
  // Its close operation is Settings_Selection_Window_Close.
  void Show_Settings_Selection_Window(const Settings_Selection_Request& request);
  // A showing of it for a setting's press to ask for; none while one is on screen.
  std::shared_ptr<Window> Settings_Selection_To_Ask();

  stage::Group& Get_Header_Group();
  void Set_Header_Text(const Header_Text_Request& request);
  // Lays out the bar; the windows are laid out by the App's registry.
  void Header_Orientation_Handler(const Orientation_Request& request);
  void Show_User_Agreement_Window();

  // The title object, for tests and the script driver; its full text is kept apart.
  stage::Ref<stage::Text> Header_Title;
  std::string Header_Title_Full_Text;

 private:
  void Tell_Next();
  std::deque<std::pair<std::string, std::string>> notices_;
  bool telling_ = false;                // an alert of the queue is on screen or due
  bool release_after_telling_ = false;  // the header's buttons wait for the queue to empty
  friend struct Results_Window_State;
  friend struct Help_Window_State;
  friend struct Save_Window_State;
  friend struct Main_Menu_State;
  friend struct Secondary_Window_State;
  friend struct Settings_Selection_State;
  std::shared_ptr<Main_Menu_State> main_menu_;
  std::shared_ptr<Secondary_Window_State> secondary_window_;
  std::shared_ptr<Settings_Selection_State> settings_selection_;
  std::shared_ptr<Results_Window_State> results_window_;
  std::shared_ptr<Help_Window_State> help_window_;
  std::shared_ptr<Save_Window_State> save_window_;

  void Build_Header_Bar();
  // The title shortened to the bar and centred in it, for the screen as it is now.
  void Place_Header_Title();
  stage::Ref<stage::Group> terms_window_;
  std::shared_ptr<Window> terms_;  // the showing on screen, if any
  void Layout_Terms_Window(const Orientation_Request& request);
  void Accept_Terms();
  void Decline_Terms();
  void Press_Menu();
  void Press_Calculator();

  stage::Ref<stage::Rect> background_, bar_;
  stage::Ref<stage::Image> menu_button_, calculator_button_;
  double button_scale_ = 1;
  float title_size_ = 18;
};

}  // namespace velmora
