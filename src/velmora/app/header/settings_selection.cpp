// The settings selection window: drops from the top of the screen over the open menu
// with the values of one setting, the current one ticked, and Cancel and Save. Save
// stores the ticked value, applies it at once and rebuilds the scene on screen.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/header/main_menu.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/user_settings.h"

namespace velmora {

namespace {

constexpr double Slide_Delay = 200, Slide_Time = 350;  // ms
constexpr float Overshoot = 200;   // the background reaches this far above the screen
constexpr float Band_Height = 150;
constexpr float Title_Size = 22, Title_Margin = 20;
constexpr float Row_Height = 45, Row_Text_Left = 20, Row_Text_Size = 16;
constexpr float Tick_Size = 40, Tick_Right_Inset = 50;
constexpr int Tick_Frame = 10;
constexpr float Button_Width = 100, Button_Lift = 28, Button_Offset = 35;
constexpr float List_Above_Buttons = 30;
constexpr float Separator_Height = 2;
constexpr float Scroll_Bar_Width = 5;

constexpr float Row_Padding = 10;  // above and below an entry in larger type

float Row_Height_For(App& a) {
  return std::max(Row_Height, a.Stage.fonts().line_height(Regular_Font(a), Body_Size(a, Row_Text_Size)) + Row_Padding);
}

}  // namespace

// One showing of the settings selection: it is the window, with its own life, made when
// a setting's button is pressed (asked for during the press's pulse) or when it opens.
struct Settings_Selection_State : Window {
  explicit Settings_Selection_State(Header& h) : Window(h.app, window_name::Settings_Selection), header(h) {}

  Header& header;
  Settings_Selection_Request request;
  std::vector<bool> marks;  // one per entry of the list, in its order

  stage::Ref<stage::Group> group;  // slides; everything of the window lies in it
  stage::Ref<stage::Rect> background, band, separator;
  stage::Ref<stage::Text> title;
  stage::Ref<stage::Table_View> table;
  std::shared_ptr<Modal_Background> dim;
  std::shared_ptr<Common_Button> cancel, save;
  std::shared_ptr<Scroll_Bar> bar;
  stage::Transition_Id opening = 0;
  bool save_failed = false;  // the value is in force but the document kept the old one

  App& app() { return header.app; }

  void Open();
  void Lay_Out(stage::Orientation orientation);
  void Build_List(float left, float top, float width, float height);
  void Render_Row(stage::Row& row);
  void Row_Touch(const stage::Row_Touch& touch);
  void Mark(size_t index);
  void Save();
  bool Apply(const std::string& text, size_t index);
  void Recolor();
  void Close();
};

void Settings_Selection_State::Open() {
  App& a = app();
  stage::Stage& s = a.Stage;
  Header& h = header;
  Opening();
  auto& layer = h.Get_Header_Group();
  const auto layer_ref = stage::Ref<stage::Group>(std::static_pointer_cast<stage::Group>(layer.shared_from_this()));
  // What the background and the buttons (which the window holds) run must not hold it.
  std::weak_ptr<Settings_Selection_State> weak = Self<Settings_Selection_State>();

  dim = a.Functions->Show_Modal_Background({.Function =
                                               [weak] {
                                                 if (auto self = weak.lock()) self->Close();
                                               },
                                           .Full_Screen = true,
                                           .Display_Group = layer_ref,
                                           .Name = "Settings_Selection_Window_Modal"});

  auto g = s.new_group(layer);
  g->name = "Settings_Selection_Window";
  g->y = -s.viewport().visible_height;  // one screen height above its place
  group = g;
  Bind(group);

  background = s.new_rect(*g, 0, 0, 0, 0);
  background->set_anchor(0, 0);
  background->name = "Settings_Selection_Window_Background";
  background->on_touch = [](const stage::Touch_Event&) { return true; };
  band = s.new_rect(*g, 0, 0, 0, 0);
  band->set_anchor(0, 0);
  band->name = "Settings_Selection_Window_Header";
  title = s.new_text(*g, "", 0, 0, Bold_Font(a), Title_Size, 0, stage::Text_Align::center);
  title->name = "Settings_Selection_Window_Title";
  separator = s.new_rect(*g, 0, 0, 0, 0);
  separator->set_anchor(0, 0);
  separator->name = "Settings_Selection_Window_Separator";
  Recolor();

  cancel = a.Functions->Create_Common_Button(
      {.Width = Button_Width,
       .Caption = Language(a, "Settings", "Selection_Cancel_Button_Text"),
       .Function =
           [weak] {
             if (auto self = weak.lock()) self->Close();
           },
       .Display_Group = group});
  save = a.Functions->Create_Common_Button({.Width = Button_Width,
                                            .Caption = Language(a, "Settings", "Selection_Save_Button_Text"),
                                            .Function =
                                                [weak] {
                                                  if (auto self = weak.lock()) self->Save();
                                                },
                                            .Display_Group = group});

  Window::Close = [this] { Close(); };
  Window::Lay_Out = [this](const Orientation_Request& r) {
    Lay_Out(r.Orientation);
    return true;
  };
  Lay_Out(a.Functions->Current_Orientation);

  opening = Animate_In(group, {.y = 0.f,
                               .time = Slide_Time,
                               .delay = Slide_Delay,
                               .easing = stage::Easing::out_back,
                               .on_complete = [this] { opening = 0; }});
}

void Settings_Selection_State::Lay_Out(stage::Orientation orientation) {
  auto g = group.lock();
  if (!g) return;
  App& a = app();
  const stage::Viewport& vp = a.Stage.viewport();
  const bool landscape = stage::is_landscape(orientation);
  const float top = vp.origin_y, W = vp.visible_width, H = vp.visible_height;

  // Portrait: the full width down to the middle of the screen. Landscape: a centred
  // column as wide as the screen is high, down to the bottom.
  const float width = landscape ? H : W;
  const float left = vp.origin_x + (W - width) / 2;
  const float bottom = landscape ? top + H : top + H / 2;
  const float band_shown = landscape ? 30 : 40;

  background->set_position(left, top - Overshoot);
  background->set_size(width, bottom - (top - Overshoot));
  band->set_position(left, top + band_shown - Band_Height);
  band->set_size(width, Band_Height);
  const std::string caption =
      request.Parameters.Caption + Language(a, "Settings", "Selection_Header_Text");
  title->set_text(a.Functions->Truncate_String(
      {.Text = caption, .Width = width - 2 * Title_Margin, .Font_Name = Bold_Font(a), .Font_Size = Title_Size}));
  title->set_position(left + width / 2, top + band_shown / 2);

  const float buttons_y = bottom - Button_Lift;
  const float third = vp.origin_x + W / 3, two_thirds = vp.origin_x + 2 * W / 3;
  cancel->Set_Properties({.X = landscape ? third : third - Button_Offset, .Y = buttons_y});
  save->Set_Properties({.X = landscape ? two_thirds : two_thirds + Button_Offset, .Y = buttons_y});

  const float list_top = top + band_shown;
  const float list_bottom = std::max(list_top, buttons_y - List_Above_Buttons);
  Build_List(left, list_top, width, list_bottom - list_top);
  separator->set_position(left, list_bottom);
  separator->set_size(width, Separator_Height);

  if (dim) dim->Change_Orientation();
  if (Settled()) g->y = 0;
}

// The list is made anew at every layout, its marks read again from the values the
// settings list shows, so a choice not yet saved does not survive a rotation.
void Settings_Selection_State::Build_List(float left, float top, float width, float height) {
  App& a = app();
  auto g = group.lock();
  if (bar) bar->Destroy();
  bar.reset();
  if (auto old = table.lock()) old->remove_self();

  // Only this setting's value: another's may read the same ("Standard").
  marks.assign(request.List.size(), false);
  const auto shown = header.Settings_Values_Shown.find(request.Name);
  for (size_t i = 0; i < request.List.size(); ++i)
    if (shown != header.Settings_Values_Shown.end() && request.List[i] == shown->second) marks[i] = true;

  // The table is one of the window's pieces: what it runs holds the window.
  auto self = Self<Settings_Selection_State>();
  auto t = stage::Table_View::create(
      *g, {.view = {.hide_indicator = true,
                    .name = "Settings_Selection_Table",
                    .listener =
                        [self](const stage::Scroll_Event& e) {
                          if (self->bar) self->bar->Move_Scroll_Bar(e);
                        }},
           .row_height = Row_Height_For(a),
           .row_color = Theme_Color(a, "List_Selection_Widget_Row"),
           .over_color = Theme_Color(a, "List_Selection_Widget_Row_Hover"),
           .line_color = Theme_Color(a, "List_Selection_Widget_Row_Line"),
           .on_row_render =
               [self](stage::Row& row) { self->Render_Row(row); },
           .on_row_touch =
               [self](const stage::Row_Touch& touch) { self->Row_Touch(touch); }});
  t->set_position(left, top);
  t->set_size(width, height);
  table = t;
  for (size_t i = 0; i < request.List.size(); ++i) t->insert_row();
  // Below the separator and the buttons, which stay in front.
  if (auto sep = separator.lock()) sep->to_front();
  if (auto o = cancel->Object.lock()) o->to_front();
  if (auto o = save->Object.lock()) o->to_front();

  // The bar counts the rows when it is made.
  bar = a.Functions->Create_Scroll_Bar({.Scroll_View_Reference = table,
                                        .X = left + width - Scroll_Bar_Width,
                                        .Y = top,
                                        .Width = Scroll_Bar_Width,
                                        .Height = height,
                                        .Tableview_Scroll = true,
                                        .Tableview_Row_Height = Row_Height_For(a),
                                        .Display_Group = group});
  bar->Reload();
}

void Settings_Selection_State::Render_Row(stage::Row& row) {
  auto view = row.view.lock();
  if (!view || row.index >= request.List.size()) return;
  App& a = app();
  stage::Stage& s = a.Stage;
  auto text = s.new_text(*view, request.List[row.index], Row_Text_Left, row.height / 2, Regular_Font(a),
                         Body_Size(a, Row_Text_Size), 0, stage::Text_Align::left);
  text->set_anchor(0, 0.5f);
  text->color = Theme_Color(a, "List_Selection_Widget_Row_Text");
  if (marks[row.index]) {
    auto tick = s.new_image(*view, a.Functions->Application_Sheet, Tick_Frame, Tick_Size, Tick_Size);
    tick->set_position(row.width - Tick_Right_Inset - Tick_Size / 2, row.height / 2);
    tick->name = "Settings_Selection_Tick";
  }
}

void Settings_Selection_State::Row_Touch(const stage::Row_Touch& touch) {
  if (touch.phase != stage::Row_Phase::press && touch.phase != stage::Row_Phase::tap) return;
  if (Leaving()) return;
  Mark(touch.index);
}

void Settings_Selection_State::Mark(size_t index) {
  if (index >= request.List.size()) return;
  const std::string& text = request.List[index];
  for (size_t i = 0; i < marks.size(); ++i) {
    if (i == index) marks[i] = true;
    else if (request.List[i] != text) marks[i] = false;
  }
  if (auto t = table.lock()) t->reload_data();
}

void Settings_Selection_State::Save() {
  if (Leaving()) return;
  auto keep = Self<Settings_Selection_State>();
  const auto first = std::find(marks.begin(), marks.end(), true);
  if (first != marks.end()) {
    const size_t index = static_cast<size_t>(first - marks.begin());
    const bool stored = Apply(request.List[index], index);
    App& a = app();
    // The scene is drawn anew with what has changed.
    a.Functions->Reload_Current_Scene();
    save_failed = !stored;
  }
  Close();
}

// Stores the chosen value and puts it into force; false when the settings document
// could not be saved (the value is in force all the same).
bool Settings_Selection_State::Apply(const std::string& text, size_t index) {
  Header& h = header;
  App& a = app();
  auto& data = *a.Data;
  const std::string& name = request.Name;
  bool stored = true;
  h.Settings_Values_Shown[name] = text;

  if (name == "Language") {
    const auto& entries = data.Languages.Entries();
    const auto entry =
        std::find_if(entries.begin(), entries.end(), [&](const Language_Entry& e) { return e.Name == text; });
    const std::optional<int> number = entry != entries.end() ? std::optional<int>(entry->Number) : std::nullopt;
    stored = data.Write_Settings([&](Settings_Record& record) {
      if (number) User_Settings::Set(record, &Settings_Record::Language, *number);
    });
    data.Load_Language_Text();
    h.Refresh_Menu_Text();
    // The theme's value in the words of the language now in force (its list runs in the
    // order of the stored themes).
    const auto& themes = User_Settings::Choices("Theme");
    const auto& captions = Text_Node(data.Language_Text, {"Settings", "Lists", "Settings_Theme_List"});
    const auto at = std::find(themes.begin(), themes.end(), data.Settings.Theme);
    const auto place = static_cast<size_t>(at - themes.begin());
    if (at != themes.end() && captions.is_array() && place < captions.size() && captions[place].is_string())
      h.Settings_Values_Shown["Theme"] = captions[place].get<std::string>();
    h.Settings_Values_Shown["Text Size"] = Text_Size_Caption(h, User_Settings::Text_Size(data.Settings));
  } else if (name == "Code Release" || name == "Measurement" || name == "Temperature") {
    std::string Settings_Record::*field = name == "Code Release"  ? &Settings_Record::Code_Release
                                          : name == "Measurement" ? &Settings_Record::Measurement
                                                                  : &Settings_Record::Temperature;
    stored = data.Write_Settings([&](Settings_Record& record) { User_Settings::Set(record, field, text); });
  } else if (name == "Theme") {
    // The entries stand, in their order, for the themes stored.
    const auto& themes = User_Settings::Choices("Theme");
    const std::string theme = themes[std::min(index, themes.size() - 1)];
    stored = data.Write_Settings([&](Settings_Record& record) { User_Settings::Set(record, &Settings_Record::Theme, theme); });
    // From the record in force rather than the document, so the theme applies even
    // when the document could not be saved.
    a.Properties->Colors = a.Themes->Load_Named(data.Settings.Theme);
    Recolor();
    h.Refresh_Menu_Colors();
  } else if (name == "Text Size") {
    // The entries stand, in their order, for the sizes stored.
    const auto& sizes = User_Settings::Choices("Text_Size");
    const std::string size = sizes[std::min(index, sizes.size() - 1)];
    stored = data.Write_Settings([&](Settings_Record& record) {
      User_Settings::Set(record, &Settings_Record::Text_Size, std::optional<std::string>(size));
    });
    // What is on screen is laid out again in the new type (the scene is built anew after).
    a.Functions->Lay_Out_Again();
  } else {
    stored = data.Write_Settings([](Settings_Record&) {});
  }

  h.Refresh_Settings_Values();
  return stored;
}

void Settings_Selection_State::Recolor() {
  App& a = app();
  if (auto r = background.lock()) r->fill = Theme_Color(a, "Main_Menu_Selection_Window_Background_Color");
  if (auto r = band.lock()) r->fill = Theme_Color(a, "Main_Menu_Selection_Window_Header_Color");
  if (auto r = separator.lock()) r->fill = Theme_Color(a, "Main_Menu_Selection_Window_Seperator_Color");
  if (auto t = title.lock()) t->color = Theme_Color(a, "Header_Title_Color");
  for (const auto& button : {cancel, save}) {
    if (!button) continue;
    if (auto r = button->Background.lock()) {
      r->fill = Theme_Color(a, "Application_Button_Background");
      r->stroke = Theme_Color(a, "Application_Button_Background_Stroke");
    }
    if (auto t = button->Caption.lock()) t->color = Theme_Color(a, "Application_Button_Text");
  }
  // The rows take their colours when the list is made.
  if (table) Lay_Out(app().Functions->Current_Orientation);
}

void Settings_Selection_State::Close() {
  if (Leaving()) return;
  auto keep = Self<Settings_Selection_State>();
  stage::Stage& s = app().Stage;
  if (opening) s.cancel_transition(opening);
  opening = 0;

  auto gone = [keep] {
    if (keep->dim) keep->dim->Destroy();
    if (keep->bar) keep->bar->Destroy();
    keep->bar.reset();
    if (auto g = keep->group.lock()) g->remove_self();
  };
  auto after = [keep] {
    Header& hd = keep->header;
    if (keep->save_failed) {
      // The change is shown and applied but not stored: the user must know that it
      // will not survive a restart.
      App& a = hd.app;
      a.Functions->Create_User_Alert({.Title = Language(a, "Common_Text", "Alert_Please_Try_Again_Text"),
                                      .Text = Language(a, "Settings", "Alert_Message_Save_Failed")});
    }
    if (hd.settings_selection_ == keep) hd.settings_selection_.reset();
  };
  // A second back press or a rotation while it closes does nothing to it.
  Animate_Out(group, {.y = -s.viewport().visible_height, .time = Slide_Time, .easing = stage::Easing::in_back, .on_complete = gone},
              after);
}

std::shared_ptr<Window> Header::Settings_Selection_To_Ask() {
  if (app.Windows.Find(window_name::Settings_Selection)) return nullptr;
  settings_selection_ = std::make_shared<Settings_Selection_State>(*this);
  return settings_selection_;
}

void Header::Show_Settings_Selection_Window(const Settings_Selection_Request& request) {
  // Opens the showing asked for by the press, or a new one when none is on screen.
  const bool asked = settings_selection_ && settings_selection_->Asked();
  if (!asked && app.Windows.Find(window_name::Settings_Selection)) return;
  if (!asked) settings_selection_ = std::make_shared<Settings_Selection_State>(*this);
  settings_selection_->request = request;
  settings_selection_->Open();
}

}  // namespace velmora
