/*
 * Shows a request's calculation names as a sliding window with a search field, starred favourites
 * and a button for saved entries, and ends by changing to the chosen calculation's scene.
 * Show_Scene_Selection_Window makes the shared state, sets its layout and close hooks and starts
 * the slide in; Layout rebuilds the pieces for the orientation and ends by filling the table. The
 * rows are worked out anew from the request, the query and the settings, and the table's callbacks
 * look them up by index, so rows and table must change together. A tap on a row leads to
 * Toggle_Favourite or Choose, which both write the settings. Refills caused by a touch or by
 * typing are deferred until that event is over.
 */
#include "velmora/app/scenes/scene_selection_window.h"

#include <algorithm>

#include "stage/widgets/table_view.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/home_list.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/catalogue.h"

namespace velmora {

namespace {

// One showing of the selection window: it is the window, with its own life.
struct Window_State : velmora::Window {
  Window_State(App& a, Scene_Selection_Request r)
      : Window(a, window_name::Scene_Selection), app(a), request(std::move(r)) {}
  App& app;
  Scene_Selection_Request request;
  // The outer group is what slides and what Close removes; once it is gone, Layout does nothing.
  stage::Ref<stage::Group> group;
  // Holds what Layout builds, so that a new layout can drop the old one in a single step while the
  // outer group and its dimming layer stay.
  stage::Ref<stage::Group> pieces;
  std::shared_ptr<Modal_Background> dim;
  // Kept so that Close can stop a slide in that is still running before it starts the slide out.
  stage::Transition_Id opening = 0;
  stage::Ref<stage::Table_View> table;
  stage::Ref<stage::Text_Field> search;
  std::string query;  // kept across a turn of the phone
  // In step with the table: row i of the table draws and acts on entry i here. An entry with
  // Position 0 is a heading, the others carry a home-list position counted from 1.
  std::vector<Home_Row> rows;
  float star_left = 0;  // where each row's star begins, across the screen
  std::shared_ptr<Common_Button> saved_button;
};

// Declared ahead because the overload with `keep` comes first and calls this one.
void Fill_Rows(const std::shared_ptr<Window_State>& state);

// The star's part of a row, at its right end: a tap there stars or unstars.
constexpr float Star_Width = 48;

// A text that is absent or not a string gives an empty string, so callers need no check of their
// own.
std::string Home_Text(App& app, std::string_view key) {
  const auto& node = Text_Node(app.Data->Language_Text, {"Home_Scene", key});
  return node.is_string() ? node.get<std::string>() : std::string();
}

std::string With_Name(std::string text, const std::string& name) {
  const std::string mark = "{name}";
  // The search goes on after the inserted name, so a name that itself holds the mark is not
  // replaced again and the loop ends. With "Add {name}" and the name "A{name}", the mark is found
  // at 4 and the next search starts at 4 + 7 = 11, the end of the text.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + name.size()))
    text.replace(at, mark.size(), name);
  return text;
}

// The request's names, by home-list position, grouped and filtered as the home list shows them.
std::vector<Home_Row> Rows_For(App& app, const Window_State& state) {
  Home_List_Request list{.Names = state.request.List, .Query = state.query};
  const auto& words = Text_Node(app.Data->Language_Text, {"Home_Scene", "Search_Words"});
  // Words runs parallel to Names: the text table counts from 1, so Names[0] takes entry 1. A
  // missing entry still adds an empty string, since skipping it would shift the words of the names
  // after it.
  for (size_t i = 0; i < list.Names.size(); ++i) {
    const auto& w = Text_Node(words, {static_cast<int>(i + 1)});
    list.Words.push_back(w.is_string() ? w.get<std::string>() : std::string());
  }
  // The settings keep calculation numbers; the list works in positions.
  auto positions = [](const std::vector<int>& numbers) {
    // Keeps the order of the numbers and drops those that no calculation in the catalogue has.
    std::vector<int> out;
    for (const int n : numbers)
      if (const auto* c = Find_Calculation_By_Number(n)) out.push_back(c->Position);
    return out;
  };
  // Read afresh on each call, so a star that has just been written shows at the next fill.
  const auto& settings = app.Data->Settings;
  list.Recent = positions(User_Settings::Recent(settings));
  list.Favourites = positions(User_Settings::Favourites(settings));
  list.Favourites_Heading = Home_Text(app, "Favourites_Heading");
  list.Recent_Heading = Home_Text(app, "Recent_Heading");
  list.All_Heading = Home_Text(app, "All_Heading");
  list.No_Match = Home_Text(app, "No_Match");
  return Home_Rows(list);
}

// A row's name: its left edge, type and wrap width (0 on one line), and the row's height.
constexpr float Row_Height = 45, Heading_Height = 28, Row_Right_Margin = 10, Row_Padding = 14;
struct Row_Text {
  float Left, Size, Wrap, Height;
};
// Fill_Rows uses this for a row's height and the render callback for its text, so both must pass
// the same width or a wrapped name would not match its row. For a width of 320 in larger type, a
// calculation wraps at 320 - 20 - 10 - 48 = 242 and a heading, which has no star, at 320 - 12 - 10
// = 298.
Row_Text Row_Text_Of(App& app, const Home_Row& row, float width) {
  const bool heading = row.Position == 0;
  const float left = heading ? 12 : 20, size = Body_Size(app, heading ? 12 : 14);
  const float standard_height = heading ? Heading_Height : Row_Height;
  if (Text_Scale(app) <= 1) return {left, size, 0, standard_height};
  // In larger type a long name wraps, and its row grows to hold it.
  const float wrap = width - left - Row_Right_Margin - (heading ? 0 : Star_Width);
  const auto layout = app.Stage.fonts().layout(heading ? Bold_Font(app) : Regular_Font(app), size, row.Text, wrap);
  // The standard height is a lower bound: for a calculation, text 20 high needs 34 and the row
  // stays at 45, while text 40 high makes it 54.
  return {left, size, wrap, std::max(standard_height, layout.height + Row_Padding)};
}

// The rows made anew, the list left where it was scrolled (as far as its new length
// allows); with `keep`, scrolled so that the row of that index stands where it stood.
void Fill_Rows(const std::shared_ptr<Window_State>& state, std::optional<size_t> keep) {
  auto* table = state->table.get();
  if (!table) return;
  // The scroll position is 0 at the top and negative further down. It and the kept row's place in
  // the view are taken before the refill, which deletes the rows they are measured from.
  const float position = table->content_position();
  const auto old_rows = state->rows;
  const float kept_top = keep ? table->row_top(*keep) + position : 0;
  Fill_Rows(state);
  if (keep && *keep < old_rows.size()) {
    // The same calculation in the same part of the list: the last of its rows when it
    // was in the list of all, the first otherwise.
    const int wanted = old_rows[*keep].Position;
    // Relies on the list of all coming last. With positions 0, 7, 0, 3, 7, a tap on index 1 finds
    // another 7 further down, so the first match is taken after the refill; a tap on index 4 finds
    // none, so the last match is taken.
    const bool in_all = std::none_of(old_rows.begin() + static_cast<std::ptrdiff_t>(*keep) + 1, old_rows.end(),
                                     [&](const Home_Row& r) { return r.Position == wanted; });
    std::optional<size_t> found;
    for (size_t i = 0; i < state->rows.size(); ++i)
      if (state->rows[i].Position == wanted && (in_all || !found)) found = i;
    // If the row stood 100 below the top of the view and now begins at 345 in the content, the
    // target is 100 - 345 = -245. If the calculation is no longer listed, the old position is
    // used.
    const float target = found ? kept_top - table->row_top(*found) : position;
    // A view of 400 with content of 1000 may scroll to -600. Content shorter than the view gives
    // 0, which keeps the lower bound of the clamp from passing its upper bound.
    const float lowest = std::min(0.f, table->view_height() - table->content_height());
    table->set_content_position(std::clamp(target, lowest, 0.f));
  }
}

// Stars or unstars a calculation; its row stays under the finger.
void Toggle_Favourite(const std::shared_ptr<Window_State>& state, size_t index) {
  // Goes from row to home-list position to calculation number, as the settings store numbers. The
  // range check also turns away headings, whose position is 0, before the catalogue is indexed
  // with position - 1.
  App& app = state->app;
  const int position = state->rows[index].Position;
  if (position < 1 || position > static_cast<int>(Calculation_Catalogue().size())) return;
  const int number = Calculation_Catalogue()[static_cast<size_t>(position - 1)].Calculation_Number;
  // The opposite of what the row shows is worked out here and handed to the write as a fixed
  // value, so the write sets a state and does not flip whatever it finds.
  const bool starred = !state->rows[index].Favourite;
  app.Header->Tell_If_Not_Saved(app.Data->Write_Settings([number, starred](Settings_Record& record) {
    User_Settings::Set_Favourite(record, number, starred);
  }),
                                "Alert_Message_Favourite_Not_Saved");
  // After the touch has been delivered: its row is drawn again.
  std::weak_ptr<Window_State> weak = state;
  // The window is held weakly: if it has gone by the time the deferred call runs, there is nothing
  // to redraw.
  app.Stage.defer([weak, index] {
    if (auto s = weak.lock()) Fill_Rows(s, index);
  });
}

// Replaces the rows first and the table's contents after, because the render callback reads the
// rows by index. It does nothing while there is no table, and leaves the scroll position to the
// overload with `keep`.
void Fill_Rows(const std::shared_ptr<Window_State>& state) {
  auto* table = state->table.get();
  if (!table) return;
  state->rows = Rows_For(state->app, *state);
  table->delete_all_rows();
  for (const auto& row : state->rows) {
    stage::Row_Options options;
    const float height = Row_Text_Of(state->app, row, table->view_width()).Height;
    // The table was created with Row_Height as its standard, so a height is given just for rows
    // that differ, such as a heading at 28.
    if (height != Row_Height) options.height = height;
    if (row.Position == 0) {
      // Both colours are the same, so a heading, which answers no tap, does not change under the
      // finger.
      options.color = Theme_Color(state->app, "Home_Selection_Window_Header_Color");
      options.over_color = options.color;
    }
    table->insert_row(options);
  }
}

// Opens the calculation at a home-list position; with a saved entry, its values loaded.
void Choose(const std::shared_ptr<Window_State>& state, const std::string& name, int position,
            const nlohmann::json& saved = nullptr) {
  // A position outside the catalogue skips the note in the recent list, but the scene is still
  // opened by name.
  App& app = state->app;
  // Copied, so that the callback given to Request_Close carries what it needs and does not read
  // the window's state while that is closing.
  const auto request = state->request;
  if (position >= 1 && position <= static_cast<int>(Calculation_Catalogue().size())) {
    // Only the list's order hangs on it: a failed save is not worth an alert.
    const int number = Calculation_Catalogue()[static_cast<size_t>(position - 1)].Calculation_Number;
    (void)app.Data->Write_Settings([number](Settings_Record& record) { User_Settings::Note_Recent(record, number); });
  }
  if (auto* field = state->search.get(); field && app.Stage.text_focus() == field) app.Stage.set_text_focus(nullptr);
  // Dumping a null value would give the text "null"; an empty string stands for no saved entry
  // instead.
  const std::string saved_entry = saved.is_null() ? std::string() : saved.dump();
  state->Request_Close([&app, request, name, saved_entry] {
    app.Scenes->set_variable("Calculation_Name", name);
    app.Scenes->set_variable("Calculation_Image", static_cast<double>(request.Image));
    if (stage::is_landscape(app.Functions->Current_Orientation))
      if (auto* v = app.Scenes->view(App::Home_Scene_Name)) v->alpha = 0.1f;
    // The scene's name is built from the request: the file name "Velmora" gives "Scripts.Velmora".
    // Of the divided scenes the first one is passed on, or an empty string if there are none.
    app.Functions->Change_Scene("Scripts." + request.File_Name,
                      {.effect = stage::Scene_Effect::slide_up,
                       .time = 250,
                       .params = {{"Name", name},
                                  {"Image", static_cast<double>(request.Image)},
                                  {"File_Name", request.File_Name},
                                  {"Divided_Scenes", request.Divided_Scenes.empty() ? std::string() : request.Divided_Scenes.front()},
                                  {"Saved_Entry", saved_entry}}});
  });
}

void Open_Saved_List(const std::shared_ptr<Window_State>& state) {
  App& app = state->app;
  // The button answers only when the window is open and at rest, not during its slide in or out.
  if (!app.Header->Scene_Selection_Window_Active || app.Header->Scene_Selection_Window_Transition) return;
  if (auto* field = state->search.get(); field && app.Stage.text_focus() == field) app.Stage.set_text_focus(nullptr);
  std::weak_ptr<Window_State> weak = state;
  app.Functions->Show_Saved_List_Window({.Calculation_Name =
                                             [weak](int number) {
                                               // Gives an empty name when the window has gone, the
                                               // number is unknown, or the position lies outside
                                               // this request's list. Positions count from 1, so
                                               // position 3 reads List[2].
                                               auto s = weak.lock();
                                               const auto* c = Find_Calculation_By_Number(number);
                                               if (!s || !c || c->Position < 1 ||
                                                   c->Position > static_cast<int>(s->request.List.size()))
                                                 return std::string();
                                               return s->request.List[static_cast<size_t>(c->Position - 1)];
                                             },
                                         .Open = [weak](int number, const nlohmann::json& entry) {
                                           // Checked again at the time of the tap, since the
                                           // window may have gone after the names were read. The
                                           // entry then goes through Choose like a tap on a row,
                                           // but with its values attached.
                                           auto s = weak.lock();
                                           const auto* c = Find_Calculation_By_Number(number);
                                           if (!s || !c || c->Position < 1 ||
                                               c->Position > static_cast<int>(s->request.List.size()))
                                             return;
                                           Choose(s, s->request.List[static_cast<size_t>(c->Position - 1)], c->Position,
                                                  entry);
                                         }});
}

// Runs once before the window slides in and again through Lay_Out. It builds the pieces from
// nothing each time, so anything that must outlast a turn has to live in the state, as the query
// does.
void Layout(const std::shared_ptr<Window_State>& state, const Orientation_Request& orientation) {
  App& app = state->app;
  auto* group = state->group.get();
  if (!group) return;
  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  const bool landscape = stage::is_landscape(orientation.Orientation);
  const float top = vp.origin_y, left = vp.origin_x, width = vp.visible_width, height = vp.visible_height;
  const float header_height = static_cast<float>(app.Header->Header_Height);

  // A turn of the phone keeps the search being typed, and its keyboard.
  const bool typing = state->search.get() && stage.text_focus() == state->search.get();
  // The old search field goes with these pieces, which is why its focus is read before this step.
  if (auto old = state->pieces.get()) old->remove_self();
  state->pieces = stage.new_group(*group);
  auto& pieces = *state->pieces;
  pieces.set_anchor(0, 0);

  // In landscape the body is as wide as the screen is high, and centred: on 800 by 360 it is 360
  // wide and begins at (800 - 360) / 2 = 220 from the left edge.
  const float body_width = landscape ? height : width;
  const float body_left = landscape ? left + (width - body_width) / 2 : left;
  // In portrait the list begins below the header: a tall screen shows more of it.
  const float body_top = landscape ? top : top + header_height;
  const float strip_height = landscape ? header_height : 40;
  const float search_size = Body_Size(app, 14);
  // At least 44 high, more when the type needs it: a line height of 17 gives 37 and so 44, a line
  // height of 30 gives 50.
  const float search_height = std::max(44.f, stage.fonts().line_height(Regular_Font(app), search_size) + 20);
  // The 60 left below the list hold the separator and the saved button. In portrait with a height
  // of 800, a header of 50 and a search part of 44, the list runs from 50 + 40 + 44 = 134 to 740.
  const float list_top = body_top + strip_height + search_height, list_bottom = top + height - 60;

  auto body = stage.new_rect(pieces, body_left, body_top, body_width, top + height - body_top);
  body->set_anchor(0, 0);
  body->fill = Theme_Color(app, "Home_Selection_Window_Background_Color");
  // Reports touches on the bare body as handled.
  body->on_touch = [](const stage::Touch_Event&) { return true; };
  auto strip = stage.new_rect(pieces, body_left, body_top, body_width, strip_height);
  strip->set_anchor(0, 0);
  strip->fill = Theme_Color(app, "Home_Selection_Window_Header_Color");
  const float title_size = landscape ? 18 : 22;
  auto title = stage.new_text(pieces,
                              app.Functions->Truncate_String({.Text = state->request.Title, .Width = body_width,
                                                              .Font_Name = Bold_Font(app), .Font_Size = title_size}),
                              body_left + body_width / 2, body_top + strip_height / 2, Bold_Font(app), title_size, 0,
                              stage::Text_Align::center);
  title->embossed = true;
  title->color = Theme_Color(app, "Home_Selection_Window_Title_Color");

  // The window's own pieces: what they run holds the window.
  state->star_left = body_left + body_width - Star_Width;
  // A thin frame: the field's white would melt into the light theme's list.
  auto frame = stage.new_rect(pieces, body_left + 9, body_top + strip_height + 4, body_width - 18, search_height - 8);
  frame->set_anchor(0, 0);
  frame->fill = Theme_Color(app, "List_Selection_Widget_Row_Line");
  // One unit further in than the frame on each side (10 against 9, and 20 off the width against
  // 18), so a line of the frame stays visible around it.
  auto field = stage.new_text_field(pieces, body_left + 10, body_top + strip_height + 5, body_width - 20, search_height - 10);
  field->set_anchor(0, 0);
  field->name = "Scene_Selection_Search";
  // The new field starts out empty; the query brings back what was typed before the turn.
  field->text = state->query;
  field->placeholder = Home_Text(app, "Search_Placeholder");
  field->font = Regular_Font(app);
  field->font_size = search_size;
  field->on_input = [s = state](const stage::Text_Field_Event& e) {
    // Events that leave the text as it was stop here, so the list is refilled just for a real
    // change of the query.
    if (e.phase != stage::Text_Field_Event::Phase::editing || e.text == s->query) return;
    s->query = e.text;
    // After the event: the rows are drawn again, and the field's own event is still running.
    s->app.Stage.defer([s] { Fill_Rows(s); });
  };
  // Focus is given when the finger lifts, not when it lands, and goes to the field the state holds
  // at that moment.
  field->on_touch = [&app, s = state](const stage::Touch_Event& e) {
    if (e.phase == stage::Touch_Phase::ended) app.Stage.set_text_focus(s->search);
    return true;
  };
  state->search = field;
  if (typing) app.Stage.set_text_focus(field);
  auto table = stage::Table_View::create(
      pieces, {.view = {.left = body_left,
                        .top = list_top,
                        .width = body_width,
                        .height = list_bottom - list_top,
                        .name = "Scene_Selection_List"},
               .row_height = Row_Height,
               .row_color = Theme_Color(app, "List_Selection_Widget_Row"),
               .over_color = Theme_Color(app, "List_Selection_Widget_Row_Hover"),
               .line_color = Theme_Color(app, "List_Selection_Widget_Row_Line"),
               .on_row_render =
                   [&app, s = state](stage::Row& row) {
                     // Fill_Rows swaps the rows before it empties the table, so an index from the
                     // table may lie beyond a list that has just become shorter.
                     if (row.index >= s->rows.size()) return;
                     const auto& entry = s->rows[row.index];
                     const bool heading = entry.Position == 0;
                     // Measured the same way as when the row's height was set, so wrapped text
                     // fits the row it is drawn in.
                     const Row_Text shown = Row_Text_Of(app, entry, row.width);
                     // On one line a long name is shortened before the star; in larger type it wraps.
                     const std::string label =
                         heading || shown.Wrap > 0
                             ? entry.Text
                             : app.Functions->Truncate_String({.Text = entry.Text, .Width = row.width - 20 - Star_Width,
                                                               .Font_Name = Regular_Font(app), .Font_Size = shown.Size});
                     auto text = app.Stage.new_text(*row.view, label, shown.Left, row.height / 2,
                                                    heading ? Bold_Font(app) : Regular_Font(app), shown.Size,
                                                    shown.Wrap, stage::Text_Align::left);
                     text->set_anchor(0, 0.5f);
                     text->color = Theme_Color(app, heading ? "Home_Selection_Window_Title_Color" : "List_Selection_Widget_Row_Text");
                     text->heading = heading;
                     if (heading) return;
                     // Told apart by its shape (filled or hollow), which every theme's row colour shows.
                     auto star = app.Stage.new_text(*row.view, entry.Favourite ? "\u2605" : "\u2606", row.width - Star_Width / 2,
                                                    row.height / 2, Regular_Font(app), Body_Size(app, 22), 0,
                                                    stage::Text_Align::center);
                     star->name = entry.Favourite ? "Favourite_Star_On" : "Favourite_Star_Off";
                     star->color = Theme_Color(app, "List_Selection_Widget_Row_Text");
                     // Says what a tap would do, not how things stand: removal for a starred
                     // calculation, adding for one that is not.
                     star->spoken = With_Name(Home_Text(app, entry.Favourite ? "Favourite_Remove" : "Favourite_Add"), entry.Text);
                   },
               .on_row_touch =
                   [s = state](const stage::Row_Touch& touch) {
                     // Drops headings and any index the current rows no longer reach, before the
                     // row is read below.
                     if (touch.index >= s->rows.size() || s->rows[touch.index].Position == 0) return;
                     if (touch.phase != stage::Row_Phase::release && touch.phase != stage::Row_Phase::tap) return;
                     // Both values are measured across the screen, not within the row. With a body
                     // 360 wide at the left edge the star's part begins at 360 - 48 = 312: a touch
                     // at 330 stars the calculation, one at 100 opens it.
                     if (touch.touch.x >= s->star_left)
                       Toggle_Favourite(s, touch.index);
                     else
                       Choose(s, s->rows[touch.index].Text, s->rows[touch.index].Position);
                   }});
  state->table = table;
  // Must follow the assignment of the table, since Fill_Rows reads it from the state and would
  // otherwise return at once or fill the old one.
  Fill_Rows(state);

  auto separator = stage.new_rect(pieces, body_left, list_bottom, body_width, 2);
  separator->set_anchor(0, 0);
  separator->fill = Theme_Color(app, "Home_Selection_Window_Header_Color");

  // Below the list, where the room was left empty: every calculation saved, newest first.
  // A button the window holds: held by the window, it would hold the window back.
  std::weak_ptr<Window_State> weak = state;
  // The state shares ownership of the button, so removing the old pieces does not release it; it
  // is destroyed here before its successor is made.
  if (state->saved_button) state->saved_button->Destroy();
  // Centred between the separator's lower edge and the bottom of the screen: with a list ending at
  // 740 on a height of 800, Y is (740 + 2 + 800) / 2 = 771. The width is 220, or less on a body
  // narrower than 260.
  state->saved_button = app.Functions->Create_Common_Button(
      {.X = body_left + body_width / 2,
       .Y = (list_bottom + 2 + top + height) / 2,
       .Width = std::min(220.f, body_width - 40),
       .Height = 30,
       .Caption = Home_Text(app, "Saved_Button"),
       .Function = [weak] {
         if (auto s = weak.lock()) Open_Saved_List(s);
       },
       .Display_Group = state->pieces});

  if (state->dim) state->dim->Change_Orientation();
  // While the window slides, its y belongs to the transition; at rest it is put back to 0.
  if (!app.Header->Scene_Selection_Window_Transition) group->y = 0;
}

}  // namespace

// Returns null when a selection window is already open or moving, so a caller should replace the
// pointer it holds only with a non-null result, as the home scene does. The request is moved into
// the state.
std::shared_ptr<Window> Show_Scene_Selection_Window(App& app, stage::Group& scene_view, Scene_Selection_Request request) {
  auto& header = *app.Header;
  if (header.Scene_Selection_Window_Active || header.Scene_Selection_Window_Transition) return nullptr;
  auto state = std::make_shared<Window_State>(app, std::move(request));
  state->Opening();

  auto& stage = app.Stage;
  const auto& vp = stage.viewport();
  state->group = stage.new_group(scene_view);
  state->Bind(state->group);
  state->group->set_anchor(0, 0);
  state->group->name = "Scene_Selection_Window";
  // The dimming layer lies behind the window; tapping it does nothing.
  state->dim = app.Functions->Show_Modal_Background({.Function = [] {}, .Full_Screen = false, .Display_Group = state->group});

  // The hooks below are stored in the state itself, so they take a plain pointer; a shared one
  // would make the state own itself and never be freed.
  Window_State* s = state.get();
  // Layout hands the state on to callbacks that share it, so the shared pointer is fetched again
  // here.
  state->Lay_Out = [s](const Orientation_Request& o) {
    Layout(s->Self<Window_State>(), o);
    return true;
  };
  state->Close = [s] {
    App& a = s->app;
    // Stopped first, or the slide in and the slide out would both be moving the same y.
    a.Stage.cancel_transition(s->opening);
    if (auto* field = s->search.get(); field && a.Stage.text_focus() == field) a.Stage.set_text_focus(nullptr);
    s->Closing();
    if (s->dim) s->dim->Destroy();
    const auto& v = a.Stage.viewport();
    // Slides back to where the opening began, one visible height down, and removes the group when
    // the slide is over.
    s->Animate_Out(s->group, {.y = v.visible_height, .time = 350, .easing = stage::Easing::in_back,
                              .on_complete = [s] {
                                if (auto g = s->group.get()) g->remove_self();
                              }});
  };

  Layout(state, {app.Functions->Current_Orientation});
  // Set after Layout, which may itself put y at 0. On a visible height of 800 the window then
  // travels from 800 to 0.
  state->group->y = vp.visible_height;  // just below the screen
  state->opening = state->Animate_In(state->group, {.y = 0.f, .time = 350, .delay = 200, .easing = stage::Easing::out_back,
                                                    .on_complete = [s] {
                                                      // Layout leaves y alone during the slide, so the
                                                      // resting place is fixed here once it ends.
                                                      if (auto g = s->group.get()) g->y = 0;
                                                    }},
                                     [s] {
                                       // The request's callback is optional and runs when the
                                       // window has come in, not when it closes.
                                       if (s->request.On_Complete) s->request.On_Complete();
                                     });
  return state;
}

}  // namespace velmora
