// The modal background, the common button and the alert.

#include <algorithm>
#include <cmath>

#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

float Alpha(const App& app, std::string_view key, double fallback) {
  return static_cast<float>(app.Properties->Colors.Alpha(key, fallback));
}

}  // namespace

// ------------------------------------------------------------------ modal background

std::shared_ptr<Modal_Background> Functions::Show_Modal_Background(const Modal_Background_Parameters& parameters) {
  auto background = std::shared_ptr<Modal_Background>(new Modal_Background(*this));
  background->Parameters = parameters;
  stage::Group& parent = parameters.Display_Group ? *parameters.Display_Group : Default_Group();
  auto rect = app.Stage.new_rect(parent, 0, 0, 0, 0);
  rect->set_anchor(0, 0);
  rect->name = parameters.Name;
  rect->fill = Theme_Color(app, "Modal_Background");
  rect->alpha = Alpha(app, "Modal_Background_Alpha_Default", 0.01);
  // The back curves of its fades dip below zero opacity for a moment; it must still
  // swallow every touch then.
  rect->hit_test_invisible = true;
  // The listener keeps the record alive for as long as the rectangle is in the tree.
  rect->on_touch = [background](const stage::Touch_Event& e) { return background->Touch(e); };
  background->Object = rect;
  background->Change_Orientation();

  std::weak_ptr<Modal_Background> weak = background;
  background->fade_in_ = app.Stage.transition_to(
      rect, {.alpha = Alpha(app, "Modal_Background_Alpha_Active", 0.6),
             .time = parameters.Time,
             .delay = parameters.Delay,
             .easing = stage::Easing::in_back,
             .on_complete = [weak] {
               if (auto b = weak.lock(); b && !b->destroying_) b->busy_ = false;
             }});
  return background;
}

void Modal_Background::Change_Orientation() {
  auto rect = Object.lock();
  if (!rect) return;
  const stage::Viewport& vp = functions_.app.Stage.viewport();
  const float top = Parameters.Full_Screen ? vp.origin_y : vp.origin_y + functions_.Header_Height();
  rect->set_position(vp.origin_x, top);
  rect->set_size(vp.visible_width, vp.visible_height);
}

bool Modal_Background::Touch(const stage::Touch_Event& event) {
  if (event.phase == stage::Touch_Phase::ended && !busy_ && Parameters.Function) {
    auto keep = shared_from_this();
    auto fn = Parameters.Function;
    fn();
  }
  return true;  // nothing beneath the background hears of the touch
}

void Modal_Background::Destroy() {
  auto rect = Object.lock();
  if (!rect || destroying_) return;
  destroying_ = true;
  busy_ = true;
  stage::Stage& s = functions_.app.Stage;
  if (fade_in_) s.cancel_transition(fade_in_);
  s.transition_to(Object, {.alpha = Alpha(functions_.app, "Modal_Background_Alpha_Default", 0.01),
                           .time = Parameters.Time,
                           .delay = Parameters.Delay,
                           .easing = stage::Easing::out_back,
                           .on_complete = [object = Object] {
                             if (auto r = object.lock()) r->remove_self();
                           }});
}

// ------------------------------------------------------------------ common button

// The caption grows with the user's text size as far as it fits the button.
float Functions::Caption_Size_For(const Common_Button_Parameters& parameters) {
  constexpr float Standard = 18, Side = 6, Above = 4;
  return Fitted_Size(app, Bold_Font(app), Standard, parameters.Caption, parameters.Width - 2 * Side,
                     parameters.Height - Above);
}

std::shared_ptr<Common_Button> Functions::Create_Common_Button(const Common_Button_Parameters& parameters) {
  auto button = std::shared_ptr<Common_Button>(new Common_Button(*this));
  button->Parameters = parameters;
  if (!parameters.Fixed_Height) button->Parameters.Height *= std::min(Text_Scale(app), 1.5f);
  stage::Group& parent = parameters.Display_Group ? *parameters.Display_Group : Default_Group();
  auto group = app.Stage.new_group(parent);
  group->set_position(parameters.X, parameters.Y);
  auto rect = app.Stage.new_rect(*group, 0, 0, parameters.Width, button->Parameters.Height);
  rect->fill = Theme_Color(app, "Application_Button_Background");
  rect->stroke = Theme_Color(app, "Application_Button_Background_Stroke");
  rect->stroke_width = 2;
  auto caption = app.Stage.new_text(*group, parameters.Caption, 0, 1, Bold_Font(app), Caption_Size_For(button->Parameters), 0,
                                    stage::Text_Align::center);
  caption->color = Theme_Color(app, "Application_Button_Text");
  caption->embossed = true;
  rect->on_touch = [button](const stage::Touch_Event& e) { return button->Touch(e); };
  button->Object = group;
  button->Background = rect;
  button->Caption = caption;
  return button;
}

void Common_Button::Show_Normal() {
  if (auto rect = Background.lock()) rect->fill = Theme_Color(functions_.app, "Application_Button_Background");
}

bool Common_Button::Touch(const stage::Touch_Event& event) {
  if (!enabled_) return false;
  const bool was_pressed = press_.pressed();
  switch (press_.track(functions_.app.Stage, Background, event)) {
    case stage::Press_Step::pressed:
      if (auto rect = Background.lock()) rect->fill = Theme_Color(functions_.app, "Application_Button_Background_Hover");
      return true;
    case stage::Press_Step::released_inside:
      Show_Normal();
      if (Parameters.Function) {
        auto keep = shared_from_this();
        auto fn = Parameters.Function;
        fn();
      }
      return true;
    case stage::Press_Step::left:
    case stage::Press_Step::released_outside:
      Show_Normal();
      return event.phase == stage::Touch_Phase::ended;
    case stage::Press_Step::cancelled:
      Show_Normal();
      return true;
    case stage::Press_Step::none:
      break;
  }
  // A touch this button no longer presses: a move is left to what lies below.
  return was_pressed || event.phase == stage::Touch_Phase::cancelled;
}

void Common_Button::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  if (press_.pressed()) {
    press_.release(functions_.app.Stage, Background.get());
    Show_Normal();
  }
  if (auto g = Object.lock()) g->alpha = 0.35f;
}

void Common_Button::Enable() {
  if (enabled_) return;
  enabled_ = true;
  if (auto g = Object.lock()) g->alpha = 1;
}

void Common_Button::Set_Properties(const Common_Button_Properties& p) {
  if (p.Width) Parameters.Width = *p.Width;
  if (p.Height) Parameters.Height = *p.Height;
  if (p.X) Parameters.X = *p.X;
  if (p.Y) Parameters.Y = *p.Y;
  if (auto g = Object.lock()) g->set_position(Parameters.X, Parameters.Y);
  if (auto rect = Background.lock()) rect->set_size(Parameters.Width, Parameters.Height);
}

void Common_Button::Set_Caption(const Caption_Request& request) {
  Parameters.Caption = request.Text;
  if (auto t = Caption.lock()) {
    t->set_text(request.Text);
    t->set_font(t->font(), functions_.Caption_Size_For(Parameters));
  }
}

void Common_Button::Destroy() {
  if (auto g = Object.lock()) g->remove_self();
}

// ------------------------------------------------------------------ alert

User_Alert::User_Alert(Functions& functions)
    : velmora::Window(functions.app, window_name::Alert, /*active_while_opening=*/true), functions_(functions) {}

std::shared_ptr<User_Alert> Functions::Create_User_Alert(const User_Alert_Parameters& parameters) {
  if (User_Alert_Active || User_Alert_Transition) return nullptr;
  auto alert = std::shared_ptr<User_Alert>(new User_Alert(*this));
  alert->Opening();
  alert->Parameters = parameters;
  // The background, the X and the buttons, which the alert holds, must not hold it.
  std::weak_ptr<User_Alert> weak = alert;
  auto close = [this, weak] {
    if (auto a = weak.lock()) Close_Alert(a);
  };

  alert->Background = Show_Modal_Background({.Function = close, .Full_Screen = true, .Display_Group = app.Header_Group});

  stage::Stage& s = app.Stage;
  stage::Group& top = app.Top_Layer ? *app.Top_Layer : s.root();
  auto window = s.new_group(top);
  alert->Window = window;
  alert->Bind(window);
  auto panel = s.new_rect(*window, 0, 0, User_Alert::Panel_Width, 0);
  panel->fill = Theme_Color(app, "Alert_Window_Widget_Background");
  // The window and the alert record live while the panel is on screen.
  panel->on_touch = [alert](const stage::Touch_Event&) { return true; };
  alert->Panel = panel;
  auto band = s.new_rect(*window, 0, 0, User_Alert::Panel_Width, User_Alert::Band_Height);
  band->fill = Theme_Color(app, "Alert_Window_Widget_Header");
  band->on_touch = [](const stage::Touch_Event&) { return true; };
  alert->Band = band;
  const stage::Color header_text = Theme_Color(app, "Alert_Window_Widget_Header_Text");
  auto title = s.new_text(*window, parameters.Title, 0, 0, Bold_Font(app), 16, 0, stage::Text_Align::center);
  title->color = header_text;
  title->embossed = true;
  alert->Title = title;
  auto x = s.new_text(*window, "X", 0, 0, Bold_Font(app), 20, 0, stage::Text_Align::center);
  x->color = header_text;
  x->embossed = true;
  x->on_touch = [this, weak, x_ref = stage::Ref<stage::Object>(x)](const stage::Touch_Event& e) {
    if (e.phase == stage::Touch_Phase::began) {
      app.Stage.set_focus(x_ref, e.id);
    } else if (e.phase == stage::Touch_Phase::ended) {
      app.Stage.set_focus(nullptr, e.id);
      if (auto a = weak.lock()) Close_Alert(a);
    }
    return true;
  };
  alert->Close_Button = x;
  auto message = s.new_text(*window, parameters.Text + "\n", 0, 0, Regular_Font(app), 12, User_Alert::Message_Width,
                            stage::Text_Align::center);
  message->set_anchor(0.5f, 0);
  message->color = Theme_Color(app, "Alert_Window_Widget_Text");
  alert->Message = message;

  auto add_button = [&](const std::string& caption, std::function<void()> fn) {
    alert->Buttons.push_back(Create_Common_Button(
        {.Width = User_Alert::Button_Width, .Caption = caption, .Function = std::move(fn), .Display_Group = window}));
  };
  if (parameters.Buttons.empty()) {
    add_button("OK", close);
  } else {
    for (size_t i = 0; i < parameters.Buttons.size() && i < 2; ++i) {
      const auto& b = parameters.Buttons[i];
      if (!b.Closes) {
        add_button(b.Caption, b.Function);
        continue;
      }
      add_button(b.Caption, [fn = b.Function, close] {
        if (fn) fn();
        close();
      });
    }
  }

  alert->Close = close;
  alert->velmora::Window::Lay_Out = [a = alert.get()](const Orientation_Request&) {
    a->Lay_Out();
    return true;
  };
  alert->Lay_Out();

  window->x_scale = window->y_scale = 0.01f;
  alert->Animate_In(window, {.x_scale = 1.f,
                             .y_scale = 1.f,
                             .time = User_Alert::Zoom_Time,
                             .easing = stage::Easing::out_back,
                             .on_complete = [a = alert.get()] {
                               if (auto w = a->Window.lock()) w->x_scale = w->y_scale = 1;
                             }});
  return alert;
}

void User_Alert::Lay_Out() {
  auto window = Window.lock();
  if (!window) return;
  const stage::Viewport& vp = functions_.app.Stage.viewport();
  window->set_position(vp.content_width / 2, vp.content_height / 2);
  auto message = Message.lock();
  // In larger type the panel widens as far as the screen allows (a phone held sideways
  // keeps more of the message's size that way).
  constexpr float Screen_Margin = 10, Widest_Panel = 420;
  const float panel_width = Text_Scale(functions_.app) > 1
                                ? std::clamp(vp.visible_width - 2 * Screen_Margin, Panel_Width, Widest_Panel)
                                : Panel_Width;
  if (message) {
    // At the user's text size, as far as the alert still fits the screen whole.
    constexpr float Message_Size = 12;
    message->set_wrap_width(Message_Width + panel_width - Panel_Width);
    const float most = vp.visible_height - 2 * Screen_Margin - Band_Height / 2 - 40 -
                       (Buttons.empty() ? 0 : Buttons[0]->Parameters.Height - Common_Button_Parameters{}.Height);
    float size = Body_Size(functions_.app, Message_Size);
    message->set_font(message->font(), size);
    while (size > Message_Size && message->height() > most) {
      size = std::max(Message_Size, size - 1);
      message->set_font(message->font(), size);
    }
  }
  const float message_height = message ? message->height() : 0;
  // Half the band above the message and 40 below it for the buttons, more for buttons
  // grown with the text size.
  const float grown = Buttons.empty() ? 0 : Buttons[0]->Parameters.Height - Common_Button_Parameters{}.Height;
  const float height = message_height + Band_Height / 2 + 40 + grown;
  const float top = -height / 2, bottom = height / 2;
  if (auto panel = Panel.lock()) panel->set_size(panel_width, height);
  if (auto band = Band.lock()) band->set_size(panel_width, Band_Height);
  if (auto band = Band.lock()) band->set_position(0, top);
  if (auto title = Title.lock()) title->set_position(0, top);
  if (auto x = Close_Button.lock()) x->set_position(panel_width / 2 - 15, top);
  if (message) message->set_position(0, top + Band_Height / 2 + 5);
  const float button_y = bottom - Button_Lift - grown / 2;
  if (Buttons.size() == 1) {
    Buttons[0]->Set_Properties({.X = 0.f, .Y = button_y});
  } else if (Buttons.size() >= 2) {
    Buttons[0]->Set_Properties({.X = -Button_Offset, .Y = button_y});
    Buttons[1]->Set_Properties({.X = Button_Offset, .Y = button_y});
  }
  if (Background) Background->Change_Orientation();
}

void User_Alert::Destroy() { functions_.Close_Alert(Self<User_Alert>()); }

void Functions::Close_Alert(const std::shared_ptr<User_Alert>& alert) {
  if (!alert || alert->Closing()) return;
  auto window = alert->Window.lock();
  if (!window) return;
  alert->velmora::Window::Closing();
  if (alert->Background) alert->Background->Destroy();
  stage::Stage& s = app.Stage;
  s.cancel_transitions(window.get());  // a close during the zoom in starts from where it is
  const stage::Viewport& vp = s.viewport();
  User_Alert* a = alert.get();
  alert->Animate_Out(alert->Window,
                     {.x = vp.content_width / 2,
                      .y = vp.content_height / 2,
                      .x_scale = 0.01f,
                      .y_scale = 0.01f,
                      .time = User_Alert::Zoom_Time,
                      .easing = stage::Easing::in_back,
                      .on_complete =
                          [a] {
                            if (auto w = a->Window.lock()) w->remove_self();
                          }},
                     [a] {
                       if (a->Parameters.On_Complete) {
                         auto done = a->Parameters.On_Complete;
                         done();
                       }
                     });
}

}  // namespace velmora
