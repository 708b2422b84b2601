// The main menu's secondary window: slides in from the right beside the panel with the
// settings list, the contact choices or the suite's other applications.

#include <algorithm>
#include <utility>

#include "velmora/app/app.h"
#include "velmora/app/header/main_menu.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"
#include "velmora/core/user_settings.h"

namespace velmora {

using namespace main_menu;

namespace {

constexpr float Settings_Font_Size = 20, Smallest_Settings_Font = 15;
constexpr int Settings_Icon_Frame = 4, Value_Button_Frame = 5, Applications_Picture_Frame = 37;
constexpr float Settings_Icon_Size = 120, Settings_Icon_Size_Landscape = 200, Settings_Icon_Alpha_Landscape = 0.25f;
constexpr float Value_Button_Width = 160, Value_Button_Height = 40, Value_Text_Width = 150;
constexpr float Value_Button_Padding = 8;  // above and below a value in larger type
constexpr float Label_Margin = 10;         // at each side of a label
// Portrait: the icon at the top, as large as the six labels and buttons below it leave
// room for (none on a screen as short as 4:3), and each label just above its button,
// clear of the icon and of the button above it however tall the screen is.
constexpr float Settings_Icon_Smallest = 60;
constexpr float Icon_Margin = 8;      // above and below the icon
constexpr float Bottom_Margin = 6;    // below the last button
constexpr float Label_Gap = 2;        // from a label's box to its button
constexpr float Least_Row_Gap = 4;    // between one button and the next label
// Measured from the label's centre to the button's centre. With a button 40 high, its upper edge
// lies 15 below the label's centre.
constexpr float Value_Below_Label_Landscape = 35;
// Half a button is 80, so columns 90 off the centre line leave 20 between the two inner button
// edges.
constexpr float Column_Offset_Landscape = 90;  // of each column's centre from the centre line
constexpr float Contact_Size = 120, Contact_Offset_Landscape = 70, Contact_Top_Margin = 40;
constexpr float Dimmed_Alpha = 0.45f;
constexpr float Picture_Size = 180, Picture_Size_Landscape = 240, Picture_Alpha = 0.25f;
constexpr float Row_Height = 50, Row_Icon_Size = 40, Row_Icon_Centre = 30, Row_Text_Left = 60, Row_Text_Size = 11;
constexpr float Scroll_Bar_Width = 5;

struct Setting_Definition {
  const char* Name;
  const char* Label_Key;
  int Column, Row;  // in landscape
};
// In the portrait column's order; landscape puts Language, Theme, Code Release left and
// Measurement, Temperature, Text Size right.
constexpr Setting_Definition Setting_Definitions[] = {
    {"Language", "Language_Settings_Text", 0, 0},
    {"Code Release", "Code_Settings_Text", 0, 2},
    {"Measurement", "Measurement_Settings_Text", 1, 0},
    {"Temperature", "Temperature_Settings_Text", 1, 1},
    {"Theme", "Theme_Settings_Text", 0, 1},
    {"Text Size", "Text_Size_Settings_Text", 1, 2},
};

// Name is what Restore_Touched compares against. The position in the array matters as well,
// because Refresh_Text gives Restore_Buttons[i] the text of entry i.
struct Restore_Definition {
  const char* Name;
  const char* Text_Key;
};
constexpr Restore_Definition Restore_Definitions[] = {
    {"Restore_Settings", "Restore_Settings_Text"},
    {"Restore_First_Help", "Reset_Tutorials_Text"},
};

// Link is a pointer to a member of Properties, so the table holds no address itself: Build_Contact
// and Contact_Touched read the current one through it.
struct Contact_Definition {
  const char* Name;
  int Frame;
  std::string Properties::*Link;
  int Column, Row;  // in landscape
};
const Contact_Definition Contact_Definitions[] = {
    {"Email", 6, &Properties::Contact_Email_To, 0, 0},
    {"Website", 7, &Properties::Contact_Website_Link, 0, 1},
    {"Facebook", 9, &Properties::Contact_Facebook_Link, 1, 0},
    {"Twitter", 8, &Properties::Contact_Twitter_Link, 1, 1},
};

// Entries that are not strings are left out, and later ones move up: ["A", 3, "B"] gives {"A",
// "B"}. Anything but an array gives an empty list.
std::vector<std::string> Texts_Of(const nlohmann::json& list) {
  std::vector<std::string> texts;
  if (list.is_array())
    for (const auto& item : list)
      if (item.is_string()) texts.push_back(item.get<std::string>());
  return texts;
}

// A field of a list entry as text: store identifiers may be written as numbers.
std::string Field_Text(const nlohmann::json& entry, const char* key) {
  // A missing key, an entry that is not an object, or a value that is neither string nor integer
  // ends as empty text, so callers need no checks of their own. The integer 1234 becomes "1234".
  if (!entry.is_object() || !entry.contains(key)) return "";
  const auto& v = entry[key];
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer()) return std::to_string(v.get<long long>());
  return "";
}

std::string Language_Name(const Header& header, int number) {
  for (const auto& entry : header.app.Data->Languages.Entries())
    if (entry.Number == number) return entry.Name;
  // No registered language of that number: the table in use is the first one's.
  const auto& name = Text_Node(header.app.Data->Language_Text, {"Name"});
  return name.is_string() ? name.get<std::string>() : "";
}

// A stored value of a listed setting as the language's list of `list` names it (the
// lists run in the order of the stored values); the value itself when it has no caption.
std::string Listed_Caption(const Header& header, std::string_view key, const char* list, const std::string& value) {
  const auto& values = User_Settings::Choices(key);
  const auto captions = Texts_Of(Text_Node(header.app.Data->Language_Text, {"Settings", "Lists", list}));
  const auto at = std::find(values.begin(), values.end(), value);
  const auto index = static_cast<size_t>(at - values.begin());
  return at != values.end() && index < captions.size() ? captions[index] : value;
}

std::string Theme_Caption(const Header& header, const std::string& theme) {
  return Listed_Caption(header, "Theme", "Settings_Theme_List", theme);
}

}  // namespace

std::string Text_Size_Caption(const Header& header, const std::string& size) {
  return Listed_Caption(header, "Text_Size", "Settings_Text_Size_List", size);
}

namespace {

std::vector<std::string> Settings_List(const Header& header, const std::string& setting) {
  if (setting == "Language") {
    std::vector<std::string> names;
    for (const auto& entry : header.app.Data->Languages.Entries()) names.push_back(entry.Name);
    return names;
  }
  // The lists of stored values are kept with the settings, which check what they read against them.
  if (setting == "Code Release") return User_Settings::Choices("Code_Release");
  if (setting == "Measurement") return User_Settings::Choices("Measurement");
  if (setting == "Temperature") return User_Settings::Choices("Temperature");
  if (setting == "Theme") return Texts_Of(Text_Node(header.app.Data->Language_Text, {"Settings", "Lists", "Settings_Theme_List"}));
  if (setting == "Text Size") {
    auto captions = Texts_Of(Text_Node(header.app.Data->Language_Text, {"Settings", "Lists", "Settings_Text_Size_List"}));
    return captions.size() == User_Settings::Choices("Text_Size").size() ? captions : User_Settings::Choices("Text_Size");
  }
  return {};
}

}  // namespace

// The touch listener of `holder`, one of the window's buttons or the face of one, which
// holds the window as its pieces do: a press
// released inside while the window rests pulses (or nudges right) `button`, and `action`
// runs with the window when the animation ends (also if a turn built the button anew
// meanwhile, when the press `opens` a window).
std::function<bool(const stage::Touch_Event&)> Animated_Touch(
    Secondary_Window_State& window, stage::Ref<stage::Object> holder, stage::Ref<stage::Object> button,
    std::string name, std::function<void(Secondary_Window_State&)> action, std::string animation = "Out",
    stage::Ref<stage::Object> second = {}, std::function<std::shared_ptr<Window>()> opens = {}) {
  auto w = window.Self<Secondary_Window_State>();
  return window.app().Functions->Animate_On_Release(
      holder, [w, button, name, action, animation, second, opens]() -> std::optional<Animate_Button_Request> {
        if (!w->At_Rest()) return std::nullopt;
        return Animate_Button_Request{.Button = button,
                                      .Complete_Function = [w, action](const Button_Animation_Result&) { action(*w); },
                                      .Name = name,
                                      .Animation = animation,
                                      .Second_Object = second,
                                      .Opens = opens ? opens() : nullptr};
      });
}


void Header::Show_Main_Menu_Secondary_Window(const Secondary_Window_Request& request) {
  // A request made while a window is open or moving is dropped, not queued.
  if (Main_Menu_Secondary_Window_Active || Main_Menu_Secondary_Window_Transition) return;
  // Lay_Out treats whatever is neither "Settings" nor "Contact_Us" as the applications list, so an
  // unknown name has to be turned away here.
  if (request.Menu != "Settings" && request.Menu != "Contact_Us" && request.Menu != "More_Applications") return;
  // It lives beside the panel, so only while the menu is there to stay.
  if (!main_menu_ || !main_menu_->Open_And_Settled()) return;
  // Clears away the previous state without animation. If that window had already finished, Discard
  // returns at once.
  if (secondary_window_) secondary_window_->Discard();
  // Creation and opening are separate steps because Open calls weak_from_this, which works only
  // once a shared_ptr owns the object.
  secondary_window_ = std::make_shared<Secondary_Window_State>(*this, request.Menu);
  secondary_window_->Open();
}

void Secondary_Window_State::Open() {
  App& a = app();
  auto& s = a.Stage;
  Header& h = header;
  Main_Menu_State& menu = *h.main_menu_;
  Opening();

  // Its own operations: they hold it, and go when its closing begins.
  Window::Close = [this] { Close(); };
  Window::Lay_Out = [this](const Orientation_Request& request) {
    Lay_Out(request);
    return true;
  };

  Group = s.new_group(*menu.Group);
  // Bound to the menu's layer it stands in, not to its own group, which it takes away
  // itself before its restore buttons have slid out after it.
  Bind(menu.Group);
  Group->name = "Main_Menu_Secondary_Window";
  Group->x = s.viewport().visible_width;
  Background = s.new_rect(*Group, 0, 0, 0, 0);
  Background->set_anchor(0, 0);
  Background->name = "Main_Menu_Secondary_Window_Background";
  Background->on_touch = [](const stage::Touch_Event&) { return true; };

  if (View == "Settings") {
    const auto& record = h.app.Data->Settings;
    h.Settings_Values_Shown = {
        {"Language", Language_Name(h, record.Language)},
        {"Code Release", record.Code_Release},
        {"Measurement", record.Measurement},
        {"Temperature", record.Temperature},
        {"Theme", Theme_Caption(h, record.Theme)},
        {"Text Size", Text_Size_Caption(h, User_Settings::Text_Size(record))},
    };
    Restore_Group = s.new_group(*menu.Panel);
    Restore_Group->name = "Main_Menu_Restore_Buttons";
    Restore_Group->x = -Restore_Hidden;
    for (const auto& d : Restore_Definitions) {
      Column_Button b = Make_Column_Button(a, *Restore_Group, d.Name);
      const std::string name = d.Name;
      stage::Ref<stage::Object> object = b.Object;
      b.Face->on_touch = Animated_Touch(
          *this, b.Face, object, name, [name](Secondary_Window_State& w) { w.Restore_Touched(name); }, "Right");
      Restore_Buttons.push_back(std::move(b));
    }
  } else if (View == "More_Applications") {
    const auto& list = Text_Node(h.app.Data->Language_Text, {"More_Applications_List"});
    if (list.is_array()) Applications = list;
  }

  Lay_Out({a.Functions->Current_Orientation});

  // The animation holds the window while it runs.
  Slide = Animate_In(Group, {.x = 0.f,
                             .time = Window_Slide_Time,
                             .easing = stage::Easing::out_back,
                             .on_complete = [this] {
                               if (auto* g = Group.get()) g->x = 0;
                               if (!Restore_Group) return;
                               Restore_Slide = app().Stage.transition_to(
                                   Restore_Group, {.x = 0.f,
                                                   .time = Restore_Slide_Time,
                                                   .easing = stage::Easing::out_back,
                                                   .on_complete = [self = Self<Secondary_Window_State>()] {
                                                     if (!self->Leaving() && self->Restore_Group) self->Restore_Group->x = 0;
                                                   }});
                             }});
}

// Runs on opening and again on a change of orientation. The pieces are thrown away and built anew
// for the given orientation, while the background and the restore buttons are kept and just placed
// again.
void Secondary_Window_State::Lay_Out(const Orientation_Request& request) {
  if (!Group) return;
  App& a = app();
  auto& s = a.Stage;
  const auto& vp = s.viewport();
  Orientation = request.Orientation;
  const float left = vp.origin_x + Panel_Shown;
  const float top = static_cast<float>(header.Bottom_Of_Header);
  const float width = vp.visible_width - Panel_Shown;
  // The distance from the header's lower edge to the bottom of the screen. With origin_y -20, a
  // visible height of 520 and the header ending at 50, it is -20 + 520 - 50 = 450.
  const float height = vp.origin_y + vp.visible_height - top;

  if (auto* bg = Background.get()) {
    // Reaches past the right edge, so that the slide's overshoot opens no gap.
    bg->set_position(left, top);
    bg->set_size(width + Restore_Hidden, height);
    bg->fill = Theme_Color(a, "Main_Menu_Second_Background_Color");
  }
  // During a slide the transition owns x, and setting it here would make the window jump.
  if (!header.Main_Menu_Secondary_Window_Transition) Group->x = 0;

  // The scroll bar refers to the table and is drawn inside Pieces, so it goes first. Settings is
  // emptied as well, because its labels, buttons and values belong to the group being removed.
  if (Bar) Bar->Destroy();
  Bar.reset();
  if (auto* old = Pieces.get()) old->remove_self();
  Settings.clear();
  Pieces = s.new_group(*Group);
  Pieces->name = "Main_Menu_" + View;
  if (View == "Settings") Build_Settings(*Pieces, left, top, width, height);
  else if (View == "Contact_Us") Build_Contact(*Pieces, left, top, width, height);
  else Build_Applications(*Pieces, left, top, width, height);
  Lay_Out_Restore_Buttons();
}

void Secondary_Window_State::Build_Settings(stage::Group& pieces, float left, float top, float width, float height) {
  App& a = app();
  auto& s = a.Stage;
  const auto& vp = s.viewport();
  const bool landscape = Landscape(Orientation);
  const float centre = left + width / 2;

  // The type grows with the user's text size as far as the rows still fit the screen.
  const float count = static_cast<float>(std::size(Setting_Definitions));
  const float bottom = vp.origin_y + vp.visible_height - Bottom_Margin;
  float font_size = Body_Size(a, Settings_Font_Size);
  float label_height = 0, button_height = 0, block = 0;
  const auto measure = [&] {
    label_height = s.fonts().line_height(Bold_Font(a), font_size);
    button_height = std::max(Value_Button_Height, s.fonts().line_height(Bold_Font(a), font_size) + Value_Button_Padding);
    block = label_height + Label_Gap + button_height;
  };
  measure();
  const auto fits = [&] {
    if (landscape) return block + Least_Row_Gap <= height / 3;
    return count * block + (count - 1) * Least_Row_Gap <= bottom - top - 2 * Icon_Margin;
  };
  // A short screen (4:3) takes the six rows in smaller type.
  while (font_size > Smallest_Settings_Font && !fits()) {
    font_size = std::max(Smallest_Settings_Font, font_size - 1);
    measure();
  }

  // Portrait: the icon in the room above the rows, left out when there is too little.
  const float room = bottom - top - 2 * Icon_Margin - count * block - (count - 1) * Least_Row_Gap;
  const bool show_icon = landscape || room >= Settings_Icon_Smallest;
  const float portrait_icon = show_icon ? std::min(room, Settings_Icon_Size) : 0;
  const float icon_size = landscape ? Settings_Icon_Size_Landscape : portrait_icon;
  const float icon_y = landscape ? top + height / 2 : top + Icon_Margin + icon_size / 2;
  Settings_Icon = s.new_image(pieces, a.Functions->Application_Sheet, Settings_Icon_Frame, icon_size, icon_size);
  Settings_Icon->name = "Main_Menu_Settings_Icon";
  Settings_Icon->set_position(centre, icon_y);
  Settings_Icon->visible = icon_size > 0;
  if (landscape) Settings_Icon->alpha = Settings_Icon_Alpha_Landscape;

  // Portrait: one column, the blocks of label and button at equal steps below the icon.
  const float rows_top = icon_size > 0 ? icon_y + icon_size / 2 + Icon_Margin : top + Icon_Margin;
  const float step = (bottom - rows_top) / count;
  // Landscape: three rows, each block of label and button centred in its third.
  const float row_step = height / 3;
  const float below_label =
      std::max(Value_Below_Label_Landscape, label_height / 2 + Label_Gap + button_height / 2);
  const float block_half = (below_label + button_height / 2 - font_size / 2) / 2;
  Settings_Text_Size = font_size;
  const float label_width = (landscape ? 2 * Column_Offset_Landscape : width) - 2 * Label_Margin;

  for (size_t i = 0; i < std::size(Setting_Definitions); ++i) {
    const auto& d = Setting_Definitions[i];
    const float block_top = rows_top + static_cast<float>(i) * step + (step - block) / 2;
    float x = centre, label_y = block_top + label_height / 2;
    float value_y = block_top + label_height + Label_Gap + button_height / 2;
    if (landscape) {
      x = centre + (d.Column == 0 ? -Column_Offset_Landscape : Column_Offset_Landscape);
      label_y = top + row_step * (static_cast<float>(d.Row) + 0.5f) - block_half;
      value_y = label_y + below_label;
    }
    const std::string label_text = Text(header.app.Data->Language_Text, "Settings", d.Label_Key);
    Setting setting{.Name = d.Name, .Label_Key = d.Label_Key};
    const float label_size = std::min(
        font_size, Fitted_Size(a, Bold_Font(a), Settings_Font_Size, label_text, label_width));
    setting.Label = s.new_text(pieces, label_text, x, label_y, Bold_Font(a), label_size, 0, stage::Text_Align::center);
    setting.Label->name = std::string("Main_Menu_Setting_Label_") + d.Name;
    setting.Label->color = Theme_Color(a, "Main_Menu_Text_Color");
    setting.Button = s.new_image(pieces, a.Functions->Application_Sheet, Value_Button_Frame, Value_Button_Width,
                                 button_height);
    setting.Button->name = std::string("Main_Menu_Setting_Button_") + d.Name;
    setting.Button->set_position(x, value_y);
    setting.Value = s.new_text(pieces, "", x, value_y, Bold_Font(a), Settings_Font_Size, 0, stage::Text_Align::center);
    setting.Value->name = std::string("Main_Menu_Setting_Value_") + d.Name;
    setting.Value->color = Theme_Color(a, "Settings_Text_Color");
    stage::Ref<stage::Object> button = setting.Button, value = setting.Value;
    setting.Button->on_touch = Animated_Touch(
        *this, button, button, Setting_Definitions[i].Name, [i](Secondary_Window_State& w) { w.Value_Touched(i); },
        "Out", value, [&h = header] { return h.Settings_Selection_To_Ask(); });
    Settings.push_back(std::move(setting));
  }
  Show_Values();
}

// Portrait stacks the four icons in equal slots counted from the top of the screen, not from the
// header's edge. At a visible height of 600 a slot is (600 - 40) / 4 = 140, so the centres lie
// 110, 250, 390 and 530 below the top. Landscape sets them two by two, 70 from the centre in both
// directions, which leaves 20 between icons 120 wide.
void Secondary_Window_State::Build_Contact(stage::Group& pieces, float left, float top, float width, float height) {
  App& a = app();
  auto& s = a.Stage;
  const auto& vp = s.viewport();
  const bool landscape = Landscape(Orientation);
  const float centre_x = left + width / 2, centre_y = top + height / 2;
  const float spacing = (vp.visible_height - Contact_Top_Margin) / 4;

  for (size_t i = 0; i < std::size(Contact_Definitions); ++i) {
    const auto& d = Contact_Definitions[i];
    auto icon = s.new_image(pieces, a.Functions->Application_Sheet, d.Frame, Contact_Size, Contact_Size);
    icon->name = std::string("Main_Menu_Contact_") + d.Name;
    if (landscape)
      icon->set_position(centre_x + (d.Column == 0 ? -1.f : 1.f) * Contact_Offset_Landscape,
                         centre_y + (d.Row == 0 ? -1.f : 1.f) * Contact_Offset_Landscape);
    else
      icon->set_position(centre_x, vp.origin_y + Contact_Top_Margin + spacing * (static_cast<float>(i) + 0.5f));
    // Without an address the choice is shown dimmed and does not react.
    if ((*a.Properties).*(d.Link) == "") {
      icon->alpha = Dimmed_Alpha;
      continue;
    }
    stage::Ref<stage::Object> object = icon;
    const std::string name = d.Name;
    icon->on_touch =
        Animated_Touch(*this, object, object, name, [name](Secondary_Window_State& w) { w.Contact_Touched(name); });
  }
}

void Secondary_Window_State::Build_Applications(stage::Group& pieces, float left, float top, float width,
                                                float height) {
  App& a = app();
  auto& s = a.Stage;
  auto& f = *a.Functions;
  const float size = Landscape(Orientation) ? Picture_Size_Landscape : Picture_Size;
  auto picture = s.new_image(pieces, f.Application_Sheet, Applications_Picture_Frame, size, size);
  picture->name = "Main_Menu_Applications_Picture";
  picture->set_position(left + width / 2, top + height / 2);
  picture->alpha = Picture_Alpha;

  // The table is one of the window's pieces: what it runs holds the window.
  auto w = Self<Secondary_Window_State>();
  Table = stage::Table_View::create(
      pieces, {.view = {.left = left,
                        .top = top,
                        .width = width,
                        .height = height,
                        .hide_indicator = true,
                        .drag_threshold = slop::Row_Scroll_Start,
                        .name = "Main_Menu_Applications_List",
                        .listener =
                            [w](const stage::Scroll_Event& e) {
                              if (w->Bar) w->Bar->Move_Scroll_Bar(e);
                            }},
               .row_height = Row_Height,
               .row_color = Theme_Color(a, "More_Applications_List_Row"),
               .over_color = Theme_Color(a, "More_Applications_List_Row_Hover"),
               .line_color = Theme_Color(a, "More_Applications_List_Row_Line"),
               .on_row_render =
                   [w](stage::Row& row) { w->Render_Application(row); },
               .on_row_touch =
                   [w](const stage::Row_Touch& touch) { w->Application_Touched(touch); }});
  Table->set_position(left, top);
  for (size_t i = 0; i < Applications.size(); ++i) Table->insert_row();
  // After the rows: the bar counts them when it is made.
  Bar = f.Create_Scroll_Bar({.Scroll_View_Reference = Table,
                             .X = left,
                             .Y = top,
                             .Width = Scroll_Bar_Width,
                             .Height = height,
                             .Tableview_Scroll = true,
                             .Tableview_Row_Height = Row_Height,
                             .Display_Group = Pieces});
  Bar->Reload();
}

void Secondary_Window_State::Render_Application(stage::Row& row) {
  // A row refers to its view weakly and may be rendered after the view has gone. The index is
  // checked too, because it is used directly on Applications.
  auto view = row.view.lock();
  if (!view || row.index >= Applications.size()) return;
  App& a = app();
  auto& s = a.Stage;
  const auto& entry = Applications[row.index];
  // The test for the key is needed: reading a missing key from a const json object is undefined.
  // The conditional yields a json value of its own, which the reference keeps alive to the end of
  // the function.
  const auto& icon_field = entry.is_object() && entry.contains("Icon") ? entry["Icon"] : nlohmann::json();
  // The icon is given as a frame number in the sheet. An entry without an integer there shows its
  // name alone, at the same indent.
  if (icon_field.is_number_integer()) {
    auto icon = s.new_image(*view, a.Functions->Application_Sheet, icon_field.get<int>(), Row_Icon_Size, Row_Icon_Size);
    icon->set_position(Row_Icon_Centre, row.height / 2);
  }
  // The name gets the row less 60 on the left and 10 on the right, so 250 in a row of 320. The
  // floor of 1 keeps a very narrow row from giving a zero or negative width; zero is what the
  // unbounded texts above pass.
  auto name = s.new_text(*view, Field_Text(entry, "Name"), Row_Text_Left, row.height / 2, Bold_Font(a), Row_Text_Size,
                         std::max(1.f, row.width - Row_Text_Left - 10), stage::Text_Align::left);
  name->set_anchor(0, 0.5f);
  name->color = Theme_Color(a, "More_Applications_List_Row_Text");
}

void Secondary_Window_State::Application_Touched(const stage::Row_Touch& touch) {
  // Row_Chosen comes first, to tell a real choice of the row from other touches on it, such as the
  // start of a scroll.
  if (!slop::Row_Chosen(touch) || !At_Rest() || touch.index >= Applications.size()) return;
  const auto& entry = Applications[touch.index];
  App& a = app();
  // Identifiers go through Field_Text, so one written as a number works like one written as text,
  // and a missing one is passed on as empty.
  a.Services.show_store_page({.apple_id = Field_Text(entry, "Apple"),
                              .android_id = Field_Text(entry, "Android"),
                              .supported_stores = a.Properties->Application_Store});
}

void Secondary_Window_State::Lay_Out_Restore_Buttons() {
  if (!Restore_Group) return;
  Refresh_Text();  // first: the placing fits each label's type to its button
  for (size_t i = 0; i < Restore_Buttons.size(); ++i)
    Place_Column_Button(app(), Restore_Buttons[i], Column_Top(header, Orientation, 4 + static_cast<int>(i)),
                        Button_Height(Orientation), true);
  Refresh_Colors();
  if (!header.Main_Menu_Secondary_Window_Transition) {
    app().Stage.cancel_transition(Restore_Slide);
    Restore_Group->x = 0;
  }
}

void Header::Refresh_Settings_Values() {
  // Only a settings list still on screen, not one on its way out.
  if (secondary_window_ && secondary_window_->View == "Settings" && !secondary_window_->Leaving())
    secondary_window_->Show_Values();
}

void Secondary_Window_State::Show_Values() {
  App& a = app();
  for (auto& setting : Settings)
    if (auto* value = setting.Value.get()) {
      const auto shown = header.Settings_Values_Shown.find(setting.Name);
      const std::string text = shown == header.Settings_Values_Shown.end() ? std::string() : shown->second;
      // As large as the labels, as far as the value fits its button.
      const float size =
          std::min(Settings_Text_Size, Fitted_Size(a, Bold_Font(a), Settings_Font_Size, text, Value_Text_Width));
      value->set_font(Bold_Font(a), size);
      value->set_text(a.Functions->Truncate_String(
          {.Text = text, .Width = Value_Text_Width, .Font_Name = Bold_Font(a), .Font_Size = size}));
    }
}

void Secondary_Window_State::Value_Touched(size_t index) {
  // Runs after the button's animation, by which time the window may have begun to close or its
  // list may have been rebuilt, hence both checks.
  if (!At_Rest() || index >= Settings.size()) return;
  const Setting& setting = Settings[index];
  // The caption is taken from the label on screen, so the selection window is headed by the same
  // words the user touched.
  const std::string caption = setting.Label ? setting.Label->text() : std::string();
  header.Show_Settings_Selection_Window(
      {.List = Settings_List(header, setting.Name), .Name = setting.Name, .Parameters = {.Caption = caption}});
}

void Secondary_Window_State::Contact_Touched(const std::string& name) {
  if (!At_Rest()) return;
  App& a = app();
  const Properties& p = *a.Properties;
  if (name == "Email") {
    if (p.Contact_Email_To.empty()) return;
    const int number = a.Global_Table.Application_Number;
    const auto& subject = Text_Node(header.app.Data->Language_Text, {"Email_Subjects", number});
    const auto& body = Text_Node(header.app.Data->Language_Text, {"Email_Bodies", number});
    a.Services.show_mail({.to = p.Contact_Email_To,
                          .subject = subject.is_string() ? subject.get<std::string>() : "",
                          .body = body.is_string() ? body.get<std::string>() : "",
                          .is_html = true});
    return;
  }
  for (const auto& d : Contact_Definitions)
    if (name == d.Name && !(p.*(d.Link)).empty()) a.Services.open_url(p.*(d.Link));
}

void Secondary_Window_State::Restore_Touched(const std::string& name) {
  if (!At_Rest()) return;
  if (name == "Restore_Settings") Ask_Restore_Settings();
  else if (name == "Restore_First_Help") Ask_Reset_Tutorials();
}

void Secondary_Window_State::Ask_Restore_Settings() {
  // The restore functions are static and take the header, so that the answer can be carried out
  // without the window.
  Ask("Restore_Settings_Alert_Header_Text", "Restore_Settings_Alert_Message_Text", Restore_Settings);
}

void Secondary_Window_State::Ask_Reset_Tutorials() {
  Ask("Reset_Tutorials_Alert_Header_Text", "Reset_Tutorials_Alert_Message_Text", Reset_Tutorials);
}

// The question before a restore: Yes runs it, Cancel does nothing.
void Secondary_Window_State::Ask(const char* title_key, const char* message_key, bool (*restore)(Header&)) {
  const auto& t = header.app.Data->Language_Text;
  Header* h = &header;
  auto failed = std::make_shared<bool>(false);
  app().Functions->Create_User_Alert(
      {.Title = Text(t, "Settings", title_key),
       .Text = Text(t, "Settings", message_key),
       .On_Complete = [h, failed] { Tell_If_Not_Stored(*h, *failed); },
       .Buttons = {{.Caption = Text(t, "Common_Text", "Yes_Text"),
                    .Function = [h, failed, restore] { *failed = !restore(*h); },
                    .Closes = true},
                   {.Caption = Text(t, "Common_Text", "Cancel_Text"), .Function = {}, .Closes = true}}});
}

// Once the question has gone (one alert at a time): a change that the device refused to
// store is in force for this run only, and the user must know.
void Secondary_Window_State::Tell_If_Not_Stored(Header& h, bool failed) {
  if (!failed) return;
  App& a = h.app;
  a.Functions->Create_User_Alert({.Title = Language(a, "Common_Text", "Alert_Please_Try_Again_Text"),
                                  .Text = Language(a, "Settings", "Alert_Message_Save_Failed")});
}

bool Secondary_Window_State::Restore_Settings(Header& h) {
  App& a = h.app;
  auto& data = *a.Data;
  const bool stored = data.Write_Settings(User_Settings::Restore_Setting_Fields);
  a.Properties->Colors = a.Properties->Load_Theme();
  h.Refresh_Menu_Colors();
  data.Load_Language_Text();
  h.Refresh_Menu_Text();
  const auto themes = Texts_Of(Text_Node(data.Language_Text, {"Settings", "Lists", "Settings_Theme_List"}));
  h.Settings_Values_Shown = {
      {"Language", Language_Name(h, data.Settings.Language)},
      {"Code Release", data.Settings.Code_Release},
      {"Measurement", data.Settings.Measurement},
      {"Temperature", data.Settings.Temperature},
      {"Theme", themes.empty() ? data.Settings.Theme : themes.front()},
      {"Text Size", Text_Size_Caption(h, User_Settings::Text_Size(data.Settings))},
  };
  h.Refresh_Settings_Values();
  // The text size may be back to standard: what is on screen is laid out again in it.
  a.Functions->Lay_Out_Again();
  // The scene is drawn anew with the restored settings; the menu stays open over it.
  a.Functions->Reload_Current_Scene();
  return stored;
}

bool Secondary_Window_State::Reset_Tutorials(Header& h) {
  return h.app.Data->Write_Settings(User_Settings::Reset_First_Help);
}

void Secondary_Window_State::Close() {
  if (Leaving()) return;
  App& a = app();
  auto& s = a.Stage;
  Header& h = header;
  s.cancel_transition(Slide);
  s.cancel_transition(Restore_Slide);
  Closing();
  // The settings selection stands on the settings list and goes with it.
  h.Settings_Selection_Window_Close();

  // Gone once its restore buttons have slid away after it (Finish), not when the slide ends.
  Window::Close = nullptr;
  Window::Lay_Out = nullptr;
  auto self = Self<Secondary_Window_State>();
  Slide = s.transition_to(
      Group, {.x = s.viewport().visible_width,
              .time = Window_Slide_Time,
              .easing = stage::Easing::in_back,
              .on_complete = [self] {
                self->No_Longer_Active();
                if (self->Bar) self->Bar->Destroy();
                self->Bar.reset();
                if (auto* g = self->Group.get()) g->remove_self();
                if (!self->Restore_Group) return self->Finish();
                self->Restore_Slide = self->app().Stage.transition_to(
                    self->Restore_Group, {.x = -Restore_Hidden,
                                          .time = Restore_Slide_Time,
                                          .easing = stage::Easing::in_back,
                                          .on_complete = [self] {
                                            if (auto* r = self->Restore_Group.get()) r->remove_self();
                                            self->Finish();
                                          }});
              }});
}

void Secondary_Window_State::Finish() {
  // What waited for its going (the panel's own slide out) runs now.
  Closed();
}

void Secondary_Window_State::Discard() {
  if (Gone()) return;
  auto& s = app().Stage;
  Header& h = header;
  // First: what waited for it is dropped, and nothing it starts below can close it again.
  Discarded();
  h.Settings_Selection_Window_Close();
  s.cancel_transition(Slide);
  s.cancel_transition(Restore_Slide);
  if (Bar) Bar->Destroy();
  Bar.reset();
  if (auto* g = Group.get()) g->remove_self();
  if (auto* r = Restore_Group.get()) r->remove_self();
}

void Secondary_Window_State::Refresh_Text() {
  for (auto& setting : Settings)
    if (auto* label = setting.Label.get()) label->set_text(Text(header.app.Data->Language_Text, "Settings", setting.Label_Key));
  for (size_t i = 0; i < Restore_Buttons.size() && i < std::size(Restore_Definitions); ++i)
    if (auto* label = Restore_Buttons[i].Label.get())
      label->set_text(Text(header.app.Data->Language_Text, "Settings", Restore_Definitions[i].Text_Key));
}

// Recolours the existing objects without a new layout. The colour names for the background, labels
// and values are the ones Lay_Out and Build_Settings use, and must stay the same in both places,
// or the colours would change at the next layout.
void Secondary_Window_State::Refresh_Colors() {
  const App& a = app();
  if (auto* bg = Background.get()) bg->fill = Theme_Color(a, "Main_Menu_Second_Background_Color");
  for (auto& setting : Settings) {
    if (auto* label = setting.Label.get()) label->color = Theme_Color(a, "Main_Menu_Text_Color");
    if (auto* value = setting.Value.get()) value->color = Theme_Color(a, "Settings_Text_Color");
  }
  for (auto& b : Restore_Buttons) {
    if (auto* face = b.Face.get()) {
      face->fill = Theme_Color(a, "Main_Menu_Button_Restore_Background_Color");
      face->stroke = Theme_Color(a, "Main_Menu_Button_Stroke_Color");
    }
    if (auto* label = b.Label.get()) label->color = Theme_Color(a, "Main_Menu_Button_Restore_Text_Color");
  }
}

}  // namespace velmora
