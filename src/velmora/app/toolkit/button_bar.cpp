// The calculation button bar and the question before Clear.

#include "velmora/app/toolkit/button_bar.h"

#include <cmath>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

struct Button_Definition {
  const char* Name;
  int Icon_Frame;
  const char* Color_Key;
};

constexpr Button_Definition Button_Definitions[] = {
    {"Back", 22, "Calculation_Button_Bar_Back"},   {"Clear", 25, "Calculation_Button_Bar_Clear"},
    {"Help", 23, "Calculation_Button_Bar_Help"},   {"Load", 32, "Calculation_Button_Bar_Load"},
    {"Results", 30, "Calculation_Button_Bar_Results"}};

constexpr double Slide_Time = 500;
constexpr float Disabled_Alpha = 0.35f, Pressed_Alpha = 0.85f;

}  // namespace

std::shared_ptr<Calculation_Button_Bar> Functions::Show_Calculation_Button_Bar() {
  auto bar = std::shared_ptr<Calculation_Button_Bar>(new Calculation_Button_Bar(*this));
  stage::Stage& s = app.Stage;
  const stage::Viewport& vp = s.viewport();
  Calculation_Button_Bar_Transition = true;

  auto group = s.new_group(Default_Group());
  group->set_anchor(0, 0);
  group->name = "Calculation_Button_Bar";
  bar->Object = group;

  // Wider and taller than the screen so that nothing shows around it while it springs.
  auto background = s.new_rect(*group, 0, 0, 0, 0);
  background->set_anchor(0, 0);
  background->fill = Theme_Color(app, "Header_Background_Color");
  // The listener keeps the bar alive for as long as it is in the tree.
  background->on_touch = [bar](const stage::Touch_Event&) { return true; };
  bar->background_ = background;

  for (const auto& d : Button_Definitions) {
    Calculation_Button_Bar::Button button{.Name = d.Name};
    auto g = s.new_group(*group);
    g->set_anchor(0, 0);
    g->name = d.Name;
    auto rect = s.new_rect(*g, 0, 0, 0, 0);
    rect->set_anchor(0, 0);
    rect->fill = Theme_Color(app, d.Color_Key);
    auto icon = s.new_image(*g, Application_Sheet, d.Icon_Frame, 40, 40);
    button.Group = g;
    button.Background = rect;
    button.Icon = icon;
    bar->buttons_.push_back(std::move(button));
  }
  // The bar's own pieces: what runs for them runs while the bar is there.
  for (size_t i = 0; i < bar->buttons_.size(); ++i)
    bar->buttons_[i].Background->on_touch = [b = bar.get(), i](const stage::Touch_Event& e) {
      return b->Touch(b->buttons_[i], e);
    };

  // Bound to the bar's group, whose listeners keep the bar; once its slide out has begun
  // a rotation leaves it alone.
  Button_Bar_Orientation_Handler.Install(group, [b = bar.get()](const Orientation_Request& request) {
    if (!b->destroyed_) b->Lay_Out(stage::is_landscape(request.Orientation));
    return true;
  });
  bar->Lay_Out(stage::is_landscape(Current_Orientation));

  group->y = vp.visible_height;
  bar->slide_ = s.transition_to(group, {.y = 0,
                                        .time = Slide_Time,
                                        .easing = stage::Easing::out_back,
                                        .on_complete = [b = bar.get(), this] {
                                          if (b->destroyed_) return;
                                          b->slide_ = 0;
                                          if (auto g = b->Object.get()) g->y = 0;
                                          Calculation_Button_Bar_Transition = false;
                                        }});
  return bar;
}

void Calculation_Button_Bar::Lay_Out(bool landscape) {
  auto group = Object.get();
  if (!group) return;
  stage::Stage& s = functions_.app.Stage;
  const stage::Viewport& vp = s.viewport();
  const float height = landscape ? 30.f : 40.f;
  const float top = vp.origin_y + vp.visible_height - height;

  if (auto bg = background_.get()) {
    bg->set_position(vp.origin_x - 100, top);
    bg->set_size(vp.visible_width + 200, vp.visible_height + 200);
  }
  // Portrait: five equal buttons across the screen. Landscape: each a quarter of the
  // short side, the row centred, so the bar's colour shows on both sides.
  const float width = landscape ? vp.visible_height / 4 : vp.visible_width / 5;
  const float left = vp.origin_x + (vp.visible_width - width * static_cast<float>(buttons_.size())) / 2;
  const float scale = landscape ? 0.75f : 1.f;
  const float inset = landscape ? width / 4 + 5 : width / 5;  // of the icon's right edge
  for (size_t i = 0; i < buttons_.size(); ++i) {
    auto& b = buttons_[i];
    const float x = left + width * static_cast<float>(i);
    if (auto g = b.Group.get()) g->set_position(x, top);
    if (auto r = b.Background.get()) r->set_size(width, height);
    if (auto icon = b.Icon.get()) {
      icon->x_scale = icon->y_scale = scale;
      icon->set_position(width - inset - 20 * scale, height / 2);
    }
  }
  if (!s.transitioning(group)) group->y = 0;
}

bool Calculation_Button_Bar::Touch(Button& button, const stage::Touch_Event& event) {
  auto& f = functions_;
  if (f.Calculation_Button_Bar_Transition || !button.Enabled) return true;
  stage::Stage& s = f.app.Stage;
  auto rect = button.Background.get();
  if (!rect) return true;
  switch (button.Press.track(s, button.Background, event)) {
    case stage::Press_Step::pressed: rect->alpha = Pressed_Alpha; break;
    case stage::Press_Step::released_inside: {
      rect->alpha = 1;
      auto keep = shared_from_this();
      Run(button.Name);
      break;
    }
    case stage::Press_Step::released_outside:
    case stage::Press_Step::cancelled: rect->alpha = 1; break;
    case stage::Press_Step::left:
    case stage::Press_Step::none: break;
  }
  return true;
}

void Calculation_Button_Bar::Run(const std::string& name) {
  auto& f = functions_;
  App& app = f.app;
  if (name == "Back") {
    Destroy({.On_Complete = [&f] {
      f.Change_Scene(App::Home_Scene_Name, {.effect = stage::Scene_Effect::slide_right, .time = 250});
    }});
  } else if (name == "Clear") {
    f.Show_Clear_Fields_Alert();
  } else if (app.Windows.Covering_Window_Shown()) {
    // Pressed as the menu or the calculator was asked for, just before it covers the bar.
    return;
  } else if (name == "Help") {
    app.Header->Show_Help_Window({.Header = true});
  } else if (name == "Load") {
    f.Show_Load_Window();
  } else if (name == "Results") {
    f.Results_Button_Function();
  }
}

Calculation_Button_Bar::Button* Calculation_Button_Bar::Find(const std::string& name) {
  for (auto& b : buttons_)
    if (b.Name == name) return &b;
  return nullptr;
}

void Calculation_Button_Bar::Disable_Button(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size() && i < 5; ++i)
    if (auto* b = Find(names[i]); b && b->Enabled) {
      b->Enabled = false;
      if (auto g = b->Group.get()) g->alpha = Disabled_Alpha;
      if (auto r = b->Background.get()) r->alpha = 1;
      b->Press.release(functions_.app.Stage, b->Background.get());
    }
}

void Calculation_Button_Bar::Enable_Button(const std::vector<std::string>& names) {
  for (size_t i = 0; i < names.size() && i < 5; ++i)
    if (auto* b = Find(names[i]); b && !b->Enabled) {
      b->Enabled = true;
      if (auto g = b->Group.get()) g->alpha = 1;
    }
}

bool Calculation_Button_Bar::Button_Enabled(const std::string& name) const {
  for (const auto& b : buttons_)
    if (b.Name == name) return b.Enabled;
  return false;
}

void Calculation_Button_Bar::Destroy(const Button_Bar_Destroy_Options& options) {
  auto group = Object.get();
  if (!group || destroyed_) return;
  destroyed_ = true;
  auto& f = functions_;
  stage::Stage& s = f.app.Stage;
  if (slide_) s.cancel_transition(slide_);
  slide_ = 0;
  f.Calculation_Button_Bar_Transition = true;
  auto keep = shared_from_this();
  s.transition_to(Object, {.y = group->y + s.viewport().content_height,
                           .time = Slide_Time,
                           .easing = stage::Easing::in_back,
                           .on_complete = [keep, &f, done = options.On_Complete] {
                             if (auto g = keep->Object.get()) g->remove_self();
                             f.Calculation_Button_Bar_Transition = false;
                             if (done) done();
                           }});
}

void Functions::Show_Clear_Fields_Alert() {
  Create_User_Alert({.Title = Language(app, "Clear_Fields", "Header_Title_Text"),
                     .Text = Language(app, "Clear_Fields", "Message_Clear_Text"),
                     .Buttons = {{.Caption = Language(app, "Common_Text", "Yes_Text"),
                                  .Function = [this] { Clear_Fields_Function(); },
                                  .Closes = true},
                                 {.Caption = Language(app, "Common_Text", "No_Text"), .Closes = true}}});
}

}  // namespace velmora
