#include "velmora/app/scenes/calculation_scene.h"

#include <algorithm>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/button_bar.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"
#include "velmora/app/ui.h"
#include "velmora/core/saved_calculations.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/results.h"

namespace velmora {

namespace {
constexpr float Control_Width = 200;
// From a control's centre up to the top of its caption (lifted 20 above it, 20 high).
constexpr float Caption_Above_Field = 40;
}

Calculation_Scene::Calculation_Scene(App& app)
    : app_(app),
      texts_(app.Data->Language_Text),
      tables_(Build_Reference_Tables(texts_,
                                     Code_Edition_Of_Setting(app.Data->Settings.Code_Release))) {
  // The document as stored; when it cannot be read, the header's record of this run.
  settings_ = User_Settings::Load(*app_.Save_Me).value_or(app_.Data->Settings);
}

Calculation_Scene::~Calculation_Scene() = default;

void Calculation_Scene::create(stage::Group& view, const stage::Params& params) {
  auto& f = *app_.Functions;
  auto& header = *app_.Header;
  view_ = stage::Ref<stage::Group>(std::static_pointer_cast<stage::Group>(view.shared_from_this()));
  // The hooks are bound to the scene's view, which goes before the scene does: once it
  // has left the tree they do nothing.
  f.Clear_Fields_Function.Install(view_, [this] { return Clear_Fields(); });
  f.Results_Button_Function.Install(view_, [this] { return Results_Button(); });
  f.Current_Scene_Orientation_Handler.Install(view_, [this](const Orientation_Request&) {
    Orientation_Changed();
    return true;
  });
  name_ = stage::value_or<std::string>(stage::param(params, "Name"), "");
  const int image = static_cast<int>(stage::value_or<double>(stage::param(params, "Image"), Edition_Icon_Number));

  if (f.Show_Analytical_Events) app_.Services.analytics_event(name_);
  header.Set_Header_Text({name_});

  if (!f.Calculation_Icon_Sheet) f.Setup_Calculation_Icon_Sheet();
  const auto& vp = app_.Stage.viewport();
  logo_ = app_.Stage.new_image(view, f.Calculation_Icon_Sheet, image, 240, 240);
  logo_->alpha = static_cast<float>(app_.Properties->Colors.Alpha("Calculation_Logo_Alpha", 0.2));
  logo_->set_position(vp.content_width / 2, vp.content_height / 2);

  content_ = app_.Stage.new_group(view);
  content_->set_anchor(0, 0);
  content_->name = "Calculation_Scene_Content";
  Make_Scroll_View();

  calculation_ = Find_Calculation(texts_, name_);
  // Opened again after the language changed, under the name it had in the other language.
  for (const auto& entry : app_.Data->Languages.Entries()) {
    if (calculation_) break;
    const auto* other = Find_Calculation(app_.Data->Languages.Load_External_Language({.Number = entry.Number}), name_);
    if (!other) continue;
    calculation_ = other;
    name_ = Calculation_Name(texts_, *other);
    app_.Scenes->set_variable("Calculation_Name", name_);
    header.Set_Header_Text({name_});
  }
  if (calculation_) {
    header.Help_Window_Main_Text = velmora::Help_Window_Main_Text(texts_, *calculation_, tables_.Edition);
    calculation_number_ = calculation_->Calculation_Number;
    const auto positions = Positions();
    controls_.assign(calculation_->Inputs.size(), {});
    for (size_t i = 0; i < calculation_->Inputs.size(); ++i) {
      const auto& input = calculation_->Inputs[i];
      if (input.Kind == Input_Kind::List) {
        auto list = std::make_shared<Option_List>();
        if (input.Depends_On < 0) *list = Build_Option_List(*calculation_, static_cast<int>(i), tables_, texts_);
        option_lists_[std::string(input.List_Name)] = list;
      }
      // A dependent control appears once the control it depends on has a value.
      if (input.Depends_On < 0) Create_Control(static_cast<int>(i), positions[i]);
    }
    f.Load_Calculation_Function.Install(view_,
                                        [this](const Load_Calculation_Request& request) { return Load_Calculation(request); });
    f.Load_Calculation_Reference_Data.Calculation_Number = calculation_number_;
    Load_Saved_Entry(stage::value_or<std::string>(stage::param(params, "Saved_Entry"), ""));
  }
  Make_Scroll_Bar();
}

// Opened from the list of every saved calculation: the entry's values, loaded as the load
// window loads them.
void Calculation_Scene::Load_Saved_Entry(const std::string& text) {
  if (text.empty()) return;
  const auto entry = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
  if (!entry.is_object() || !entry.contains("Variables") || !entry["Variables"].is_array()) return;
  Load_Calculation_Request request;
  for (const auto& v : entry["Variables"]) {
    if (v.is_string()) request.Variables.emplace_back(v.get<std::string>());
    else if (v.is_number()) request.Variables.emplace_back(v.get<double>());
    else request.Variables.emplace_back(v.dump());
  }
  const auto unit = Saved_Calculations::Temperature_Unit(entry);
  request.Temperature = unit.value_or("");
  Load_Calculation(request);
  if (entry.contains("Name") && entry["Name"].is_string()) app_.Functions->Last_File_Name = entry["Name"].get<std::string>();
  if (!unit)
    app_.Header->Tell(Language(app_, "Common_Text", "Error"),
                      Language(app_, "Calculation_Save_Load", "Alert_Message_Unknown_Temperature_Unit"));
}

void Calculation_Scene::show(stage::Scene_Phase phase, stage::Group& view, const stage::Params& params) {
  if (phase != stage::Scene_Phase::did) return;
  auto& f = *app_.Functions;
  auto& header = *app_.Header;
  button_bar_ = f.Show_Calculation_Button_Bar();
  if (auto bar = button_bar_->Object) view.insert(bar);
  if (auto names = stage::param(params, "Disable_Buttons"); std::holds_alternative<std::string>(names)) {
    // A list of names, given as one text separated by commas.
    std::vector<std::string> list;
    std::string all = std::get<std::string>(names), item;
    for (char c : all + ",") {
      if (c == ',') {
        if (!item.empty()) list.push_back(item);
        item.clear();
      } else if (c != ' ') {
        item += c;
      }
    }
    if (!list.empty()) button_bar_->Disable_Button(list);
  }
  app_.Scenes->remove_scene(App::Home_Scene_Name);

  if (calculation_ && User_Settings::First_Help(settings_, calculation_number_) == 0) {
    // Refused while the menu or the calculator is there; then it is still due next time.
    header.Show_Help_Window({.Header = true});
    if (app_.Windows.State(window_name::Help_Window) == Window_Life::closed) return;
    const int number = calculation_number_;
    header.Tell_If_Not_Saved(
        app_.Data->Write_Settings([number](Settings_Record& record) { User_Settings::Set_First_Help(record, number, 1); }),
        "Alert_Message_Help_Not_Saved");
    User_Settings::Set_First_Help(settings_, number, 1);
  }
}

void Calculation_Scene::destroy(stage::Group& view) {
  auto& f = *app_.Functions;
  f.Last_File_Name = "";
  if (scroll_bar_) scroll_bar_->Destroy();
  scroll_bar_.reset();
  // A bar still sliding leaves with the view; its animation never ends then.
  f.Calculation_Button_Bar_Transition = false;
  button_bar_.reset();
  controls_.clear();
  option_lists_.clear();
  view.remove_all();
}

// Called by create and again at each orientation change, since the view's size comes from the
// viewport. The height leaves out two header heights. Controls and scroll bar still refer to the
// previous view afterwards, so the caller must update them.
void Calculation_Scene::Make_Scroll_View() {
  const auto& vp = app_.Stage.viewport();
  const auto& header = *app_.Header;
  auto old = scroll_view_;
  scroll_view_ = stage::Scroll_View::create(
      *view_, {.left = vp.origin_x,
               .top = static_cast<float>(header.Bottom_Of_Header),
               .width = vp.visible_width,
               .height = vp.visible_height - 2 * static_cast<float>(header.Header_Height),
               .horizontal_scroll = false,
               .bottom_padding = 15,
               .hide_indicator = true,
               .name = "Calculation_Scene_Scroll_View",
               .listener = [this](const stage::Scroll_Event& e) {
                 // Scroll events can come while there is no bar, as between create's call of
                 // Make_Scroll_View and its call of Make_Scroll_Bar.
                 if (scroll_bar_) scroll_bar_->Move_Scroll_Bar(e);
               }});
  // The content group moves into the new view before the old one goes.
  scroll_view_->insert(content_);
  if (auto o = old.get()) o->remove_self();
  // Keep the back-to-front order: logo, scroll view, scroll bar, button bar.
  if (auto logo = logo_.get()) logo->to_back();
}

// Replaces the bar instead of adjusting it, because it is tied to one scroll view and that view's
// height. Call it after Make_Scroll_View.
void Calculation_Scene::Make_Scroll_Bar() {
  const auto& vp = app_.Stage.viewport();
  if (scroll_bar_) scroll_bar_->Destroy();
  scroll_bar_ = app_.Functions->Create_Scroll_Bar({.Scroll_View_Reference = scroll_view_,
                                                   .X = vp.origin_x,
                                                   .Y = static_cast<float>(app_.Header->Bottom_Of_Header),
                                                   .Width = 5,
                                                   .Height = scroll_view_->view_height(),
                                                   .Display_Group = view_});
  // The new bar joins the same view as the button bar, so the button bar is raised again to stay
  // on top. During create there is no button bar yet.
  if (button_bar_ && button_bar_->Object) button_bar_->Object->to_front();
}

std::vector<stage::Point> Calculation_Scene::Positions() const {
  std::vector<stage::Point> at;
  if (!calculation_) return at;
  const auto& vp = app_.Stage.viewport();
  const float W = vp.visible_width, H = vp.visible_height, h = static_cast<float>(app_.Header->Header_Height);
  const bool landscape = stage::is_landscape(app_.Functions->Current_Orientation);
  const auto& inputs = calculation_->Inputs;
  at.resize(inputs.size());
  // Forms of more than three inputs: one column in portrait, in the order of their places;
  // two columns in landscape, where a place left out leaves its cell empty.
  if (calculation_->Position == Calculation_Position::Conductor_Ampacity || inputs.size() > 3) {
    // Landscape: three rows in view between the header and the button bar (as high as the
    // header), the fourth's caption wholly below the bar's top, never cut in half by it.
    const float in_view = H - 2 * h, first_row = H / 6;
    const float row_step = std::max(H / 4, (in_view - first_row + Caption_Above_Field) / 3 + 2);
    for (size_t i = 0; i < inputs.size(); ++i) {
      const int place = inputs[i].Form_Place - 1;
      if (landscape) {
        const int row = place / 2, column = place % 2;
        at[i] = {W / 2 + (column == 0 ? -W / 4 : W / 4), first_row + static_cast<float>(row) * row_step};
      } else {
        const auto rank = std::count_if(inputs.begin(), inputs.end(),
                                        [&](const Input_Definition& other) { return other.Form_Place - 1 < place; });
        at[i] = {W / 2, H / 10 + static_cast<float>(rank) * H / 6};
      }
    }
    Make_Room_For_Titles(at);
    return at;
  }
  std::vector<float> ys;
  switch (inputs.size()) {
    case 1: ys = {H / 2 - h}; break;
    case 2: ys = {H / 2 - H / 4 - h, H / 2 + H / 4 - h}; break;
    default: ys = {H / 2 - H / 4 - h, H / 2 - h, H / 2 + H / 4 - h}; break;
  }
  for (size_t i = 0; i < inputs.size(); ++i) at[i] = {W / 2, ys[std::min(i, ys.size() - 1)]};
  Make_Room_For_Titles(at);
  return at;
}

// Titles in larger type may wrap and stand taller than the places above leave them:
// each row then moves down until its titles clear the row above (and the first the
// top), and the form scrolls. At the standard size every form already has that room.
void Calculation_Scene::Make_Room_For_Titles(std::vector<stage::Point>& at) const {
  constexpr float Face_Half = 20, Title_Lift = 20, Title_Width = Control_Width + 150, Title_Size = 16, Gap = 8;
  auto& fonts = app_.Stage.fonts();
  const float size = Body_Size(app_, Title_Size), wrap = Form_Title_Width(app_, Title_Width);
  std::map<float, float> tallest;  // by row: the tallest title in it
  for (size_t i = 0; i < at.size(); ++i) {
    const auto title = Input_Title(texts_, calculation_->Inputs[i]);
    const float height = title.empty() ? 0 : fonts.layout(Bold_Font(app_), size, title, wrap).height;
    tallest[at[i].y] = std::max(tallest[at[i].y], height);
  }
  std::map<float, float> moved;  // by row: where it stands now
  float below = 0;               // the lowest edge of the row above
  for (const auto& [y, title] : tallest) {
    const float to = std::max(y, below + Gap + title + Title_Lift);
    moved[y] = to;
    below = to + Face_Half;
  }
  for (auto& point : at) point.y = moved[point.y];
}

void Calculation_Scene::Create_Control(int index, const stage::Point& at) {
  auto& f = *app_.Functions;
  const auto& texts = texts_;
  const auto& input = calculation_->Inputs[static_cast<size_t>(index)];
  Control control;
  if (input.Kind == Input_Kind::List) {
    User_List_Parameters p{.X = at.x,
                           .Y = at.y,
                           .Width = Control_Width,
                           .Title = Input_Title(texts, input),
                           .List = option_lists_[std::string(input.List_Name)],
                           .Sort = input.Sort,
                           .Help_Text = Input_Help(texts, input, tables_.Edition),
                           .Scroll_View_Reference = scroll_view_,
                           .Display_Group = content_};
    if (input.Font_Size > 0) p.Font_Size = static_cast<float>(input.Font_Size);
    if (!calculation_->Dependents_Of(index).empty()) {
      // The control runs these only while it is on the stage, inside this scene's view.
      p.On_Complete = [this, index] { Choice_Made(index); };
      p.Clear_On_Complete = [this, index] { Remove_Dependents(index); };
    }
    control.List = f.Create_User_List(p);
  } else {
    control.Input = f.Create_User_Input({.X = at.x,
                                         .Y = at.y,
                                         .Width = Control_Width,
                                         .Caption = Default_Value(input, app_.Data->Units),
                                         .End_Text = End_Text(input, app_.Data->Units),
                                         .Title = Input_Title(texts, input),
                                         .Help_Text = Input_Help(texts, input, tables_.Edition),
                                         .Scroll_View_Reference = scroll_view_,
                                         .Minus_Active = false,
                                         .Disable_Decimal = input.Disable_Decimal,
                                         .Whole_Digits = Digit_Limit_Of(input).Whole,
                                         .Decimal_Digits = Digit_Limit_Of(input).Decimals,
                                         .Display_Group = content_});
  }
  controls_[static_cast<size_t>(index)] = std::move(control);
}

// Empties the slot but keeps it in the vector, so later indexes don't shift. On an empty slot it
// does nothing, which lets callers remove dependents without checking whether they were created.
void Calculation_Scene::Remove_Control(int index) {
  auto& c = controls_[static_cast<size_t>(index)];
  if (c.List) c.List->Destroy();
  if (c.Input) c.Input->Destroy();
  c = {};
}

void Calculation_Scene::Choice_Made(int index) {
  // The value already chosen, chosen again: what was chosen below it stays.
  const auto& parent = controls_[static_cast<size_t>(index)];
  const std::string value = parent.List ? parent.List->Get_Selection() : std::string();
  auto built = dependents_built_for_.find(index);
  if (built != dependents_built_for_.end() && built->second == value) return;
  Rebuild_Dependents(index);
}

void Calculation_Scene::Remove_Dependents(int index) {
  if (!calculation_) return;
  dependents_built_for_.erase(index);
  for (int d : calculation_->Dependents_Of(index)) Remove_Control(d);
}

void Calculation_Scene::Rebuild_Dependents(int index) {
  if (!calculation_) return;
  Remove_Dependents(index);
  const auto& parent = controls_[static_cast<size_t>(index)];
  const std::string value = parent.List ? parent.List->Get_Selection() : std::string();
  const auto positions = Positions();
  for (int d : calculation_->Dependents_Of(index)) {
    const auto& input = calculation_->Inputs[static_cast<size_t>(d)];
    auto& list = option_lists_[std::string(input.List_Name)];
    if (!list) list = std::make_shared<Option_List>();
    *list = Build_Option_List(*calculation_, d, tables_, texts_, value);
    Create_Control(d, positions[static_cast<size_t>(d)]);
  }
  dependents_built_for_[index] = value;
}

std::shared_ptr<Option_List> Calculation_Scene::Option_List_Named(const std::string& name) const {
  // Uses find because indexing the map would add an empty entry for an unknown name.
  auto it = option_lists_.find(name);
  return it == option_lists_.end() ? nullptr : it->second;
}

Results_Array Calculation_Scene::Values() const {
  Results_Array values;
  for (const auto& c : controls_) {
    if (c.List) values.emplace_back(c.List->Get_Value());
    else if (c.Input) values.push_back(c.Input->Get_Selection());
    else values.emplace_back(std::string());
  }
  return values;
}

bool Calculation_Scene::Results_Button() {
  if (!calculation_) return true;
  auto& header = *app_.Header;
  const auto results = Compute_Results(*calculation_, Values(), tables_, texts_, app_.Data->Units);
  if (results.Is_Alert) {
    app_.Functions->Create_User_Alert({.Title = results.Alert_Title, .Text = results.Alert_Text});
    return true;
  }
  header.Show_Results_Window({.Header_Text = results.Header_Text,
                              .Results_Text = results.Results_Text,
                              .Answer = results.Answer,
                              .Working_Text = results.Working_Text,
                              .Calculation_Number = results.Calculation_Number,
                              .Results_Array = results.Values,
                              .Temperature = Has_Temperature() ? app_.Data->Units.Temperature : std::string(),
                              .Edition = Code_Edition_Name(tables_.Edition)});
  return true;
}

bool Calculation_Scene::Clear_Fields() {
  if (!calculation_) return true;
  for (size_t i = 0; i < controls_.size(); ++i) {
    auto& c = controls_[i];
    if (c.List) c.List->Clear_Selection();
    if (c.Input) c.Input->Clear_Selection();
  }
  for (size_t i = 0; i < controls_.size(); ++i)
    if (calculation_->Inputs[i].Depends_On >= 0) Remove_Control(static_cast<int>(i));
  dependents_built_for_.clear();
  for (auto& [name, list] : option_lists_)
    if (list)
      for (auto& entry : *list) entry.Selected = false;
  return true;
}

bool Calculation_Scene::Has_Temperature() const {
  if (!calculation_) return false;
  return std::any_of(calculation_->Inputs.begin(), calculation_->Inputs.end(),
                     [](const Input_Definition& input) { return input.Temperature_End_Text; });
}

// A temperature saved under the other unit comes back converted, so that the same inputs
// give the same answer; every other value, and a temperature of an entry that recorded
// no unit, as saved.
Stored_Value Calculation_Scene::Restored_Value(size_t index, const Stored_Value& value,
                                               const std::string& saved_unit) const {
  if (!calculation_->Inputs[index].Temperature_End_Text) return value;
  const auto number = Stored_Number(value);
  if (!number) return value;
  const double converted = app_.Data->Units.Saved_Temperature(*number, saved_unit);
  return converted == *number ? value : Stored_Value(converted);
}

bool Calculation_Scene::Load_Calculation(const Load_Calculation_Request& request) {
  if (!calculation_ || request.Variables.empty()) return true;
  // Saved under any edition, or before choices had identities: the same choices now.
  // Saved under another language: its captions become this language's.
  std::vector<Text_Table> other_tables;
  for (const auto& entry : app_.Data->Languages.Entries())
    if (entry.Number != Text_Node(texts_, {"Number"}))
      other_tables.push_back(app_.Data->Languages.Load_External_Language({.Number = entry.Number}));
  std::vector<const Text_Table*> others;
  for (const auto& table : other_tables) others.push_back(&table);
  const Results_Array values = Translated_Values(*calculation_, Canonical_Values(*calculation_, request.Variables),
                                                 texts_, others, tables_.Edition);
  auto set = [&](size_t i) {
    if (i >= values.size() || i >= controls_.size()) return;
    auto& c = controls_[i];
    if (c.List) c.List->Set_Selection(Stored_Text(values[i]));
    if (c.Input) c.Input->Set_Selection(Restored_Value(i, values[i], request.Temperature));
  };
  // Independent controls first; a control that others depend on rebuilds them before
  // they are set from the following values.
  for (size_t i = 0; i < controls_.size(); ++i) {
    if (calculation_->Inputs[i].Depends_On >= 0) continue;
    set(i);
    if (!calculation_->Dependents_Of(static_cast<int>(i)).empty()) {
      Rebuild_Dependents(static_cast<int>(i));
      for (int d : calculation_->Dependents_Of(static_cast<int>(i))) set(static_cast<size_t>(d));
    }
  }
  return true;
}

// The order matters: the controls are handed the new scroll view, so it is made first, and the bar
// comes last because it measures that view. The controls are moved, not recreated, and so keep
// their values. Empty slots are skipped; a dependent created later takes its place from Positions
// at that time.
void Calculation_Scene::Orientation_Changed() {
  const auto& vp = app_.Stage.viewport();
  if (auto logo = logo_.get()) logo->set_position(vp.content_width / 2, vp.content_height / 2);
  Make_Scroll_View();
  const auto positions = Positions();
  for (size_t i = 0; i < controls_.size(); ++i) {
    auto& c = controls_[i];
    if (c.List)
      c.List->Set_Properties({.X = positions[i].x, .Y = positions[i].y, .Scroll_View_Reference = scroll_view_});
    if (c.Input)
      c.Input->Set_Properties({.X = positions[i].x, .Y = positions[i].y, .Scroll_View_Reference = scroll_view_});
  }
  Make_Scroll_Bar();
}

// The factory keeps a reference to app, so app must outlive the registration. Each call of it
// makes a new scene, whose constructor takes over the hooks.
void Register_Calculation_Scene(App& app) {
  app.Scenes->register_scene(App::Calculation_Scene_Name, [&app] { return std::make_unique<Calculation_Scene>(app); });
}

}  // namespace velmora
