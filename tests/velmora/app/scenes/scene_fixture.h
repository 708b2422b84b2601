#pragma once
// The application settled on the home scene, with a way into any calculation.

#include <string>

#include "stage/host/screen_texts.h"
#include "velmora/app/scenes/calculation_scene.h"
#include "velmora/app/toolkit/button_bar.h"
#include "velmora/app/toolkit/toolkit_fixture.h"
#include "velmora/reference/catalogue.h"

namespace scene_test {

class Scene : public toolkit_test::Toolkit {
 public:
  std::string Name_Of(int position) { return velmora::Calculation_Names(app->Data->Language_Text).at(position - 1); }

  // Enters the calculation at `position` of the home list as the home list does, waits
  // until the button bar has settled and closes the help that opens on a first entry.
  velmora::Calculation_Scene& Open(int position, const std::string& disable_buttons = "") {
    Enter(position, disable_buttons);
    if (app->Header->Help_Window_Active || app->Header->Help_Window_Transition) Close_Help();
    return Current();
  }
  // The same, leaving the help alone.
  velmora::Calculation_Scene& Enter(int position, const std::string& disable_buttons = "") {
    // As the home list does: the scene variables a reload enters the scene with again.
    app->Scenes->set_variable("Calculation_Name", Name_Of(position));
    app->Scenes->set_variable("Calculation_Image", 3.0);
    stage::Params params{{"Name", Name_Of(position)}, {"Image", 3.0}};
    if (!disable_buttons.empty()) params["Disable_Buttons"] = disable_buttons;
    F().Change_Scene(velmora::App::Calculation_Scene_Name,
                     {.effect = stage::Scene_Effect::slide_up, .time = 250, .params = params});
    stage.advance(250 + 600);
    return Current();
  }
  velmora::Calculation_Scene& Current() {
    auto* scene = dynamic_cast<velmora::Calculation_Scene*>(app->Scenes->scene(velmora::App::Calculation_Scene_Name));
    if (!scene) throw std::runtime_error("the calculation scene is not loaded");
    return *scene;
  }
  // The help window that opens by itself on a first entry, closed and gone.
  void Close_Help() {
    app->Header->Help_Window_Close();
    stage.advance(800);
  }
  // Centre of a button of the bar, on the content area.
  stage::Point Bar_Button(const std::string& name) {
    auto bar = Current().Button_Bar()->Object.get();
    for (const auto& child : bar->children())
      if (child->name == name) return Centre(*child);
    throw std::runtime_error("no button " + name);
  }
  // Taps the front-most visible text that reads exactly `text`; false when none does.
  bool Tap_Text(const std::string& text) {
    const auto texts = stage::visible_texts(stage);
    const auto* t = stage::find_visible_text(texts, text);
    if (!t) return false;
    Tap(t->visible.x + t->visible.w / 2, t->visible.y + t->visible.h / 2);
    return true;
  }
  bool Text_Visible(const std::string& text) {
    const auto texts = stage::visible_texts(stage);
    return stage::find_visible_text(texts, text) != nullptr;
  }
  void Tap_Bar(const std::string& name) {
    const auto c = Bar_Button(name);
    Tap(c.x, c.y);
  }
};

}  // namespace scene_test
