// The load window: the calculations saved for the one on screen, in the order they were
// saved. Choosing a row puts its values back into the scene; in Edit mode each row has a
// delete symbol that removes the entry from the device at once.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/list_window_layout.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"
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

  bool Has_Entries() const { return !list.empty(); }
  void Tell_Damage();

  void Open();
  void Lay_Out(const std::string& orientation);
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
  if (const auto* slot = Saved_Calculations::Slot(loaded.Document, number)) list = *slot;
  if (app.Header) damage = Saved_Calculations::Damage_Text(loaded, app.Header->Language_Text);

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
  auto t = s.new_text(*g, Language(app, "Calculation_Save_Load", "Load_Window_Title"), 0, 0, Bold_Font(app),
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
           .row_height = Row_Height,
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

  opening = Animate_In(group, {.y = 0.f,
                               .time = Slide_Time,
                               .easing = stage::Easing::out_back,
                               .on_complete = [this] { opening = 0; }});
}

void Load_Window::Lay_Out(const std::string& orientation) {
  if (!group) return;
  App& app = f.app;
  const stage::Viewport& vp = app.Stage.viewport();
  const bool landscape = orientation == "Landscape";

  const List_Window_Layout layout = Layout_List_Window(vp, landscape);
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
      for (size_t i = 0; i < list.size(); ++i) t->insert_row();
    } else {
      // A notice of damage takes the lines it needs.
      t->insert_row({.height = damage.empty() ? 0.f : Notice_Row_Height});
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
                             .Tableview_Row_Height = Row_Height,
                             .Display_Group = group});
  bar->Reload();
}

void Load_Window::Render_Row(stage::Row& row) {
  auto view = row.view.lock();
  if (!view) return;
  App& app = f.app;
  stage::Stage& s = app.Stage;
  const bool entry = Has_Entries() && row.index < list.size();
  const bool notice = !entry && !damage.empty();
  const std::string name = entry    ? Name_Of(list[row.index])
                           : notice ? damage
                                    : Language(app, "Calculation_Save_Load", "No_Saved_Values_Found");
  const bool symbol = entry && editing;
  // A notice is given whole, over as many lines as it takes; names are shortened to one.
  const std::string shown =
      notice ? name : f.Truncate_String({.Text = name, .Width = row.width, .Font_Size = Row_Measure_Size});
  auto text = s.new_text(*view, shown, symbol ? Row_Text_Left_Editing : Row_Text_Left, row.height / 2, Bold_Font(app),
                         Row_Text_Size, notice ? row.width - 2 * Row_Text_Left : 0, stage::Text_Align::left);
  text->set_anchor(0, 0.5f);
  text->color = Theme_Color(app, "Load_Calculation_Window_Row_Text");
  text->name = "Load_Window_Row_Text";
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
  if (!Has_Entries() || editing || touch.index >= list.size()) return;

  auto keep = Self<Load_Window>();
  const nlohmann::json entry = list[touch.index];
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
  if (!editing || Leaving() || deleting || index >= list.size()) return;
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
  if (index < list.size()) {
    // The entry goes from the document as it is now on the device (another run or tab
    // may have saved since the list was read): the rest of it stays as stored. A
    // document that could not be read is not written over: what it held would be lost.
    const nlohmann::json gone = list[index];
    const int slot_number = number;
    auto stored_list = std::make_shared<nlohmann::json>();
    const bool saved = Saved_Calculations::Update(*app.Save_Me, [gone, slot_number, stored_list](Saved_Calculations::Loaded& loaded) {
      auto* slot = loaded.Ok ? Saved_Calculations::Slot(loaded.Document, slot_number) : nullptr;
      if (!slot) return false;
      for (size_t i = 0; i < slot->size(); ++i)
        if ((*slot)[i] == gone) {
          slot->erase(slot->begin() + static_cast<std::ptrdiff_t>(i));
          break;
        }
      *stored_list = *slot;
      return true;
    });
    if (saved) {
      list = *stored_list;  // with what others saved meanwhile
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

}  // namespace velmora
