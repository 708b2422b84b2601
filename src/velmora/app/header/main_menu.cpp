// The main menu: a narrow panel that slides in from the left under the header bar, with
// Settings, Contact Us, More Applications and Rate Us, and the version at its foot.

#include "velmora/app/header/main_menu.h"

#include <utility>

#include "velmora/app/app.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

// Name does three jobs: it names the entry's display object, it comes back from the press
// animation to Entry_Action, and for the first three entries it is the view passed to the
// secondary window, so it must match that window's view names.
struct Entry_Definition {
  const char* Name;
  const char* Text_Key;
  int Icon_Frame;
};
// The order here is the order in the column. An index into this table is also the index into
// Entries and the place given to Column_Top.
constexpr Entry_Definition Entry_Definitions[] = {
    {"Settings", "Settings_Button_Text", 1},
    {"Contact_Us", "Contact_Us_Button_Text", 3},
    {"More_Applications", "More_Apps_Button_Text", 24},
    {"Rate_Us", "Rate_Us_Button_Text", 2},
};

constexpr float Icon_Centre = 20;  // from the screen's left edge
constexpr float Text_Left = 40;
constexpr float Text_Margin = 6;  // kept clear at the shown part's right edge (and left, when centred)
constexpr float Smallest_Text = 10;

std::string Information_Text(const Header& header) {
  return Text(header.app.Data->Language_Text, "Main_Menu", "Copyright_Information_Text") +
         header.app.Properties->Application_Version;
}

}  // namespace

namespace main_menu {

// The button is made with no height, text, icon or colour. The caller adds the icon if there is
// one, the refresh methods fill in text and colours, and Place_Column_Button gives it its place
// and height.
Column_Button Make_Column_Button(App& app, stage::Group& parent, const std::string& name) {
  auto& s = app.Stage;
  Column_Button b;
  b.Name = name;
  b.Object = s.new_group(parent);
  b.Object->name = name;
  b.Face = s.new_rect(*b.Object, 0, 0, Button_Width, 0);
  b.Face->set_anchor(0, 0);
  b.Face->stroke_width = 1;
  b.Face->name = name + "_Button";
  b.Label = s.new_text(*b.Object, "", 0, 0, Bold_Font(app), Button_Text_Size, 0, stage::Text_Align::left);
  return b;
}

void Place_Column_Button(App& app, Column_Button& button, float top, float height, bool centred_text) {
  const float left = app.Stage.viewport().origin_x;
  if (auto* face = button.Face.get()) {
    face->set_position(left - Button_Hidden, top);
    face->set_size(Button_Width, height);
  }
  if (auto* icon = button.Icon.get()) icon->set_position(left + Icon_Centre, top + height / 2);
  if (auto* label = button.Label.get()) {
    // Smaller type for a label that would reach the shown part's edge ("Restore Settings",
    // "Contact Us" on a 4:3 screen).
    const float room = centred_text ? Panel_Shown - 2 * Text_Margin : Panel_Shown - Text_Left - Text_Margin;
    float size = Body_Size(app, Button_Text_Size);  // as large as the user's text size, as far as it fits
    auto& fonts = app.Stage.fonts();
    while (size > Smallest_Text && fonts.measure(Bold_Font(app), size, label->text()) > room) size -= 0.5f;
    label->set_font(Bold_Font(app), size);
    if (centred_text) {
      label->align = stage::Text_Align::center;
      label->set_anchor(0.5f, 0.5f);
      label->set_position(left + (Button_Width - Button_Hidden) / 2, top + height / 2);
    } else {
      label->set_anchor(0, 0.5f);
      label->set_position(left + Text_Left, top + height / 2);
    }
  }
}

float Column_Top(const Header& header, stage::Orientation orientation, int place) {
  return static_cast<float>(header.Bottom_Of_Header) + Button_Gap +
         static_cast<float>(place) * Button_Step(orientation);
}

}  // namespace main_menu

using namespace main_menu;

std::shared_ptr<Window> Header::Main_Menu_To_Ask() {
  if (app.Windows.Find(window_name::Main_Menu)) return nullptr;
  main_menu_ = std::make_shared<Main_Menu_State>(*this);
  return main_menu_;
}

void Header::Show_Main_Menu_Window() {
  // Opens the showing asked for by the press, or a new one when none is on screen.
  const bool asked = main_menu_ && main_menu_->Asked();
  if (!asked && app.Windows.Find(window_name::Main_Menu)) return;
  // Also a help window still sliding in: the two are never open together.
  Help_Window_Close();
  // Also a calculator still sliding in: the two are never open together.
  app.Calculator->Make_Way();
  if (!asked) main_menu_ = std::make_shared<Main_Menu_State>(*this);
  main_menu_->Open();
}

void Header::Main_Menu_Window_Close() { app.Windows.Request_Close(window_name::Main_Menu); }

void Main_Menu_State::Open() {
  App& a = app();
  auto& s = a.Stage;
  auto& f = *a.Functions;
  Entries.clear();
  Opening();

  Window::Close = [this] { Close(); };
  Window::Lay_Out = [this](const Orientation_Request& request) {
    Lay_Out(request);
    return true;
  };

  // Below the header bar only: the menu button stays usable and closes the menu again.
  Header* owner = &header;
  Dim = f.Show_Modal_Background({.Function = [owner] { owner->Main_Menu_Window_Close(); },
                                 .Full_Screen = false,
                                 .Display_Group = a.Header_Group,
                                 .Name = "Main_Menu_Background"});

  Group = s.new_group(header.Get_Header_Group());
  Bind(Group);
  Group->name = "Main_Menu";
  Panel = s.new_group(*Group);
  Panel->name = "Main_Menu_Panel";
  Panel->x = -s.viewport().visible_width;

  Panel_Background = s.new_rect(*Panel, 0, 0, Panel_Width, 0);
  Panel_Background->set_anchor(0, 0);
  Panel_Background->name = "Main_Menu_Panel_Background";
  Panel_Background->on_touch = [](const stage::Touch_Event&) { return true; };

  Column = s.new_group(*Panel);
  Column->name = "Main_Menu_Entries";
  for (size_t i = 0; i < std::size(Entry_Definitions); ++i) {
    const auto& d = Entry_Definitions[i];
    Column_Button b = Make_Column_Button(a, *Column, d.Name);
    b.Icon = s.new_image(*b.Object, f.Application_Sheet, d.Icon_Frame, Icon_Size, Icon_Size);
    // The menu's own pieces hold it.
    b.Face->on_touch = f.Animate_On_Release(
        b.Face,
        [m = Self<Main_Menu_State>(), i]() -> std::optional<Animate_Button_Request> { return m->Entry_Press(i); });
    Entries.push_back(std::move(b));
  }

  Information =
      s.new_text(*Panel, "", 0, 0, Bold_Font(a), Information_Size, Information_Width, stage::Text_Align::center);
  Information->name = "Main_Menu_Information";

  Refresh_Text();
  Refresh_Colors();
  Lay_Out({f.Current_Orientation});

  Slide =
      Animate_In(Panel, {.x = 0.f, .time = Panel_Slide_Time, .easing = stage::Easing::out_back, .on_complete = [this] {
                           if (auto* p = Panel.get()) p->x = 0;
                         }});
}

void Main_Menu_State::Lay_Out(const Orientation_Request& request) {
  if (!Group) return;
  App& a = app();
  const auto& vp = a.Stage.viewport();
  Orientation = request.Orientation;
  const float left = vp.origin_x, top = vp.origin_y, h = vp.visible_height;
  const float below_header = static_cast<float>(header.Bottom_Of_Header);

  if (Dim) Dim->Change_Orientation();
  if (auto* bg = Panel_Background.get()) {
    // The background is 320 wide and starts 200 left of the screen, so 120 of it shows.
    bg->set_position(left - (Panel_Width - Panel_Shown), below_header);
    bg->set_size(Panel_Width, top + h - below_header);
  }
  for (size_t i = 0; i < Entries.size(); ++i)
    Place_Column_Button(a, Entries[i], Column_Top(header, Orientation, static_cast<int>(i)), Button_Height(Orientation),
                        false);
  if (auto* info = Information.get()) info->set_position(left + Panel_Shown / 2, top + h - Information_Lift);
  // During a slide the transition owns x; setting it here would make the panel jump.
  if (!header.Main_Menu_Transition)
    if (auto* p = Panel.get()) p->x = 0;
}

std::optional<Animate_Button_Request> Main_Menu_State::Entry_Press(size_t index) {
  if (index >= Entries.size() || !Open_And_Settled()) return std::nullopt;
  return Animate_Button_Request{
      .Button = Entries[index].Object,
      .Complete_Function =
          [m = Self<Main_Menu_State>()](const Button_Animation_Result& result) { m->Entry_Action(result.Name); },
      .Name = Entries[index].Name,
      .Animation = "Right"};
}

void Main_Menu_State::Entry_Action(const std::string& name) {
  if (!Open_And_Settled()) return;
  App& a = app();
  if (name == "Rate_Us") {
    // Rated only in the device's own store; with none for this edition the user is told so.
    if (!a.Services.show_store_rating(
            {.apple_id = a.Global_Table.iOS_Store_Key, .supported_stores = a.Properties->Application_Store}))
      a.Functions->Create_User_Alert({.Title = Language(a, "Main_Menu", "Rate_Us_Button_Text"),
                                      .Text = Language(a, "Main_Menu", "Rate_Us_No_Store_Text")});
    return;
  }
  Header& h = header;
  if (h.Main_Menu_Secondary_Window_Transition) return;
  if (h.Main_Menu_Secondary_Window_Active) {
    const bool same = View_Showing == name;
    View_Showing = name;
    if (same) {
      h.app.Windows.Request_Close(window_name::Secondary_Window);
      return;
    }
    h.app.Windows.Request_Close(window_name::Secondary_Window, [m = Self<Main_Menu_State>(), name] {
      // The menu may have begun to close meanwhile; then no new view opens.
      if (m->Open_And_Settled()) m->header.Show_Main_Menu_Secondary_Window({.Menu = name});
    });
    return;
  }
  View_Showing = name;
  h.Show_Main_Menu_Secondary_Window({.Menu = name});
}

void Main_Menu_State::Close() {
  if (!Group || Leaving()) return;
  auto& s = app().Stage;
  Closing();
  s.cancel_transition(Slide);
  Window::Lay_Out = nullptr;
  Window::Close = nullptr;

  auto self = Self<Main_Menu_State>();
  auto& window = header.secondary_window_;
  if (window && !window->Gone()) {
    if (header.Main_Menu_Secondary_Window_Active) {
      // Open (or already sliding out): the panel follows once it has gone.
      window->After_Closing([self] { self->Slide_Out(); });
      window->Close();
      return;
    }
    // Still sliding in, so not counted as open: the panel goes at once and the window
    // slides back out beside it.
    window->Close();
  }
  Slide_Out();
}

void Main_Menu_State::Slide_Out() {
  auto& s = app().Stage;
  if (Dim) Dim->Destroy();
  auto finish = [this] {
    Header& h = header;
    // A window still on its way out goes with the panel.
    if (h.secondary_window_ && !h.secondary_window_->Gone()) h.secondary_window_->Discard();
    if (auto* g = Group.get()) g->remove_self();
    Group.reset();
    Entries.clear();
    Dim.reset();
  };
  Slide = Animate_Out(Panel, {.x = -s.viewport().visible_width,
                              .time = Panel_Slide_Time,
                              .easing = stage::Easing::in_back,
                              .on_complete = finish});
}

void Main_Menu_State::Refresh_Text() {
  for (size_t i = 0; i < Entries.size() && i < std::size(Entry_Definitions); ++i)
    if (auto* label = Entries[i].Label.get())
      label->set_text(Text(header.app.Data->Language_Text, "Main_Menu", Entry_Definitions[i].Text_Key));
  if (auto* info = Information.get()) info->set_text(Information_Text(header));
}

void Main_Menu_State::Refresh_Colors() {
  const App& a = app();
  if (auto* info = Information.get()) info->color = Theme_Color(a, "Main_Menu_Copyright_Text_Color");
  if (auto* bg = Panel_Background.get()) bg->fill = Theme_Color(a, "Main_Menu_Background_Color");
  for (auto& b : Entries) {
    if (auto* face = b.Face.get()) {
      face->fill = Theme_Color(a, "Main_Menu_Button_Background_Color");
      face->stroke = Theme_Color(a, "Main_Menu_Button_Stroke_Color");
    }
    if (auto* label = b.Label.get()) label->color = Theme_Color(a, "Main_Menu_Text_Color");
  }
}

void Header::Refresh_Menu_Text() {
  if (main_menu_) main_menu_->Refresh_Text();
  if (secondary_window_ && !secondary_window_->Gone()) secondary_window_->Refresh_Text();
}

void Header::Refresh_Menu_Colors() {
  if (background_) background_->fill = Theme_Color(app, "Application_Background");
  if (bar_) bar_->fill = Theme_Color(app, "Header_Background_Color");
  if (main_menu_) main_menu_->Refresh_Colors();
  if (secondary_window_ && !secondary_window_->Gone()) secondary_window_->Refresh_Colors();
}

}  // namespace velmora
