// The terms and conditions: shown until the user accepts them; declining ends the app.
#include "stage/widgets/scroll_view.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/user_settings.h"

namespace velmora {

void Header::Show_User_Agreement_Window() {
  if (User_Agreement_Active || User_Agreement_Transition) return;
  Block_Touches = true;
  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  terms_window_ = stage.new_group(Get_Header_Group());
  terms_window_->set_anchor(0, 0);
  terms_window_->name = "User_Agreement_Window";
  // This showing's window, bound to its group.
  terms_ = std::make_shared<Window>(app, window_name::Terms);
  terms_->Bind(terms_window_);
  terms_->Opening();
  app.Header_Group->to_front();
  app.Top_Layer->to_front();

  terms_->Lay_Out = [this](const Orientation_Request& request) {
    Layout_Terms_Window(request);
    return true;
  };
  Layout_Terms_Window({app.Functions->Current_Orientation});

  // Built 50 below the screen, it slides up into place.
  terms_window_->y = vp.origin_y + vp.visible_height + 50;
  terms_->Animate_In(terms_window_, {.y = 0.f, .time = 450, .delay = 250, .easing = stage::Easing::out_back,
                                     .on_complete = [this] {
                                       if (auto w = terms_window_.get()) w->y = 0;
                                     }});
}

void Header::Layout_Terms_Window(const Orientation_Request&) {
  auto* window = terms_window_.get();
  if (!window) return;
  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  const float left = vp.origin_x, top = vp.origin_y, width = vp.visible_width, height = vp.visible_height;
  const float design_left = 0, design_width = vp.content_width;
  window->remove_all();

  auto background = stage.new_rect(*window, left, top, width, height + 200);
  background->set_anchor(0, 0);
  background->fill = Theme_Color(app, "User_Agreement_Background");
  background->on_touch = [](const stage::Touch_Event&) { return true; };

  auto band = stage.new_rect(*window, left, top, width, 40);
  band->set_anchor(0, 0);
  band->fill = Theme_Color(app, "User_Agreement_Header");

  auto title = stage.new_text(*window, Text(app.Data->Language_Text, "Terms_And_Conditions", "Header_Text"), left + width / 2,
                              top + 20, Bold_Font(app), 22, 0, stage::Text_Align::center);
  title->color = Theme_Color(app, "User_Agreement_Title");
  title->embossed = true;

  // The text area is built anew for the width, so it is wrapped again and starts at its top.
  const float area_top = top + 40, area_bottom = top + height - 80;
  auto area = stage::Scroll_View::create(*window, {.left = left + 10,
                                                   .top = area_top,
                                                   .width = width - 20,
                                                   .height = area_bottom - area_top,
                                                   .bottom_padding = 10,
                                                   .hide_indicator = false,
                                                   .name = "User_Agreement_Text_Area"});
  auto text = stage.new_text(area->content(), Text(app.Data->Language_Text, "Terms_And_Conditions", "Message_Text"), 0, 10,
                             Regular_Font(app), Body_Size(app, 18), width - 20, stage::Text_Align::left);
  text->set_anchor(0, 0);
  text->color = Theme_Color(app, "User_Agreement_Text");

  auto separator = stage.new_rect(*window, left, area_bottom, width, 2);
  separator->set_anchor(0, 0);
  separator->fill = Theme_Color(app, "User_Agreement_Seperator");

  const float buttons_y = top + height - 40;
  app.Functions->Create_Common_Button({.X = design_left + design_width / 4,
                                                .Y = buttons_y,
                                                .Width = 100,
                                                .Caption = Text(app.Data->Language_Text, "Terms_And_Conditions", "Accept_Button_Text"),
                                                .Function = [this] { Accept_Terms(); },
                                         .Display_Group = terms_window_});
  app.Functions->Create_Common_Button({.X = design_left + design_width * 3 / 4,
                                                .Y = buttons_y,
                                                .Width = 100,
                                                .Caption = Text(app.Data->Language_Text, "Terms_And_Conditions", "Decline_Button_Text"),
                                                .Function = [this] { Decline_Terms(); },
                                         .Display_Group = terms_window_});
}

void Header::Accept_Terms() {
  auto* window = terms_window_.get();
  // Once: a second tap on Accept while it slides away does nothing.
  if (!window || !terms_ || terms_->Leaving()) return;
  auto& stage = app.Stage;
  stage.cancel_transitions(window);
  terms_->Lay_Out = nullptr;
  terms_->Closing();

  auto& data = *app.Data;
  const auto& number = Text_Node(data.Language_Text, {"Whats_New", "Whats_New_Settings_Number"});
  const bool notice = number.is_number() && data.Settings.Whats_New_Number != number.get<double>();
  if (notice) stage.timer(stage::Ref<stage::Object>(app.Header_Group), 1000, [this] { Show_Whats_New(); });
  // Acceptance and the notice's number go to disk in one save.
  Tell_If_Not_Saved(data.Write_Settings([&](Settings_Record& record) {
                      record.Accepted = true;
                      if (notice) record.Whats_New_Number = number.get<double>();
                    }),
                    "Alert_Message_Terms_Not_Saved");

  const auto& vp = stage.viewport();
  terms_->Animate_Out(terms_window_,
                      {.y = vp.origin_y + vp.visible_height + 50, .time = 450, .delay = 250,
                       .easing = stage::Easing::in_back, .on_complete = [this] {
                         app.Background_Layer->to_back();
                         app.Header_Group->to_front();
                         app.Top_Layer->to_front();
                         if (auto w = terms_window_.get()) w->remove_self();
                       }},
                      [this, notice] {
                        if (!notice) Block_Touches = false;
                      });
}

void Header::Decline_Terms() {
  // Nothing is written: the terms are shown again at the next start.
  app.Functions->End_Application();
}

}  // namespace velmora
