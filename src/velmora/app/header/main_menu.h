#pragma once
// The main menu's panel and its secondary window: the records both share, so that the
// panel can close the window first and the window can stand its restore buttons in the
// panel.

#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/display.h"
#include "stage/core/stage.h"
#include "stage/widgets/table_view.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"

namespace velmora {

// The stored text size as the language in force names it.
std::string Text_Size_Caption(const Header& header, const std::string& size);

namespace main_menu {

constexpr float Panel_Shown = 120;  // how much of the panel lies on the screen
constexpr float Panel_Width = 320;
constexpr float Button_Width = 200;
constexpr float Button_Hidden = 81;  // of each button's width, off the screen to the left
constexpr float Button_Gap = 1;
constexpr double Panel_Slide_Time = 500;
constexpr double Window_Slide_Time = 350;
constexpr double Restore_Slide_Time = 150;
constexpr float Restore_Hidden = 200;  // the restore buttons wait this far left of their place
constexpr float Icon_Size = 30;
constexpr float Button_Text_Size = 14;
constexpr float Information_Size = 9, Information_Width = 140, Information_Lift = 15;

inline bool Landscape(stage::Orientation orientation) { return stage::is_landscape(orientation); }
// Entry buttons are 50 high in portrait and 42 in landscape, one unit apart.
inline float Button_Height(stage::Orientation orientation) { return Landscape(orientation) ? 42.f : 50.f; }
inline float Button_Step(stage::Orientation orientation) { return Button_Height(orientation) + Button_Gap; }

// One button of the panel's column: a face whose left part lies off the screen, with its
// text (and icon). The group is what the sideways press animation moves.
struct Column_Button {
  std::string Name;
  stage::Ref<stage::Group> Object;
  stage::Ref<stage::Rect> Face;
  stage::Ref<stage::Image> Icon;
  stage::Ref<stage::Text> Label;
};

}  // namespace main_menu

struct Secondary_Window_State;

// One showing of the main menu: it is the window, with its own life, made when the menu
// button is pressed (asked for during the press's pulse) or when the menu opens.
struct Main_Menu_State : Window {
  explicit Main_Menu_State(Header& h) : Window(h.app, window_name::Main_Menu), header(h) {}

  Header& header;
  App& app() { return header.app; }

  // The view last opened or closed from the entries in this showing.
  std::string View_Showing;

  // The open menu; empty while it is closed.
  std::shared_ptr<Modal_Background> Dim;
  stage::Ref<stage::Group> Group;  // the menu's layer: the panel, then the secondary window
  stage::Ref<stage::Group> Panel;  // slides; at x 0 while in place
  stage::Ref<stage::Rect> Panel_Background;
  stage::Ref<stage::Group> Column;  // the entry buttons
  std::vector<main_menu::Column_Button> Entries;
  stage::Ref<stage::Text> Information;
  stage::Transition_Id Slide = 0;
  stage::Orientation Orientation = stage::Orientation::portrait;

  void Open();
  void Close();
  void Lay_Out(const Orientation_Request& request);
  // The nudge of an entry whose press was released inside; none while the menu is not
  // open and settled.
  std::optional<Animate_Button_Request> Entry_Press(size_t index);
  void Entry_Action(const std::string& name);
  void Slide_Out();
  bool Open_And_Settled() const { return Group.alive() && !Leaving(); }

  // The texts and colours of what is on screen, read again.
  void Refresh_Text();
  void Refresh_Colors();
};

// One showing of the secondary window: it is the window, with its own life.
struct Secondary_Window_State : Window {
  Secondary_Window_State(Header& h, std::string view)
      : Window(h.app, window_name::Secondary_Window), header(h), View(std::move(view)) {}

  Header& header;
  App& app() { return header.app; }
  const std::string View;  // "Settings", "Contact_Us" or "More_Applications"

  stage::Ref<stage::Group> Group;  // in the menu's layer above the panel; at x 0 in place
  stage::Ref<stage::Rect> Background;
  stage::Ref<stage::Group> Pieces;  // the view, built anew at every layout

  // Settings view.
  struct Setting {
    std::string Name;  // "Language", "Code Release", ...
    const char* Label_Key;
    stage::Ref<stage::Text> Label;
    stage::Ref<stage::Image> Button;
    stage::Ref<stage::Text> Value;
  };
  std::vector<Setting> Settings;
  stage::Ref<stage::Image> Settings_Icon;
  float Settings_Text_Size = 20;           // the labels' type, at the user's text size as far as the rows fit
  stage::Ref<stage::Group> Restore_Group;  // in the panel; at x 0 in place
  std::vector<main_menu::Column_Button> Restore_Buttons;

  // More Applications view.
  nlohmann::json Applications = nlohmann::json::array();
  stage::Ref<stage::Table_View> Table;
  std::shared_ptr<Scroll_Bar> Bar;

  stage::Transition_Id Slide = 0, Restore_Slide = 0;
  stage::Orientation Orientation = stage::Orientation::portrait;
  bool Gone() const { return State() == Window_Life::closed; }

  void Open();
  void Close();
  // Removes the window at once, with its restore buttons, and puts the flags and hooks
  // back; what waited for it is dropped.
  void Discard();
  void Lay_Out(const Orientation_Request& request);
  bool At_Rest() const { return Settled(); }

  void Build_Settings(stage::Group& pieces, float left, float top, float width, float height);
  void Build_Contact(stage::Group& pieces, float left, float top, float width, float height);
  void Build_Applications(stage::Group& pieces, float left, float top, float width, float height);
  void Lay_Out_Restore_Buttons();
  void Finish();
  void Show_Values();
  void Value_Touched(size_t index);
  void Contact_Touched(const std::string& name);
  void Restore_Touched(const std::string& name);
  void Ask_Restore_Settings();
  void Ask_Reset_Tutorials();
  void Ask(const char* title_key, const char* message_key, bool (*restore)(Header&));
  // Each false when the device refused to store the change.
  static bool Restore_Settings(Header& header);
  static bool Reset_Tutorials(Header& header);
  static void Tell_If_Not_Stored(Header& header, bool failed);
  void Render_Application(stage::Row& row);
  void Application_Touched(const stage::Row_Touch& touch);

  void Refresh_Text();
  void Refresh_Colors();
};

namespace main_menu {
// A column button in `parent` at a place of the panel's column, as the panel lays it out.
Column_Button Make_Column_Button(App& app, stage::Group& parent, const std::string& name);
void Place_Column_Button(App& app, Column_Button& button, float top, float height, bool centred_text);
// The top of a place in the panel's column counted from 0: the four entries, then the
// two restore buttons of the settings view.
float Column_Top(const Header& header, stage::Orientation orientation, int place);
}  // namespace main_menu

}  // namespace velmora
