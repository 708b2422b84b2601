// The help window: slides in from the right below the header bar, pushing the scene
// to the left, and shows a help text with a Close button.

#include <memory>
#include <string>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/header/text_panel.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {
constexpr double Slide_Time = 450;
constexpr double Scene_Time = 250;
constexpr double Scene_Pause = 250;  // before the scene comes back on closing
constexpr float Body_Left = 120;     // the scene keeps this much of its left side in view
constexpr float Area_Left = 130;
constexpr float Area_Gap = 10;       // below the body's top and from the right edge
constexpr float Area_Above_Button = 20;
constexpr float Button_Width = 150;
constexpr float Button_Drop = 12;    // the button's centre is the header height less this above the bottom
}  // namespace

struct Help_Window_State : std::enable_shared_from_this<Help_Window_State> {
  Header& header;
  std::string text;
  stage::Ref<stage::Group> group;   // slides; at x 0 while open
  stage::Ref<stage::Group> pieces;  // laid out anew on every rotation
  std::shared_ptr<Modal_Background> dim;
  header_windows::Text_Panel panel;
  std::shared_ptr<Common_Button> close;
  stage::Transition_Id slide = 0, scene_move = 0;
  bool scene_arrived = false;  // the opening move of the scene has ended
  std::string orientation = "Portrait";  // the one the window was last laid out for

  Help_Window_State(Header& h, std::string t) : header(h), text(std::move(t)) {}

  App& app() { return header.app; }

  // How far left the scene goes while the window is open.
  stage::Point Scene_Offset() const {
    const auto& vp = header.app.Stage.viewport();
    const float w = vp.visible_width, x0 = -vp.origin_x;
    if (orientation == "Landscape") return {-(w - Body_Left - x0), 0};
    return {-(w - Body_Left), 0};
  }

  void Lay_Out(const Orientation_Request& request_orientation) {
    auto* window = group.get();
    if (!window) return;
    App& a = app();
    auto& stage = a.Stage;
    const auto& vp = stage.viewport();
    orientation = request_orientation.Orientation;
    const float left = vp.origin_x, top = vp.origin_y, w = vp.visible_width, h = vp.visible_height;
    const float right = left + w;
    const float header_height = static_cast<float>(header.Header_Height);
    const bool sliding = header.Help_Window_Transition;

    if (!sliding) window->x = 0;
    panel.Destroy();
    if (auto* old = pieces.get()) old->remove_self();
    pieces = stage.new_group(*window);
    pieces->set_anchor(0, 0);

    const float body_top = static_cast<float>(header.Bottom_Of_Header);
    auto body = stage.new_rect(*pieces, Body_Left, body_top, w, h);
    body->set_anchor(0, 0);
    body->name = "Help_Window_Body";
    body->fill = Theme_Color(a, "Help_Window_Background_Color");
    body->on_touch = [](const stage::Touch_Event&) { return true; };

    const float button_y = top + h - (header_height - Button_Drop);
    std::weak_ptr<Help_Window_State> weak = weak_from_this();
    close = a.Functions->Create_Common_Button({.X = (Body_Left + right) / 2,
                                               .Y = button_y,
                                               .Width = Button_Width,
                                               .Caption = Text(header.Language_Text, "Common_Text", "Close_Text"),
                                               .Function = [weak] {
                                                 if (auto s = weak.lock()) s->header.Help_Window_Close();
                                               },
                                               .Display_Group = pieces});

    const float area_top = body_top + Area_Gap;
    const float area_bottom = button_y - Area_Above_Button;
    panel = header_windows::Create_Text_Panel(a, {.Parent = pieces,
                                                  .Left = Area_Left,
                                                  .Top = area_top,
                                                  .Width = right - Area_Gap - Area_Left,
                                                  .Height = area_bottom - area_top,
                                                  .Text = text,
                                                  .Border_Color = "Help_Window_Border_Color",
                                                  .Text_Color = "Help_Window_Text_Color",
                                                  .Scrolling_Inset = 8,
                                                  .Scrolling_Trim = 15,
                                                  .Fitting_Inset = 3,
                                                  .Fitting_Trim = 8,
                                                  .Name = "Help_Window_Text"});

    if (dim) dim->Change_Orientation();
    // Once the scene has arrived (or the window stands still) it follows the rotation at once.
    if (!sliding || scene_arrived)
      if (auto* view = header_windows::Scene_View(a)) {
        const auto offset = Scene_Offset();
        view->set_position(offset.x, offset.y);
      }
  }

  void Close() {
    App& a = app();
    auto& stage = a.Stage;
    stage.cancel_transition(slide);
    stage.cancel_transition(scene_move);
    header.Help_Window_Transition = true;
    // From here on a rotation, a second Close or the back key leave the window alone.
    header.Help_Window_Layout = [](const Orientation_Request&) { return true; };
    header.Help_Window_Close = [] {};
    if (dim) dim->Destroy();

    const auto& vp = stage.viewport();
    auto self = shared_from_this();
    slide = stage.transition_to(group, {.x = vp.visible_width + 50,
                                        .time = Slide_Time,
                                        .easing = stage::Easing::in_back,
                                        .on_complete = [self] {
                                          self->panel.Destroy();
                                          if (auto* g = self->group.get()) g->remove_self();
                                          self->header.Help_Window_Active = false;
                                          self->header.Help_Window_Transition = false;
                                        }});
    scene_move = header_windows::Move_Scene_View(a, [] { return stage::Point{0, 0}; }, Scene_Time, Scene_Pause);
  }
};

void Header::Show_Help_Window(const Help_Window_Request& request) {
  if (Help_Window_Active || Help_Window_Transition) return;
  // The scene may still be coming back from the last closing.
  if (help_window_) app.Stage.cancel_transition(help_window_->scene_move);

  auto state = std::make_shared<Help_Window_State>(*this, request.Header ? Help_Window_Main_Text
                                                                         : request.Text.value_or(""));
  help_window_ = state;
  std::weak_ptr<Help_Window_State> weak = state;
  Help_Window_Close = [weak] {
    if (auto s = weak.lock()) s->Close();
  };
  Help_Window_Layout = [weak](const Orientation_Request& orientation) {
    if (auto s = weak.lock()) s->Lay_Out(orientation);
    return true;
  };

  // Below the header, so the bar above stays usable.
  state->dim = app.Functions->Show_Modal_Background({.Function = [this] { Help_Window_Close(); },
                                                     .Full_Screen = false,
                                                     .Display_Group = app.Header_Group,
                                                     .Name = "Help_Window_Background"});
  Help_Window_Transition = true;

  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  state->group = stage.new_group(Get_Header_Group());
  state->group->set_anchor(0, 0);
  state->group->name = "Help_Window";
  state->group->x = 2 * vp.visible_width;  // off the screen to the right
  state->Lay_Out({app.Functions->Current_Orientation});

  state->slide = stage.transition_to(state->group, {.x = 0.f,
                                                    .time = Slide_Time,
                                                    .easing = stage::Easing::out_back,
                                                    .on_complete = [weak] {
                                                      auto s = weak.lock();
                                                      if (!s) return;
                                                      if (auto* g = s->group.get()) g->x = 0;
                                                      s->header.Help_Window_Transition = false;
                                                      s->header.Help_Window_Active = true;
                                                    }});
  state->scene_move = header_windows::Move_Scene_View(
      app, [weak] { return weak.lock() ? weak.lock()->Scene_Offset() : stage::Point{}; }, Scene_Time, 0, [weak] {
        if (auto s = weak.lock()) s->scene_arrived = true;
      });
}

}  // namespace velmora
