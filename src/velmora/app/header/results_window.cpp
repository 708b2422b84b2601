// The results window: slides up over the scene, which moves up out of its way, and
// shows the result with Save, Close and Email.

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
constexpr float Button_Width = 90;
constexpr float Button_Lift = 25;     // the buttons' centres above the screen bottom
constexpr float Area_Margin = 5;      // between the area and the strip, and the body's sides
constexpr float Area_Above_Buttons = 25;
constexpr float Title_Size = 18;

std::string Html_Body(const std::string& text) {
  std::string body;
  body.reserve(text.size());
  for (char c : text) {
    if (c == '\n') body += "<br>";
    else body += c;
  }
  return body;
}
}  // namespace

struct Results_Window_State : std::enable_shared_from_this<Results_Window_State> {
  Header& header;
  Results_Window_Request request;
  stage::Ref<stage::Group> group;   // slides; at the screen top while open
  stage::Ref<stage::Group> pieces;  // laid out anew on every rotation
  std::shared_ptr<Modal_Background> dim;
  header_windows::Text_Panel panel;
  std::shared_ptr<Common_Button> save, close, email;
  stage::Transition_Id slide = 0, scene_move = 0;
  bool scene_arrived = false;  // the opening move of the scene has ended
  std::string orientation = "Portrait";  // the one the window was last laid out for

  Results_Window_State(Header& h, Results_Window_Request r) : header(h), request(std::move(r)) {}

  App& app() { return header.app; }

  // How far up the scene goes while the window is open.
  stage::Point Scene_Offset() const {
    const auto& vp = header.app.Stage.viewport();
    const float h = vp.visible_height;
    if (orientation == "Landscape")
      return {0, -(h / 2 - static_cast<float>(header.Header_Height))};
    return {0, -(h - h * 0.25f)};
  }

  void Lay_Out(const Orientation_Request& request_orientation) {
    auto* window = group.get();
    if (!window) return;
    App& a = app();
    auto& stage = a.Stage;
    const auto& vp = stage.viewport();
    orientation = request_orientation.Orientation;
    const bool landscape = orientation == "Landscape";
    const float left = vp.origin_x, top = vp.origin_y, w = vp.visible_width, h = vp.visible_height;
    const bool sliding = header.Results_Window_Transition;

    if (!sliding) window->y = 0;
    panel.Destroy();
    if (auto* old = pieces.get()) old->remove_self();
    pieces = stage.new_group(*window);
    pieces->set_anchor(0, 0);

    const float body_width = landscape ? h + h / 3 : w;
    const float body_left = landscape ? vp.content_width / 2 - body_width / 2 : left;
    const float body_top = landscape ? top : top + h * 0.25f;
    const float body_height = landscape ? w : h + 200;
    const float strip_height = landscape ? 30 : 40;
    const float centre_x = body_left + body_width / 2;

    auto body = stage.new_rect(*pieces, body_left, body_top, body_width, body_height);
    body->set_anchor(0, 0);
    body->name = "Results_Window_Body";
    body->fill = Theme_Color(a, "Results_Window_Background_Color");
    body->on_touch = [](const stage::Touch_Event&) { return true; };

    auto strip = stage.new_rect(*pieces, body_left, body_top, body_width, strip_height);
    strip->set_anchor(0, 0);
    strip->name = "Results_Window_Header";
    strip->fill = Theme_Color(a, "Results_Window_Header_Color");
    strip->on_touch = [](const stage::Touch_Event&) { return true; };

    auto title = stage.new_text(*pieces,
                                a.Functions->Truncate_String({.Text = request.Header_Text,
                                                              .Width = body_width - 20,
                                                              .Font_Name = Bold_Font(a),
                                                              .Font_Size = Title_Size}),
                                centre_x, body_top + strip_height / 2, Bold_Font(a), Title_Size, 0,
                                stage::Text_Align::center);
    title->name = "Results_Window_Title";
    title->color = Theme_Color(a, "Results_Window_Header_Caption_Color");

    const float buttons_y = top + h - Button_Lift;
    std::weak_ptr<Results_Window_State> weak = weak_from_this();
    auto button = [&](float x, const char* caption, std::function<void()> fn) {
      return a.Functions->Create_Common_Button({.X = x,
                                                .Y = buttons_y,
                                                .Width = Button_Width,
                                                .Caption = Text(header.Language_Text, "Common_Text", caption),
                                                .Function = std::move(fn),
                                                .Display_Group = pieces});
    };
    save = button(centre_x - body_width / 3, "Save_Text", [weak] {
      if (auto s = weak.lock()) s->header.Show_Save_Calculation_Window(s->request);
    });
    close = button(centre_x, "Close_Text", [weak] {
      if (auto s = weak.lock()) s->header.Results_Window_Close();
    });
    email = button(centre_x + body_width / 3, "Email_Text", [weak] {
      if (auto s = weak.lock()) s->Send_Mail();
    });

    const float area_top = body_top + strip_height + Area_Margin;
    const float area_bottom = buttons_y - Area_Above_Buttons;
    panel = header_windows::Create_Text_Panel(a, {.Parent = pieces,
                                                  .Left = body_left + Area_Margin,
                                                  .Top = area_top,
                                                  .Width = body_width - 2 * Area_Margin,
                                                  .Height = area_bottom - area_top,
                                                  .Text = request.Results_Text,
                                                  .Border_Color = "Results_Window_Border_Color",
                                                  .Text_Color = "Results_Window_Text_Color",
                                                  .Scrolling_Inset = 10,
                                                  .Scrolling_Trim = 15,
                                                  .Fitting_Inset = 5,
                                                  .Fitting_Trim = 5,
                                                  .Name = "Results_Window_Text"});

    if (dim) dim->Change_Orientation();
    // Once the scene has arrived (or the window stands still) it follows the rotation at once.
    if (!sliding || scene_arrived)
      if (auto* view = header_windows::Scene_View(a)) {
        const auto offset = Scene_Offset();
        view->set_position(offset.x, offset.y);
      }
  }

  void Send_Mail() {
    App& a = app();
    a.Services.show_mail({.to = a.Properties->Contact_Email_To,
                          .subject = request.Header_Text,
                          .body = Html_Body(request.Results_Text),
                          .is_html = true});
  }

  void Close() {
    App& a = app();
    auto& stage = a.Stage;
    stage.cancel_transition(slide);
    stage.cancel_transition(scene_move);
    header.Results_Window_Transition = true;
    if (dim) dim->Destroy();
    // From here on a rotation, a second Close or the back key leave the window alone.
    header.Results_Window_Layout = [](const Orientation_Request&) { return true; };
    header.Results_Window_Close = [] {};

    const auto& vp = stage.viewport();
    auto self = shared_from_this();
    slide = stage.transition_to(group, {.y = static_cast<float>(header.Bottom_Of_Header) + vp.visible_height,
                                        .time = Slide_Time,
                                        .easing = stage::Easing::in_back,
                                        .on_complete = [self] {
                                          self->panel.Destroy();
                                          if (auto* g = self->group.get()) g->remove_self();
                                          self->header.Results_Window_Active = false;
                                          self->header.Results_Window_Transition = false;
                                        }});
    scene_move = header_windows::Move_Scene_View(a, [] { return stage::Point{0, 0}; }, Scene_Time, Scene_Pause);
  }
};

void Header::Show_Results_Window(const Results_Window_Request& request) {
  if (Results_Window_Active || Results_Window_Transition) return;
  // The scene may still be coming back from the last closing.
  if (results_window_) app.Stage.cancel_transition(results_window_->scene_move);
  Results_Window_Transition = true;

  auto state = std::make_shared<Results_Window_State>(*this, request);
  results_window_ = state;
  std::weak_ptr<Results_Window_State> weak = state;
  state->dim = app.Functions->Show_Modal_Background({.Function = [this] { Results_Window_Close(); },
                                                     .Full_Screen = true,
                                                     .Display_Group = app.Header_Group,
                                                     .Name = "Results_Window_Background"});

  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  state->group = stage.new_group(Get_Header_Group());
  state->group->set_anchor(0, 0);
  state->group->name = "Results_Window";
  state->group->y = vp.visible_height;  // just below the screen

  Results_Window_Close = [weak] {
    if (auto s = weak.lock()) s->Close();
  };
  Results_Window_Layout = [weak](const Orientation_Request& orientation) {
    if (auto s = weak.lock()) s->Lay_Out(orientation);
    return true;
  };
  state->Lay_Out({app.Functions->Current_Orientation});

  state->slide = stage.transition_to(state->group, {.y = 0.f,
                                                    .time = Slide_Time,
                                                    .easing = stage::Easing::out_back,
                                                    .on_complete = [weak] {
                                                      auto s = weak.lock();
                                                      if (!s) return;
                                                      if (auto* g = s->group.get()) g->y = 0;
                                                      s->header.Results_Window_Transition = false;
                                                      s->header.Results_Window_Active = true;
                                                    }});
  state->scene_move = header_windows::Move_Scene_View(
      app, [weak] { return weak.lock() ? weak.lock()->Scene_Offset() : stage::Point{}; }, Scene_Time, 0, [weak] {
        if (auto s = weak.lock()) s->scene_arrived = true;
      });
}

}  // namespace velmora
