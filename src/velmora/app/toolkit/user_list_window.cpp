// The selection list window: a panel that slides up from below the screen with the
// choices, the current one ticked, and the buttons Clear and Cancel.

#include <algorithm>
#include <cmath>
#include <optional>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/list_window_layout.h"
#include "velmora/app/toolkit/user_list.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

// Used for the slide in and the slide out alike.
constexpr double Slide_Time = 500;       // ms, in and out
// Added to the visible height for both the start and the end of the slide; the group rests at y 0.
// With a visible height of 480 the window waits at y 680.
constexpr float Below_Screen = 200;      // where the window waits, below the visible area
constexpr double Bar_Reload_Delay = 250;  // ms after scrolling to the ticked row
constexpr float Button_Width = 110;
constexpr float Scroll_Bar_Width = 5;
// The title is drawn at 16 but measured at 18 when it is shortened, so the drawn text stays
// narrower than the width it was fitted to.
constexpr float Title_Size = 16, Title_Measure_Size = 18;
// The right margin equals the tick size, so caption and tick do not overlap. In a row 320 wide the
// caption gets 320 - 20 - 40 = 260 and the tick covers 280 to 320.
constexpr float Row_Left_Margin = 20, Row_Right_Margin = 40, Tick_Size = 40;
constexpr int Tick_Frame = 10;
constexpr float Default_Row_Font_Size = 13;
// A row is chosen only when the finger moved less than this vertically.

}  // namespace

// One showing of the list window: it is the window, with its own life.
struct User_List::Window : velmora::Window {
  explicit Window(App& app) : velmora::Window(app, window_name::User_List) {}
  stage::Ref<stage::Group> group;  // slides; everything of the window lies in it
  stage::Ref<stage::Rect> panel, band, separator;
  stage::Ref<stage::Text> title;
  stage::Ref<stage::Table_View> table;
  std::shared_ptr<Modal_Background> background;
  std::shared_ptr<Common_Button> clear, cancel;
  std::shared_ptr<Scroll_Bar> bar;
  std::string reference;  // the caption whose marked rows are ticked
  stage::Transition_Id opening = 0;
  stage::Timer_Id reload = 0;
};

void User_List::Show_Window() {
  Functions& f = functions_;
  // One list window at a time, and none while one moves.
  if (f.User_List_Transition || f.User_List_Active || window_) return;
  App& app = f.app;
  stage::Stage& s = app.Stage;
  const stage::Viewport& vp = s.viewport();
  stage::Group& layer = app.Header ? app.Header->Get_Header_Group() : f.Default_Group();
  const auto layer_ref = stage::Ref<stage::Group>(std::static_pointer_cast<stage::Group>(layer.shared_from_this()));
  auto self = shared_from_this();

  auto window = std::make_shared<Window>(app);
  window_ = window;
  auto group = s.new_group(layer);
  group->name = "User_List_Window";
  group->y = vp.visible_height + Below_Screen;
  window->group = group;
  window->Bind(group);
  // The control holds its window: what the window keeps must not hold the control.
  window->Close = [control = std::weak_ptr<User_List>(self)] {
    if (auto c = control.lock()) c->Close_Window();
  };
  window->Opening();

  // Weak: the window holds its background, which must not hold the window's control in turn.
  std::weak_ptr<User_List> owner = self;
  window->background = f.Show_Modal_Background({.Function = [owner] {
                                                  if (auto keep = owner.lock()) keep->Close_Window();
                                                },
                                                .Full_Screen = true,
                                                .Display_Group = layer_ref});
  group->to_front();  // the window above its dimmed background

  auto panel = s.new_rect(*group, 0, 0, 0, 0);
  panel->set_anchor(0, 0);
  panel->fill = Theme_Color(app, "List_Selection_Widget_Window_Background");
  // Swallows touches; keeps the control alive while its window is up.
  panel->on_touch = [self](const stage::Touch_Event&) { return true; };
  window->panel = panel;
  auto band = s.new_rect(*group, 0, 0, 0, 0);
  band->set_anchor(0, 0);
  band->fill = Theme_Color(app, "List_Selection_Widget_Window_Header");
  window->band = band;
  auto title = s.new_text(*group, "", 0, 0, Bold_Font(app), Title_Size, 0, stage::Text_Align::center);
  title->embossed = true;
  title->color = Theme_Color(app, "List_Selection_Widget_Window_Header_Text");
  title->name = "User_List_Window_Title";
  window->title = title;

  // Reference caption: the current selection, or else the first marked entry, which
  // becomes the current selection (the face keeps what it shows).
  Option_List& entries = Entries();
  if (selection_.empty()) {
    auto marked = std::find_if(entries.begin(), entries.end(), [](const Option_Entry& e) { return e.Selected; });
    if (marked != entries.end()) selection_ = marked->Caption;
  }
  window->reference = selection_;

  std::weak_ptr<User_List> weak = self;
  auto table = stage::Table_View::create(
      *group, {.view = {.hide_indicator = true,
                        .drag_threshold = slop::Row_Scroll_Start,
                        .name = "User_List_Table",
                        .listener =
                            [weak](const stage::Scroll_Event& e) {
                              auto list = weak.lock();
                              if (list && list->window_ && list->window_->bar) list->window_->bar->Move_Scroll_Bar(e);
                            }},
               .row_height = Parameters.Row_Height,
               .row_color = Theme_Color(app, "List_Selection_Widget_Row"),
               .over_color = Theme_Color(app, "List_Selection_Widget_Row_Hover"),
               .line_color = Theme_Color(app, "List_Selection_Widget_Row_Line"),
               .on_row_render =
                   [weak](stage::Row& row) {
                     if (auto list = weak.lock()) list->Render_Row(row);
                   },
               .on_row_touch =
                   [weak](const stage::Row_Touch& touch) {
                     if (auto list = weak.lock()) list->Row_Touch(touch);
                   }});
  window->table = table;

  auto separator = s.new_rect(*group, 0, 0, 0, 0);
  separator->set_anchor(0, 0);
  separator->fill = Theme_Color(app, "List_Selection_Widget_Window_Seperator");
  window->separator = separator;

  window->clear = f.Create_Common_Button({.Width = Button_Width,
                                          .Caption = Language(app, "Common_Text", "Clear_Text"),
                                          .Function = [weak] {
                                            if (auto list = weak.lock()) list->Clear_Pressed();
                                          },
                                          .Display_Group = group});
  window->cancel = f.Create_Common_Button({.Width = Button_Width,
                                           .Caption = Language(app, "Common_Text", "Cancel_Text"),
                                           .Function = [weak] {
                                             if (auto list = weak.lock()) list->Close_Window();
                                           },
                                           .Display_Group = group});

  window->Lay_Out = [control = std::weak_ptr<User_List>(self)](const Orientation_Request& request) {
    if (auto c = control.lock()) c->Lay_Out_Window(request.Orientation);
    return true;
  };
  // In larger type a long entry wraps and its row grows to hold it, as wide as the
  // window is either way up.
  const float row_width = std::min(vp.visible_width, vp.visible_height);
  for (size_t i = 0; i < entries.size(); ++i) {
    stage::Row_Options options;
    if (Text_Scale(app) > 1) {
      constexpr float Row_Padding = 14;
      const auto layout = s.fonts().layout(Regular_Font(app), Row_Font_Size(), entries[i].Caption,
                                           std::max(1.f, row_width - Row_Left_Margin - Row_Right_Margin));
      options.height = std::max(Parameters.Row_Height, layout.height + Row_Padding);
    }
    table->insert_row(options);
  }
  // After the rows: the scroll bar counts them when it is made.
  Lay_Out_Window(f.Current_Orientation);

  std::optional<size_t> last_ticked;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].Selected && entries[i].Caption == window->reference) last_ticked = i;
  if (last_ticked) {
    table->scroll_to_index(*last_ticked);
    window->reload = s.timer(stage::Ref<stage::Object>(window->group), Bar_Reload_Delay, [weak] {
      auto list = weak.lock();
      if (list && list->window_ && list->window_->bar) list->window_->bar->Reload();
    });
  }

  window->opening = window->Animate_In(group, {.y = 0.f, .time = Slide_Time, .easing = stage::Easing::out_back});
}

void User_List::Lay_Out_Window(stage::Orientation orientation) {
  auto window = window_;
  if (!window) return;
  auto group = window->group.lock();
  if (!group) return;
  Functions& f = functions_;
  App& app = f.app;
  const stage::Viewport& vp = app.Stage.viewport();
  const bool landscape = stage::is_landscape(orientation);

  const List_Window_Layout layout = Layout_List_Window(vp, landscape);
  if (auto title = window->title.lock()) {
    const std::string text = Parameters.Title + Language(app, "Common_Text", "Selection");
    // Larger with the user's text size as far as the band holds the whole title.
    constexpr float Title_Room = 20, Title_Band_Margin = 6;
    const float size =
        Fitted_Size(app, Bold_Font(app), Title_Size, text, layout.Width - Title_Room, layout.Band_Height - Title_Band_Margin);
    title->set_font(Bold_Font(app), size);
    title->set_text(f.Truncate_String({.Text = text,
                                       .Width = layout.Width,
                                       .Font_Name = Bold_Font(app),
                                       .Font_Size = size > Title_Size ? size : Title_Measure_Size}));
  }
  Place_List_Window(layout, {.Panel = window->panel.get(),
                             .Band = window->band.get(),
                             .Title = window->title.get(),
                             .Table = window->table.get(),
                             .Separator = window->separator.get(),
                             .Left_Button = window->clear.get(),
                             .Right_Button = window->cancel.get()});
  const float left = layout.Left, table_top = layout.Table_Top, table_bottom = layout.Table_Bottom;

  // The bar measures its table when it is made, so it is made anew for the new size.
  if (window->bar) window->bar->Destroy();
  window->bar.reset();
  if (auto table = window->table.lock()) {
    window->bar = f.Create_Scroll_Bar({.Scroll_View_Reference = window->table,
                                       .X = left,
                                       .Y = table_top,
                                       .Width = Scroll_Bar_Width,
                                       .Height = table_bottom - table_top,
                                       .Tableview_Scroll = true,
                                       .Tableview_Row_Height = Parameters.Row_Height,
                                       .Display_Group = window->group});
    window->bar->Reload();
  }
  if (window->background) window->background->Change_Orientation();
}

float User_List::Row_Font_Size() const {
  return Body_Size(functions_.app, Parameters.Font_Size.value_or(Default_Row_Font_Size));
}

void User_List::Render_Row(stage::Row& row) {
  auto view = row.view.lock();
  Option_List& entries = Entries();
  if (!view || !window_ || row.index >= entries.size()) return;
  App& app = functions_.app;
  stage::Stage& s = app.Stage;
  const Option_Entry& entry = entries[row.index];
  auto text = s.new_text(*view, entry.Caption, Row_Left_Margin, row.height / 2, Regular_Font(app), Row_Font_Size(),
                         std::max(1.f, row.width - Row_Left_Margin - Row_Right_Margin), stage::Text_Align::left);
  text->set_anchor(0, 0.5f);
  text->color = Theme_Color(app, "List_Selection_Widget_Row_Text");
  if (entry.Selected && entry.Caption == window_->reference) {
    auto tick = s.new_image(*view, functions_.Application_Sheet, Tick_Frame, Tick_Size, Tick_Size);
    tick->set_position(row.width - Tick_Size / 2, row.height / 2);
    tick->name = "User_List_Tick";
  }
}

void User_List::Row_Touch(const stage::Row_Touch& touch) {
  if (!slop::Row_Chosen(touch)) return;
  if (functions_.User_List_Transition || !window_ || window_->Leaving()) return;
  Choose_Row(touch.index);
}

void User_List::Choose_Row(size_t index) {
  Option_List& entries = Entries();
  if (index >= entries.size()) return;
  auto keep = shared_from_this();
  const std::string caption = entries[index].Caption;
  for (size_t i = 0; i < entries.size(); ++i) {
    if (i == index) {
      entries[i].Selected = true;
    } else if (entries[i].Caption != caption) {
      entries[i].Selected = false;
    }
  }
  selection_ = caption;
  Show_Caption(caption);
  window_->reference = caption;
  if (auto table = window_->table.lock()) table->reload_data();
  Close_Window();
  if (Parameters.On_Complete && On_Stage()) {
    auto done = Parameters.On_Complete;
    done();
  }
}

void User_List::Clear_Pressed() {
  if (!window_ || window_->Leaving()) return;
  auto keep = shared_from_this();
  selection_.clear();
  for (auto& entry : Entries()) {
    entry.Selected = entry.Caption == default_caption_;
    if (entry.Selected) selection_ = entry.Caption;
  }
  Show_Caption(default_caption_);
  window_->reference = selection_;
  if (auto table = window_->table.lock()) table->reload_data();
  Close_Window();
  if (Parameters.Clear_On_Complete && On_Stage()) {
    auto done = Parameters.Clear_On_Complete;
    done();
  }
}

void User_List::Close_Window() {
  auto window = window_;
  if (!window || window->Leaving()) return;
  Functions& f = functions_;
  stage::Stage& s = f.app.Stage;
  window->Closing();
  if (window->opening) s.cancel_transition(window->opening);  // a close while it opens starts from where it is
  if (window->background) window->background->Destroy();

  // A second back press or a rotation while it closes does nothing to it. With its layer
  // already gone there is nothing left to slide: it goes at once.
  auto self = shared_from_this();
  window->Animate_Out(window->group, {.y = s.viewport().visible_height + Below_Screen,
                                      .time = Slide_Time,
                                      .easing = stage::Easing::in_back,
                                      .on_complete = [self, window] {
                                        Functions& fn = self->functions_;
                                        if (window->reload) fn.app.Stage.cancel_timer(window->reload);
                                        if (window->bar) window->bar->Destroy();
                                        window->bar.reset();
                                        if (auto g = window->group.lock()) g->remove_self();
                                        if (self->window_ == window) self->window_.reset();
                                      }});
}

}  // namespace velmora
