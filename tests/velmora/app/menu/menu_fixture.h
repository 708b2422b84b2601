#pragma once
// The application settled on the home scene, with helpers that drive the main menu the
// way a finger does: the header's menu button, the entries and the pieces of the views.

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "velmora/app/header/windows_fixture.h"

namespace menu_test {

class Menu : public header_windows_test::Windows {
 public:
  // The press animations: 100 ms for the header's icon, 200 ms for an entry.
  static constexpr double Icon_Press = 100, Entry_Press = 200;
  static constexpr double Panel_Slide = 500, Window_Slide = 350, Restore_Slide = 150;

  void Press_Menu_Button() {
    Tap(*Find("Menu"));
    stage.advance(Icon_Press);
  }
  void Open_Menu() {
    Press_Menu_Button();
    stage.advance(Panel_Slide + 50);
    ASSERT_TRUE(H().Main_Menu_Active);
    ASSERT_FALSE(H().Main_Menu_Transition);
  }
  // Taps an entry (or a restore button) and waits for its sideways nudge to end.
  void Touch(const std::string& button) {
    auto* face = Find(button + "_Button");
    ASSERT_NE(face, nullptr) << button;
    Tap(*face);
    stage.advance(Entry_Press);
  }
  // Opens a view from its entry and waits until it is at rest.
  void Open_View(const std::string& entry) {
    Touch(entry);
    stage.advance(Window_Slide + Restore_Slide + 50);
    ASSERT_TRUE(H().Main_Menu_Secondary_Window_Active);
    ASSERT_FALSE(H().Main_Menu_Secondary_Window_Transition);
  }

  stage::Object* Panel() { return Find("Main_Menu_Panel"); }
  stage::Object* Window() { return Find("Main_Menu_Secondary_Window"); }
  // The view the secondary window shows: "Settings", "Contact_Us", "More_Applications" or "".
  std::string View_Shown() {
    for (const char* view : {"Settings", "Contact_Us", "More_Applications"})
      if (Find(Window(), std::string("Main_Menu_") + view)) return view;
    return "";
  }
  stage::Object* Restore_Buttons() { return Find("Main_Menu_Restore_Buttons"); }
  std::string Value_Shown(const std::string& setting) {
    auto* value = dynamic_cast<stage::Text*>(Find("Main_Menu_Setting_Value_" + setting));
    return value ? value->text() : "<none>";
  }

  // The alert's button of that caption, in the top layer.
  stage::Object* Alert_Button(const std::string& caption) {
    auto* text = Find_Text(app->Top_Layer.get(), caption);
    return text ? static_cast<stage::Object*>(text->parent()) : nullptr;
  }

  nlohmann::json Document() {
    std::ifstream in(documents / "User_Settings.json");
    return nlohmann::json::parse(in, nullptr, false);
  }

  bool All_Closed() {
    const auto& h = H();
    return !h.Main_Menu_Active && !h.Main_Menu_Transition && !h.Main_Menu_Secondary_Window_Active &&
           !h.Main_Menu_Secondary_Window_Transition && !Find("Main_Menu") && !Find("Main_Menu_Background");
  }
};

}  // namespace menu_test
