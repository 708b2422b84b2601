// The load window: the calculations saved for the one on screen, in the order they were
// saved. Choosing a row puts its values back into the scene; in Edit mode each row has a
// delete symbol that removes the entry from the device at once.
//
// Opened from the home list it lists every calculation saved, newest first, each with its
// calculation's name and the date it was saved, with a field to search them by name;
// choosing one opens its calculation with the values loaded.

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/list_window_layout.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"
#include "velmora/core/home_list.h"
#include "velmora/core/saved_calculations.h"

namespace velmora {

namespace {

// Placed as the selection list window is.
constexpr double Slide_Time = 500;   // ms, in and out
constexpr float Below_Screen = 200;  // where the window waits, below the visible area
constexpr float Button_Width = 110;
constexpr float Scroll_Bar_Width = 5;
constexpr float Title_Size = 16;
constexpr float Row_Height = 40;
// Row texts: measured in the regular font at this size, drawn smaller in bold.
constexpr float Row_Measure_Size = 16, Row_Text_Size = 12;
constexpr float Row_Text_Left = 10, Row_Text_Left_Editing = 40;
constexpr float Notice_Row_Height = 80;  // room for four lines of a notice
constexpr float Row_Padding = 12;        // above and below a name in larger type

// A row's type and height at the user's text size.
float Row_Size(const App& app) { return Body_Size(app, Row_Text_Size); }
float Row_Height_For(App& app) {
  return std::max(Row_Height, app.Stage.fonts().line_height(Bold_Font(app), Row_Size(app)) + Row_Padding);
}
// The list of every saved calculation: rows of two lines, under a search field.
constexpr float All_Row_Height = 50, Search_Height = 40;
constexpr float All_Name_Size = 13, All_Detail_Size = 11;
constexpr int Delete_Frame = 31;
constexpr float Delete_Size = 30, Delete_Centre = 20;
// A deleted row slides this far left while it fades.
constexpr float Delete_Slide = 300;
constexpr double Delete_Time = 300;
constexpr float Delete_Alpha = 0.01f;
// A row is chosen only when the finger moved less than this vertically.

// A saved value as the scene takes it back: texts and numbers as they are, anything
// else (a file edited by hand) as its JSON text, so the scene still gets one value per input.
Stored_Value From_Json(const nlohmann::json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number()) return value.get<double>();
  return value.dump();
}

Results_Array Variables_Of(const nlohmann::json& entry) {
  Results_Array values;
  if (entry.is_object() && entry.contains("Variables") && entry["Variables"].is_array())
    for (const auto& v : entry["Variables"]) values.push_back(From_Json(v));
  return values;
}

std::string Name_Of(const nlohmann::json& entry) {
  if (entry.is_object() && entry.contains("Name") && entry["Name"].is_string()) return entry["Name"].get<std::string>();
  return "";
}

// One showing of the load window: it is the window, with its own life.
struct Load_Window : Window {
  explicit Load_Window(Functions& functions) : Window(functions.app, window_name::Load_Window), f(functions) {}

  Functions& f;
  int number = 0;
  nlohmann::json list = nlohmann::json::array();  // the shown list: the slot as read or last saved
  // Opened from the home list: every calculation's entries, newest first, and those the
  // search shows (`matching`: places in `every`).
  std::optional<Saved_List_Request> all;
  std::vector<Saved_Calculations::Listed_Entry> every;
  std::vector<std::string> every_name;  // each one's calculation
  std::vector<size_t> matching;
  std::string query;
  stage::Ref<stage::Rect> search_frame;
  stage::Ref<stage::Text_Field> search;  // once the slide in has ended: a platform field does not slide
  bool editing = false, deleting = false;
  // What the reading at opening found wrong with the document, to be told, never shown
  // as "nothing saved": the saved calculations are then not all in the list.
  std::string damage;

  stage::Ref<stage::Group> group;  // slides; everything of the window lies in it
  stage::Ref<stage::Rect> panel, band, separator;
  stage::Ref<stage::Text> title;
  stage::Ref<stage::Table_View> table;
  std::shared_ptr<Modal_Background> background;
  std::shared_ptr<Common_Button> cancel, edit;
  std::shared_ptr<Scroll_Bar> bar;
  stage::Transition_Id opening = 0;
  stage::Timer_Id delete_timer = 0;
  // Where the table lies, for the scroll bar made anew after every change of rows.
  float table_left = 0, table_top = 0, table_height = 0;

  size_t Count() const { return all ? matching.size() : list.size(); }
  bool Has_Entries() const { return Count() > 0; }
  const nlohmann::json& Entry_At(size_t i) const { return all ? every[matching[i]].Entry : list[i]; }
  int Number_At(size_t i) const { return all ? every[matching[i]].Calculation_Number : number; }
  // Rows of two lines in the list of every entry; both grow with the user's text size.
  float Row_Height_Now() const {
    return all ? All_Row_Height * Row_Size(f.app) / Row_Text_Size : Row_Height_For(f.app);
  }
  // Every entry of a document, of the calculations the list offers, and those that match the search.
  void Take_Every(const nlohmann::json& document);
  void Filter();
  void Make_Search_Field();
  void Tell_Damage();

  void Open();
  void Lay_Out(stage::Orientation orientation);
  // The rows made anew; `keep_scroll` leaves the list where it was scrolled, as far as
  // its new length allows.
  void Rebuild_Rows(bool keep_scroll = false);
  void Rebuild_Bar();
  void Render_Row(stage::Row& row);
  void Row_Touch(const stage::Row_Touch& touch);
  void Toggle_Edit();
  void Start_Delete(size_t index);
  void Finish_Delete(size_t index);
  void Close();
};

void Load_Window::Open() {
  App& app = f.app;
  stage::Stage& s = app.Stage;
  const stage::Viewport& vp = s.viewport();
  auto self = Self<Load_Window>();

  // Reading it also makes the document of empty slots on first use.
  auto loaded = Saved_Calculations::Load(*app.Save_Me);
  number = f.Load_Calculation_Reference_Data.Calculation_Number;
  if (all) Take_Every(loaded.Document);
  else if (const auto* slot = Saved_Calculations::Slot(loaded.Document, number)) list = *slot;
  if (app.Header) damage = Saved_Calculations::Damage_Text(loaded, app.Data->Language_Text);

  Opening();
  stage::Group& layer = app.Header ? app.Header->Get_Header_Group() : f.Default_Group();
  const auto layer_ref = stage::Ref<stage::Group>(std::static_pointer_cast<stage::Group>(layer.shared_from_this()));
  auto g = s.new_group(layer);
  g->name = "Load_Window";
  g->y = vp.visible_height + Below_Screen;
  group = g;
  Bind(group);

  // Weak: the window holds its background, which must not hold the window in turn.
  std::weak_ptr<Load_Window> weak = self;
  background = f.Show_Modal_Background({.Function = [weak] {
                                          if (auto w = weak.lock()) w->Close();
                                        },
                                        .Full_Screen = true,
                                        .Display_Group = layer_ref});
  g->to_front();  // the window above its dimmed background

  auto p = s.new_rect(*g, 0, 0, 0, 0);
  p->set_anchor(0, 0);
  p->fill = Theme_Color(app, "Load_Calculation_Window");
  // Swallows touches; keeps the window's state alive while it is on screen.
  p->on_touch = [self](const stage::Touch_Event&) { return true; };
  panel = p;
  auto b = s.new_rect(*g, 0, 0, 0, 0);
  b->set_anchor(0, 0);
  b->fill = Theme_Color(app, "Load_Calculation_Window_Header");
  band = b;
  auto t = s.new_text(*g, all ? Language(app, "Home_Scene", "Saved_List_Title") : Language(app, "Calculation_Save_Load", "Load_Window_Title"), 0, 0, Bold_Font(app),
                      Title_Size, 0, stage::Text_Align::center);
  t->embossed = true;
  t->color = Theme_Color(app, "Load_Calculation_Window_Header_Title");
  t->name = "Load_Window_Title";
  title = t;

  table = stage::Table_View::create(
      *g, {.view = {.hide_indicator = true,
                    .drag_threshold = slop::Row_Scroll_Start,
                    .name = "Load_Window_Table",
                    .listener =
                        [weak](const stage::Scroll_Event& e) {
                          auto w = weak.lock();
                          if (w && w->bar) w->bar->Move_Scroll_Bar(e);
                        }},
           .row_height = Row_Height_Now(),
           .row_color = Theme_Color(app, "Load_Calculation_Window_Row"),
           .over_color = Theme_Color(app, "Load_Calculation_Window_Row_Hover"),
           .line_color = Theme_Color(app, "Load_Calculation_Window_Row_Line"),
           .on_row_render =
               [weak](stage::Row& row) {
                 if (auto w = weak.lock()) w->Render_Row(row);
               },
           .on_row_touch =
               [weak](const stage::Row_Touch& touch) {
                 if (auto w = weak.lock()) w->Row_Touch(touch);
               }});

  auto sep = s.new_rect(*g, 0, 0, 0, 0);
  sep->set_anchor(0, 0);
  sep->fill = Theme_Color(app, "Load_Calculation_Window_Seperator");
  separator = sep;
  if (all) {
    // A thin frame around the field, as the home list's search has.
    auto frame = s.new_rect(*g, 0, 0, 0, 0);
    frame->set_anchor(0, 0);
    frame->fill = Theme_Color(app, "List_Selection_Widget_Row_Line");
    search_frame = frame;
  }

  cancel = f.Create_Common_Button({.Width = Button_Width,
                                   .Caption = Language(app, "Common_Text", "Cancel_Text"),
                                   .Function = [weak] {
                                     if (auto w = weak.lock()) w->Close();
                                   },
                                   .Display_Group = group});
  edit = f.Create_Common_Button({.Width = Button_Width,
                                 .Caption = Language(app, "Common_Text", "Edit"),
                                 .Function = [weak] {
                                   if (auto w = weak.lock()) w->Toggle_Edit();
                                 },
                                 .Display_Group = group});

  Window::Close = [this] { Close(); };
  Window::Lay_Out = [this](const Orientation_Request& request) {
    Lay_Out(request.Orientation);
    return true;
  };
  Lay_Out(f.Current_Orientation);
  Tell_Damage();

  opening = Animate_In(
      group, {.y = 0.f, .time = Slide_Time, .easing = stage::Easing::out_back, .on_complete = [this] { opening = 0; }},
      [this] { Make_Search_Field(); });
}

void Load_Window::Take_Every(const nlohmann::json& document) {
  every.clear();
  every_name.clear();
  for (auto& listed : Saved_Calculations::Newest_First(document)) {
    std::string name = all->Calculation_Name ? all->Calculation_Name(listed.Calculation_Number) : std::string();
    if (name.empty()) continue;
    every.push_back(std::move(listed));
    every_name.push_back(std::move(name));
  }
  Filter();
}

// The entry's name or its calculation's, word by word, as the home list's search matches.
void Load_Window::Filter() {
  matching.clear();
  for (size_t i = 0; i < every.size(); ++i)
    if (Search_Matches(query, Name_Of(every[i].Entry), every_name[i])) matching.push_back(i);
}

// The field stands over the frame, made anew at each layout once the window has stopped.
void Load_Window::Make_Search_Field() {
  if (!all || !Settled() || !group) return;
  App& app = f.app;
  stage::Stage& s = app.Stage;
  const bool typing = search && s.text_focus() == search.get();
  if (auto* old = search.get()) old->remove_self();
  auto* frame = search_frame.get();
  if (!frame) return;
  auto field = s.new_text_field(*group, frame->x + 1, frame->y + 1, frame->w - 2, frame->h - 2);
  field->set_anchor(0, 0);
  field->name = "Saved_List_Search";
  field->text = query;
  field->placeholder = Language(app, "Home_Scene", "Saved_Search_Placeholder");
  field->font = Regular_Font(app);
  field->font_size = 14;
  std::weak_ptr<Load_Window> weak = Self<Load_Window>();
  field->on_input = [weak](const stage::Text_Field_Event& e) {
    auto w = weak.lock();
    if (!w || e.phase != stage::Text_Field_Event::Phase::editing || e.text == w->query) return;
    w->query = e.text;
    // After the event: the rows are drawn again, and the field's own event is still running.
    w->f.app.Stage.defer([weak] {
      if (auto w = weak.lock(); w && !w->Leaving()) {
        w->Filter();
        w->Rebuild_Rows();
      }
    });
  };
  field->on_touch = [weak](const stage::Touch_Event& e) {
    auto w = weak.lock();
    if (w && e.phase == stage::Touch_Phase::ended && !w->Leaving()) w->f.app.Stage.set_text_focus(w->search);
    return true;
  };
  search = field;
  if (typing) s.set_text_focus(field);
}

void Load_Window::Lay_Out(stage::Orientation orientation) {
  if (!group) return;
  App& app = f.app;
  const stage::Viewport& vp = app.Stage.viewport();
  const bool landscape = stage::is_landscape(orientation);

  List_Window_Layout layout = Layout_List_Window(vp, landscape);
  if (all) {
    // A list of its own, not a choice for a form: from below the header, the search above the rows.
    if (!landscape && app.Header) layout.Top = static_cast<float>(app.Header->Bottom_Of_Header);
    layout.Table_Top = layout.Top + layout.Band_Height + Search_Height;
    layout.Table_Bottom = std::max(layout.Table_Top, layout.Table_Bottom);
  }
  // The title grows with the user's text size as far as its band holds it.
  constexpr float Title_Room = 20, Title_Band_Margin = 6;
  if (auto* t = title.get())
    t->set_font(Bold_Font(app), Fitted_Size(app, Bold_Font(app), Title_Size, t->text(), layout.Width - Title_Room,
                                            layout.Band_Height - Title_Band_Margin));
  Place_List_Window(layout, {.Panel = panel.get(),
                             .Band = band.get(),
                             .Title = title.get(),
                             .Table = table.get(),
                             .Separator = separator.get(),
                             .Left_Button = cancel.get(),
                             .Right_Button = edit.get()});
  const float left = layout.Left, table_y = layout.Table_Top, table_bottom = layout.Table_Bottom;
  table_left = left;
  table_top = table_y;
  table_height = table_bottom - table_y;
  if (auto* frame = search_frame.get()) {
    frame->set_position(left + 9, layout.Top + layout.Band_Height + 4);
    frame->set_size(layout.Width - 18, Search_Height - 8);
  }
  Make_Search_Field();

  Rebuild_Rows();
  if (background) background->Change_Orientation();
}

// With nothing to list the damage stands in the placeholder's place; over entries that
// could be read, an alert says it.
void Load_Window::Tell_Damage() {
  if (damage.empty() || !Has_Entries()) return;
  f.Create_User_Alert({.Title = Language(f.app, "Common_Text", "Error"), .Text = damage});
}

// One row per entry, or the placeholder; the Edit button only while there is something to edit.
void Load_Window::Rebuild_Rows(bool keep_scroll) {
  if (!Has_Entries()) editing = false;
  if (auto t = table.lock()) {
    const float position = t->content_position();
    t->delete_all_rows();
    if (Has_Entries()) {
      for (size_t i = 0; i < Count(); ++i) t->insert_row({.height = Row_Height_Now()});
    } else {
      // A notice of damage takes the lines it needs.
      t->insert_row({.height = damage.empty() ? 0.f : Notice_Row_Height * Row_Size(f.app) / Row_Text_Size});
    }
    if (keep_scroll) {
      const float lowest = std::min(0.f, t->view_height() - t->content_height());
      t->set_content_position(std::clamp(position, lowest, 0.f));
    }
  }
  if (edit) {
    if (Has_Entries()) edit->Enable();
    else edit->Disable();
  }
  Rebuild_Bar();
}

// The bar counts the table's rows when it is made, so it is made anew after every change.
void Load_Window::Rebuild_Bar() {
  if (bar) bar->Destroy();
  bar.reset();
  if (!table) return;
  bar = f.Create_Scroll_Bar({.Scroll_View_Reference = table,
                             .X = table_left,
                             .Y = table_top,
                             .Width = Scroll_Bar_Width,
                             .Height = table_height,
                             .Tableview_Scroll = true,
                             .Tableview_Row_Height = Row_Height_Now(),
                             .Display_Group = group});
  bar->Reload();
}

void Load_Window::Render_Row(stage::Row& row) {
  auto view = row.view.lock();
  if (!view) return;
  App& app = f.app;
  stage::Stage& s = app.Stage;
  const bool entry = Has_Entries() && row.index < Count();
  const bool notice = !entry && !damage.empty();
  const std::string name = entry    ? Name_Of(Entry_At(row.index))
                           : notice ? damage
                           : all && !every.empty() ? Language(app, "Home_Scene", "Saved_No_Match")
                                    : Language(app, "Calculation_Save_Load", "No_Saved_Values_Found");
  const bool symbol = entry && editing;
  // A notice is given whole, over as many lines as it takes; names are shortened to one.
  const std::string shown =
      notice ? name
             : f.Truncate_String(
                   {.Text = name, .Width = row.width, .Font_Size = Row_Measure_Size * Row_Size(app) / Row_Text_Size});
  const float text_left = symbol ? Row_Text_Left_Editing : Row_Text_Left;
  const bool two_lines = all && entry;
  // The two lines' sizes and heights in the row, at the user's text size.
  const float grow = Row_Size(app) / Row_Text_Size;
  const float name_size = All_Name_Size * grow, detail_size = All_Detail_Size * grow;
  auto text = s.new_text(*view, two_lines ? f.Truncate_String({.Text = name, .Width = row.width - text_left - 10,
                                                               .Font_Name = Bold_Font(app), .Font_Size = name_size})
                                          : shown,
                         text_left, two_lines ? 17 * grow : row.height / 2, Bold_Font(app),
                         two_lines ? name_size : Row_Size(app), notice ? row.width - 2 * Row_Text_Left : 0,
                         stage::Text_Align::left);
  text->set_anchor(0, 0.5f);
  text->color = Theme_Color(app, "Load_Calculation_Window_Row_Text");
  text->name = "Load_Window_Row_Text";
  if (two_lines) {
    // Its calculation and, when it recorded one, the date it was saved.
    const std::string date = Saved_Calculations::Saved_Date_Text(Entry_At(row.index));
    const std::string detail = every_name[matching[row.index]] + (date.empty() ? std::string() : "  \u00B7  " + date);
    auto line = s.new_text(*view, f.Truncate_String({.Text = detail, .Width = row.width - text_left - 10,
                                                     .Font_Name = Regular_Font(app), .Font_Size = detail_size}),
                           text_left, 35 * grow, Regular_Font(app), detail_size, 0, stage::Text_Align::left);
    line->set_anchor(0, 0.5f);
    line->color = Theme_Color(app, "Load_Calculation_Window_Row_Text");
    line->name = "Load_Window_Row_Detail";
  }
  if (!symbol) return;

  auto image = s.new_image(*view, f.Application_Sheet, Delete_Frame, Delete_Size, Delete_Size);
  image->set_position(Delete_Centre, row.height / 2);
  image->name = "Load_Window_Delete";
  const size_t index = row.index;
  const stage::Ref<stage::Image> ref = image;
  // Deleting starts as the finger goes down; the rest of that touch stays with the symbol,
  // so it neither scrolls the table nor chooses the row. One of the window's pieces: it
  // holds the window.
  image->on_touch = [w = Self<Load_Window>(), index, ref](const stage::Touch_Event& e) {
    if (e.phase == stage::Touch_Phase::began) {
      w->f.app.Stage.set_focus(ref, e.id);
      w->Start_Delete(index);
    }
    return true;
  };
}

void Load_Window::Row_Touch(const stage::Row_Touch& touch) {
  if (!slop::Row_Chosen(touch)) return;
  if (f.Load_Calculation_Window_Transition || Leaving() || deleting) return;
  // The placeholder row and rows in Edit mode load nothing.
  if (!Has_Entries() || editing || touch.index >= Count()) return;

  auto keep = Self<Load_Window>();
  const nlohmann::json entry = Entry_At(touch.index);
  if (all) {
    // Its calculation opens with the entry loaded, as the load window there would load it.
    const int chosen = Number_At(touch.index);
    auto open = all->Open;
    Close();
    if (open) open(chosen, entry);
    return;
  }
  // A unit other than the two written is unknown: the values load as saved, and the user is told.
  const auto unit = Saved_Calculations::Temperature_Unit(entry);
  const Load_Calculation_Request request{.Variables = Variables_Of(entry), .Temperature = unit.value_or("")};
  f.Load_Calculation_Function(request);
  f.Last_File_Name = Name_Of(entry);
  Close();
  if (!unit && f.app.Header)
    f.app.Header->Tell(Language(f.app, "Common_Text", "Error"),
                     Language(f.app, "Calculation_Save_Load", "Alert_Message_Unknown_Temperature_Unit"));
}

void Load_Window::Toggle_Edit() {
  if (Leaving() || deleting || !Has_Entries()) return;
  editing = !editing;
  if (editing) {
    if (auto t = table.lock()) t->reload_data();
  } else {
    Rebuild_Rows();
  }
}

void Load_Window::Start_Delete(size_t index) {
  if (!editing || Leaving() || deleting || index >= Count()) return;
  deleting = true;
  stage::Stage& s = f.app.Stage;
  if (auto t = table.lock()) {
    if (auto row = t->row_view(index)) {
      s.transition_to(row, {.x = row->x - Delete_Slide,
                            .alpha = Delete_Alpha,
                            .time = Delete_Time,
                            .easing = stage::Easing::linear});
    }
  }
  // A timer rather than the slide's end: the row may be redrawn (scrolled or turned)
  // while it slides, and the entry must go all the same.
  auto self = Self<Load_Window>();
  // Owned by the layer, not the window: a deletion started before closing is still written.
  delete_timer = s.timer(stage::Ref<stage::Object>(f.app.Header_Group), Delete_Time, [self, index] { self->Finish_Delete(index); });
}

void Load_Window::Finish_Delete(size_t index) {
  delete_timer = 0;
  deleting = false;
  App& app = f.app;
  if (index < Count()) {
    // The entry goes from the document as it is now on the device (another run or tab
    // may have saved since the list was read): the rest of it stays as stored. A
    // document that could not be read is not written over: what it held would be lost.
    const nlohmann::json gone = Entry_At(index);
    const int slot_number = Number_At(index);
    auto stored_list = std::make_shared<nlohmann::json>();
    auto stored_document = std::make_shared<nlohmann::json>();
    const bool saved = Saved_Calculations::Update(*app.Save_Me, [gone, slot_number, stored_list, stored_document](Saved_Calculations::Loaded& loaded) {
      auto* slot = loaded.Ok ? Saved_Calculations::Slot(loaded.Document, slot_number) : nullptr;
      if (!slot) return false;
      for (size_t i = 0; i < slot->size(); ++i)
        if ((*slot)[i] == gone) {
          slot->erase(slot->begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      *stored_list = *slot;
      *stored_document = loaded.Document;
      return true;
    });
    if (saved) {
      // With what others saved meanwhile.
      if (all) Take_Every(*stored_document);
      else list = *stored_list;
    } else {
      // The entry is still on the device, so it stays in the list.
      f.Create_User_Alert({.Title = Language(app, "Common_Text", "Alert_Please_Try_Again_Text"),
                           .Text = Language(app, "Calculation_Save_Load", "Alert_Message_Delete_Failed")});
    }
  }
  if (!Leaving()) Rebuild_Rows(/*keep_scroll=*/true);
}

void Load_Window::Close() {
  if (Leaving()) return;
  stage::Stage& s = f.app.Stage;
  Closing();
  if (auto* field = search.get()) {
    if (s.text_focus() == field) s.set_text_focus(nullptr);
    field->remove_self();
  }
  if (opening) s.cancel_transition(opening);  // a close while it opens starts from where it is
  opening = 0;
  if (background) background->Destroy();

  // A second back press or a rotation while it closes does nothing to it. With its layer
  // already gone there is nothing left to slide: it goes at once.
  Animate_Out(group, {.y = s.viewport().visible_height + Below_Screen,
                      .time = Slide_Time,
                      .easing = stage::Easing::in_back,
                      .on_complete = [this] {
                        if (bar) bar->Destroy();
                        bar.reset();
                        if (auto t = table.lock()) t->remove_self();
                        if (auto g = group.lock()) g->remove_self();
                      }});
}

}  // namespace

void Functions::Show_Load_Window() {
  // One load window at a time, and none while one moves.
  if (Load_Calculation_Window_Active || Load_Calculation_Window_Transition) return;
  std::make_shared<Load_Window>(*this)->Open();
}

void Functions::Show_Saved_List_Window(Saved_List_Request request) {
  if (Load_Calculation_Window_Active || Load_Calculation_Window_Transition) return;
  auto window = std::make_shared<Load_Window>(*this);
  window->all = std::move(request);
  window->Open();
}

}  // namespace velmora
