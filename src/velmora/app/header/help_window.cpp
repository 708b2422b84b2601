// The help window: slides in from the right below the header bar, pushing the scene
// to the left, and shows a help text with a Close button.

#include <memory>
#include <string>

#include "velmora/app/app.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/header.h"
#include "velmora/app/header/sliding_window.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {
constexpr float Body_Left = 120;  // the scene keeps this much of its left side in view
constexpr float Area_Left = 130;
// In larger type the window takes more of the screen, so that its lines hold more words.
constexpr float Body_Left_Large = 40;
float Body_Left_For(const App& app) { return Text_Scale(app) > 1 ? Body_Left_Large : Body_Left; }
constexpr float Area_Gap = 10;  // below the body's top and from the right edge
constexpr float Area_Above_Button = 20;
constexpr float Button_Width = 150;
constexpr float Button_Drop = 12;  // the button's centre is the header height less this above the bottom
}  // namespace

struct Help_Window_State : header_windows::Sliding_Window {
  std::string text;
  std::shared_ptr<Common_Button> close;

  Help_Window_State(Header& h, std::string t)
      : Sliding_Window(
            h, {.Window_Name = window_name::Help_Window, .Full_Screen_Background = false, .Name = "Help_Window"}),
        text(std::move(t)) {}

  // How far left the scene goes while the window is open.
  stage::Point Scene_Offset() const override {
    const auto& vp = header.app.Stage.viewport();
    const float w = vp.visible_width, x0 = -vp.origin_x;
    const float body_left = Body_Left_For(header.app);
    if (Landscape()) return {-(w - body_left - x0), 0};
    return {-(w - body_left), 0};
  }

  stage::Point Closed_Position() const override { return {header.app.Stage.viewport().visible_width + 50, 0}; }

  void Build(stage::Group& pieces) override {
    App& a = app();
    auto& stage = a.Stage;
    const auto& vp = stage.viewport();
    const float top = vp.origin_y, w = vp.visible_width, h = vp.visible_height;
    const float right = vp.origin_x + w;
    const float header_height = static_cast<float>(header.Header_Height);

    const float body_top = static_cast<float>(header.Bottom_Of_Header);
    const float body_left = Body_Left_For(a), area_left = body_left + (Area_Left - Body_Left);
    auto body = stage.new_rect(pieces, body_left, body_top, w, h);
    body->set_anchor(0, 0);
    body->name = "Help_Window_Body";
    body->fill = Theme_Color(a, "Help_Window_Background_Color");
    body->on_touch = [](const stage::Touch_Event&) { return true; };

    const float button_y = top + h - (header_height - Button_Drop);
    Header* owner = &header;
    close =
        a.Functions->Create_Common_Button({.X = (body_left + right) / 2,
                                           .Y = button_y,
                                           .Width = Button_Width,
                                           .Caption = Text(header.app.Data->Language_Text, "Common_Text", "Close_Text"),
                                           .Function = [owner] { owner->Help_Window_Close(); },
                                           .Display_Group = pieces_});

    const float area_top = body_top + Area_Gap;
    const float area_bottom = button_y - Area_Above_Button;
    panel_ = header_windows::Create_Text_Panel(a, {.Parent = pieces_,
                                                   .Left = area_left,
                                                   .Top = area_top,
                                                   .Width = right - Area_Gap - area_left,
                                                   .Height = area_bottom - area_top,
                                                   .Text = text,
                                                   .Border_Color = "Help_Window_Border_Color",
                                                   .Text_Color = "Help_Window_Text_Color",
                                                   .Scrolling_Inset = 8,
                                                   .Scrolling_Trim = 15,
                                                   .Fitting_Inset = 3,
                                                   .Fitting_Trim = 8,
                                                   .Name = "Help_Window_Text"});
  }
};

void Header::Show_Help_Window(const Help_Window_Request& request) {
  if (Help_Window_Active || Help_Window_Transition) return;
  // Help asked for as the main menu or the calculator comes in (a Help button whose press
  // ends after the header button's, or the first help of a calculation still entering)
  // would stand over it: the window asked for first wins. One on its way out does not refuse.
  for (const char* first : {window_name::Main_Menu, window_name::Calculator}) {
    const Window_Life state = app.Windows.State(first);
    if (state == Window_Life::opening || state == Window_Life::open) return;
  }
  // The scene may still be coming back from the last closing.
  if (help_window_) help_window_->Stop_Scene_Move();
  help_window_ =
      std::make_shared<Help_Window_State>(*this, request.Header ? Help_Window_Main_Text : request.Text.value_or(""));
  // Off the screen to the right.
  help_window_->Open({2 * app.Stage.viewport().visible_width, 0});
}

}  // namespace velmora
