// The Save Calculation window: a small panel that zooms in over the results window, takes
// a name in the platform's text field and stores the calculation's inputs under it.

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/saved_calculations.h"
#include "velmora/reference/values.h"

namespace velmora {

namespace {
constexpr float Body_Width = 240, Body_Height = 125, Strip_Height = 26;
constexpr float Close_Mark_Inset = 15;
constexpr float Prompt_Width = 230, Prompt_Lift = 25;
constexpr float Field_Width = 180, Field_Height = 25;
constexpr float Limit_Y = 20, Limit_Size = 10;  // the limit's line, below the field
constexpr float Button_Width = 80, Button_Offset = 55, Button_Lift = 20;
constexpr float Landscape_Lift = 80;  // room below for the device's keyboard
constexpr float Start_Scale = 0.01f;
constexpr double Zoom_Time = 350;
constexpr double Overwrite_Delay = 500;  // after Yes, once the question has gone
constexpr size_t Shortest_Name = 4;      // bytes of the trimmed name

}  // namespace

// One showing of the save window: it is the window, with its own life.
struct Save_Window_State : Window {
  Header& header;
  Results_Window_Request request;

  std::shared_ptr<Modal_Background> dim;
  stage::Ref<stage::Group> window;  // at the body's centre; zooms about it
  stage::Ref<stage::Rect> body, strip;
  stage::Ref<stage::Text> title, close_mark, prompt, limit;
  std::shared_ptr<Common_Button> save_button, close_button;
  stage::Ref<stage::Text_Field> field;  // only once the opening zoom has ended
  stage::Orientation orientation = stage::Orientation::portrait;  // the one the window was last laid out for
  stage::Transition_Id zoom = 0;
  bool overwrite_pending = false;  // Yes was given; the entry is replaced shortly
  bool moving_aside = false;       // Move Aside was given; done shortly, once the question has gone
  // What the reading of the save found wrong with the document, told with the success.
  std::string damage;

  Save_Window_State(Header& h, Results_Window_Request r)
      : Window(h.app, window_name::Save_Window), header(h), request(std::move(r)) {}

  App& app() { return header.app; }

  static void Open(Header& h, const Results_Window_Request& request) {
    if (h.Save_Calculation_Window_Active || h.Save_Calculation_Window_Transition) return;
    auto s = std::make_shared<Save_Window_State>(h, request);
    h.save_window_ = s;
    s->Start();
  }

  void Start() {
    App& a = app();
    Opening();
    Window::Close = [this] { Close(); };
    Window::Lay_Out = [this](const Orientation_Request& r) {
      if (Settled()) Lay_Out(r.Orientation);
      return true;
    };
    // The background, which the window holds, must not hold it.
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    dim = a.Functions->Show_Modal_Background({.Function = [weak] {
                                                if (auto s = weak.lock()) s->Close();
                                              },
                                              .Full_Screen = true,
                                              .Display_Group = a.Header_Group,
                                              .Name = "Save_Calculation_Window_Background"});
    Build();
    Bind(window);
    Lay_Out(a.Functions->Current_Orientation);
    window->x_scale = window->y_scale = Start_Scale;
    zoom = Animate_In(
        window,
        {.x_scale = Window_Scale(),
         .y_scale = Window_Scale(),
         .time = Zoom_Time,
         .easing = stage::Easing::out_back,
         .on_complete =
             [this] {
               if (auto* w = window.get()) w->x_scale = w->y_scale = Window_Scale();
             }},
        [this] {
          // A turn of the device during the zoom found the window moving and left it alone.
          Lay_Out(app().Functions->Current_Orientation);
          Make_Field(app().Functions->Last_File_Name);
        });
  }

  void Build() {
    App& a = app();
    auto& stage = a.Stage;
    window = stage.new_group(header.Get_Header_Group());
    window->name = "Save_Calculation_Window";

    body = stage.new_rect(*window, 0, 0, Body_Width, Body_Height);
    body->name = "Save_Calculation_Window_Body";
    body->fill = Theme_Color(a, "Save_Calculation_Window");
    body->on_touch = [](const stage::Touch_Event&) { return true; };

    strip = stage.new_rect(*window, 0, -Body_Height / 2 + Strip_Height / 2, Body_Width, Strip_Height);
    strip->name = "Save_Calculation_Window_Header";
    strip->fill = Theme_Color(a, "Save_Calculation_Window_Header");
    strip->on_touch = [](const stage::Touch_Event&) { return true; };

    const float strip_y = -Body_Height / 2 + Strip_Height / 2;
    const stage::Color title_color = Theme_Color(a, "Save_Calculation_Window_Header_Title");
    title = stage.new_text(*window, Language(a, "Calculation_Save_Load", "Save_Header_Title"), 0, strip_y,
                           Bold_Font(a), 16, 0, stage::Text_Align::center);
    title->name = "Save_Calculation_Window_Title";
    title->color = title_color;

    close_mark = stage.new_text(*window, "X", Body_Width / 2 - Close_Mark_Inset, strip_y, Bold_Font(a), 20, 0,
                                stage::Text_Align::center);
    close_mark->name = "Save_Calculation_Window_Close_Mark";
    close_mark->color = title_color;
    // The window's own pieces hold it; the buttons, which it holds, must not.
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    close_mark->on_touch = [s = Self<Save_Window_State>(), mark = stage::Ref<stage::Object>(close_mark)](const stage::Touch_Event& e) {
      if (e.phase == stage::Touch_Phase::began) {
        s->app().Stage.set_focus(mark, e.id);
      } else if (e.phase == stage::Touch_Phase::ended || e.phase == stage::Touch_Phase::cancelled) {
        s->app().Stage.set_focus(nullptr, e.id);
        if (e.phase == stage::Touch_Phase::ended) s->Close();
      }
      return true;
    };

    prompt = stage.new_text(*window, Language(a, "Calculation_Save_Load", "Save_Window_Text"), 0, -Prompt_Lift,
                            Bold_Font(a), 14, Prompt_Width, stage::Text_Align::center);
    prompt->name = "Save_Calculation_Window_Prompt";
    prompt->color = Theme_Color(a, "Alert_Window_Widget_Text");

    // The longest name it takes, said small between the field and the buttons.
    limit = stage.new_text(*window,
                           Language(a, "Calculation_Save_Load", "Save_Window_Limit_Text_1") +
                               std::to_string(Saved_Calculations::Longest_Name) +
                               Language(a, "Calculation_Save_Load", "Save_Window_Limit_Text_2"),
                           0, Limit_Y, Regular_Font(a), Limit_Size, Prompt_Width, stage::Text_Align::center);
    limit->name = "Save_Calculation_Window_Limit";
    limit->color = Theme_Color(a, "Alert_Window_Widget_Text");

    const float buttons_y = Body_Height / 2 - Button_Lift;
    save_button = a.Functions->Create_Common_Button({.X = -Button_Offset,
                                                     .Y = buttons_y,
                                                     .Width = Button_Width,
                                                     .Fixed_Height = true,
                                                     .Caption = Language(a, "Common_Text", "Save_Text"),
                                                     .Function = [weak] {
                                                       if (auto s = weak.lock()) s->Save();
                                                     },
                                                     .Display_Group = window});
    close_button = a.Functions->Create_Common_Button({.X = Button_Offset,
                                                      .Y = buttons_y,
                                                      .Width = Button_Width,
                                                      .Fixed_Height = true,
                                                      .Caption = Language(a, "Common_Text", "Close_Text"),
                                                      .Function = [weak] {
                                                        if (auto s = weak.lock()) s->Close();
                                                      },
                                                      .Display_Group = window});
  }

  // The body's place for an orientation; the pieces stand relative to it. The name
  // field, a platform field that does not follow the display, is made anew at its place.
  // The whole window grows with the user's text size, as far as it stays on the screen
  // (in landscape above the room kept for the device's keyboard).
  float Window_Scale() {
    constexpr float Margin = 5;
    const auto& vp = app().Stage.viewport();
    const float lift = stage::is_landscape(orientation) ? Landscape_Lift : 0;
    const float centre = vp.content_height / 2 - lift;
    const float wide = (vp.visible_width - 2 * Margin) / Body_Width;
    const float above = 2 * (centre - vp.origin_y - Margin) / Body_Height;
    const float below = 2 * (vp.origin_y + vp.visible_height - Margin - centre) / Body_Height;
    return std::max(1.f, std::min({Text_Scale(app()), wide, above, below}));
  }

  void Lay_Out(stage::Orientation new_orientation) {
    auto* w = window.get();
    if (!w) return;
    orientation = new_orientation;
    const auto& vp = app().Stage.viewport();
    const float lift = stage::is_landscape(orientation) ? Landscape_Lift : 0;
    w->set_position(vp.content_width / 2, vp.content_height / 2 - lift);
    if (Settled()) w->x_scale = w->y_scale = Window_Scale();
    if (dim) dim->Change_Orientation();
    if (field) Make_Field(field->text);
  }

  // By value: the text may be the old field's own, which goes first.
  void Make_Field(std::string text) {
    App& a = app();
    auto& stage = a.Stage;
    if (auto* old = field.get()) old->remove_self();
    auto* w = window.get();
    if (!w) return;
    field = stage.new_text_field(*w, 0, 0, Field_Width, Field_Height);
    field->name = "Save_Calculation_Window_Field";
    field->text = std::move(text);
    field->font = Regular_Font(a);
    field->font_size = 14;
    // One of the window's pieces: what it runs holds the window.
    auto self = Self<Save_Window_State>();
    field->on_input = [self](const stage::Text_Field_Event& e) {
      if (e.phase != stage::Text_Field_Event::Phase::submitted) return;
      // After the event has been delivered: the save takes the field's focus away.
      self->app().Stage.defer([self] { self->Save(); });
    };
    // A tap on the field gives it the keyboard, as a platform field does.
    field->on_touch = [self](const stage::Touch_Event& e) {
      if (e.phase == stage::Touch_Phase::ended) self->Focus_Field();
      return true;
    };
    // The platform field would show through an alert.
    field->visible = !a.Functions->User_Alert_Active;
    if (field->visible) Focus_Field();
  }

  void Focus_Field() {
    if (field && field->visible) app().Stage.set_text_focus(field);
  }
  void Hide_Field() {
    if (auto* f = field.get()) {
      if (app().Stage.text_focus() == f) app().Stage.set_text_focus(nullptr);
      f->visible = false;
    }
  }
  void Show_Field() {
    // After Yes the field stays hidden until the save has been reported.
    if (Leaving() || overwrite_pending) return;
    if (auto* f = field.get()) f->visible = true;
  }

  // An alert over the window, with the field hidden until it has closed; `after` runs
  // then (at once when no alert could be shown).
  void Alert(User_Alert_Parameters parameters, std::function<void()> after) {
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    parameters.On_Complete = [weak, after] {
      if (auto s = weak.lock()) s->Show_Field();
      if (after) after();
    };
    Hide_Field();
    auto done = parameters.On_Complete;
    if (!app().Functions->Create_User_Alert(parameters)) done();
  }

  void Try_Again(const char* key) { Try_Again_Saying(Language(app(), "Calculation_Save_Load", key)); }
  void Try_Again_Saying(const std::string& text) {
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    Alert({.Title = Language(app(), "Common_Text", "Alert_Please_Try_Again_Text"), .Text = text},
          [weak] {
            if (auto s = weak.lock()) s->Focus_Field();
          });
  }

  void Save() {
    App& a = app();
    if (!Settled() || overwrite_pending || !field) return;
    if (a.Functions->User_Alert_Active || a.Functions->User_Alert_Transition) return;
    a.Stage.set_text_focus(nullptr);

    auto loaded = Saved_Calculations::Load(*a.Save_Me);
    if (const auto said = Saved_Calculations::Damage_Text(loaded, header.app.Data->Language_Text); !said.empty()) damage = said;
    // Bytes that are no text cannot be saved as typed (nor found again by the same name).
    if (!Saved_Calculations::Valid_Utf8(field->text)) return Try_Again("Alert_Message_Name_Not_Text");
    const std::string name = Saved_Calculations::Normal_Name(field->text);
    field->text = name;
    if (name.size() < Shortest_Name) return Try_Again("Alert_Message_Not_Enough_Characters");
    if (Saved_Calculations::Name_Length(name) > Saved_Calculations::Longest_Name)
      return Try_Again_Saying(Language(a, "Calculation_Save_Load", "Alert_Message_Too_Many_Characters_1") +
                              std::to_string(Saved_Calculations::Longest_Name) +
                              Language(a, "Calculation_Save_Load", "Alert_Message_Too_Many_Characters_2"));
    // Something stands in the document's place that can be neither read nor kept aside:
    // writing ours could destroy it, and trying again cannot help.
    if (!loaded.Ok && loaded.Unreadable) return Blocked();
    Write(name, /*overwrite=*/false);
  }

  // Stores the entry of `name` in the document as it is on the device when written
  // (another run or tab may have saved since the window opened): only this entry is
  // added, or with `overwrite` its values replaced.
  void Write(const std::string& name, bool overwrite) {
    App& a = app();
    struct Outcome {
      bool Exists = false, Blocked = false;
      bool Made = false;  // applied once: any later application makes it again
    };
    auto outcome = std::make_shared<Outcome>();
    const int number = request.Calculation_Number;
    const nlohmann::json values = New_Entry(name);
    // Self-contained (values, not this window): the store may apply it again later.
    const bool saved = Saved_Calculations::Update(*a.Save_Me, [outcome, number, values, overwrite](Saved_Calculations::Loaded& loaded) {
      const bool again = std::exchange(outcome->Made, true);
      if (!loaded.Ok) {
        outcome->Blocked = loaded.Unreadable;
        return false;
      }
      nlohmann::json* slot = Saved_Calculations::Slot(loaded.Document, number);
      if (!slot) return false;
      const std::string& entry_name = values["Name"].get_ref<const std::string&>();
      if (const auto place = Saved_Calculations::Find(*slot, entry_name)) {
        auto& entry = (*slot)[*place];
        if (!overwrite) {
          if (again && entry == values) return true;  // stored already, exactly so
          outcome->Exists = true;
          return false;
        }
        entry = values;  // its values, their unit and the edition they were worked under
        return true;
      }
      slot->push_back(values);
      return true;
    });
    if (saved) return Saved(name);
    if (outcome->Exists) return Ask_Overwrite(name);
    if (outcome->Blocked) return Blocked();
    Try_Again("Alert_Message_Save_Failed");
  }

  // The entry of a name: the values and, when they hold a temperature, its unit, so that
  // loading under the other unit can convert it; the edition; the moment of saving.
  nlohmann::json New_Entry(const std::string& name) const {
    nlohmann::json entry = {{"Name", name}};
    entry["Variables"] = To_Json(request.Results_Array);
    if (!request.Temperature.empty()) entry["Temperature"] = request.Temperature;
    // The edition it was worked under; loading reads the inputs under any edition.
    if (!request.Edition.empty()) entry["Edition"] = request.Edition;
    // When, for the list of every saved calculation; an overwrite is saved anew.
    const auto now = header.app.Calendar();
    entry["Saved"] = Saved_Calculations::Saved_Stamp(now.utc_seconds, now.offset_minutes);
    return entry;
  }

  void Ask_Overwrite(const std::string& name) {
    App& a = app();
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    Alert({.Title = Language(a, "Common_Text", "Alert_Please_Try_Again_Text"),
           .Text = Language(a, "Calculation_Save_Load", "Alert_Message_Existing_Name_Found"),
           .Buttons = {{.Caption = Language(a, "Common_Text", "Yes_Text"),
                        .Function =
                            [weak, name] {
                              auto s = weak.lock();
                              if (!s) return;
                              s->overwrite_pending = true;
                              s->app().Stage.timer(stage::Ref<stage::Object>(s->app().Header_Group), Overwrite_Delay, [weak, name] {
                                if (auto s = weak.lock()) s->Overwrite(name);
                              });
                            },
                        .Closes = true},
                       {.Caption = Language(a, "Common_Text", "No_Text"), .Closes = true}}},
          [weak] {
            // No (or the alert's own close) leaves the window open for another name.
            if (auto s = weak.lock(); s && !s->overwrite_pending) s->Focus_Field();
          });
  }

  void Overwrite(const std::string& name) {
    overwrite_pending = false;
    Write(name, /*overwrite=*/true);
  }

  // What stands where the saved calculations are kept, as the user is told of it.
  std::string Blocker_Text() {
    const char* key = "Blocked_By_Something";
    switch (app().Save_Me->Kind_Of(Saved_Calculations::Document_Name)) {
      case stage::storage::kind::folder: key = "Blocked_By_Folder"; break;
      case stage::storage::kind::pipe: key = "Blocked_By_Pipe"; break;
      case stage::storage::kind::file: key = "Blocked_By_File"; break;
      default: break;
    }
    return Language(app(), "Calculation_Save_Load", key);
  }

  // The document's place is taken by something that can be neither read nor copied
  // aside: every save would fail the same way, so the user is told what is there and
  // offered to move it out of the way under a new name.
  void Blocked() {
    App& a = app();
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    Alert({.Title = Language(a, "Calculation_Save_Load", "Alert_Title_Save_Blocked"),
           .Text = Blocker_Text() + Language(a, "Calculation_Save_Load", "Alert_Message_Save_Blocked"),
           .Buttons = {{.Caption = Language(a, "Calculation_Save_Load", "Move_Aside_Text"),
                        .Function =
                            [weak] {
                              auto s = weak.lock();
                              if (!s) return;
                              s->moving_aside = true;
                              s->app().Stage.timer(stage::Ref<stage::Object>(s->app().Header_Group), Overwrite_Delay, [weak] {
                                if (auto s = weak.lock()) s->Move_Aside();
                              });
                            },
                        .Closes = true},
                       {.Caption = Language(a, "Common_Text", "Cancel_Text"), .Closes = true}}},
          [weak] {
            if (auto s = weak.lock(); s && !s->moving_aside) s->Focus_Field();
          });
  }

  void Move_Aside() {
    moving_aside = false;
    App& a = app();
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    auto refocus = [weak] {
      if (auto s = weak.lock()) s->Focus_Field();
    };
    if (const auto moved = a.Save_Me->Move_Aside(Saved_Calculations::Document_Name)) {
      return Alert({.Title = Language(a, "Calculation_Save_Load", "Alert_Title_Moved_Aside"),
                    .Text = Language(a, "Calculation_Save_Load", "Alert_Message_Moved_Aside_1") + *moved +
                            Language(a, "Calculation_Save_Load", "Alert_Message_Moved_Aside_2")},
                   refocus);
    }
    Alert({.Title = Language(a, "Calculation_Save_Load", "Alert_Title_Save_Impossible"),
           .Text = Blocker_Text() + Language(a, "Calculation_Save_Load", "Alert_Message_Save_Impossible")},
          refocus);
  }

  void Saved(const std::string& name) {
    App& a = app();
    a.Functions->Last_File_Name = name;
    std::weak_ptr<Save_Window_State> weak = Self<Save_Window_State>();
    Alert({.Title = Language(a, "Calculation_Save_Load", "Alert_Title_Save_Successful"),
           .Text = Language(a, "Calculation_Save_Load", "Alert_Message_Save_Successful_1") + name +
                   Language(a, "Calculation_Save_Load", "Alert_Message_Save_Successful_2") +
                   (damage.empty() ? std::string() : "\n\n" + damage)},
          [weak] {
            if (auto s = weak.lock()) s->Close();
          });
  }

  void Close() {
    if (Leaving()) return;
    App& a = app();
    auto& stage = a.Stage;
    // From here on a second close, the back key or a rotation leave the window alone.
    Closing();
    if (auto* f = field.get()) f->remove_self();
    if (dim) dim->Destroy();
    stage.cancel_transition(zoom);
    const auto& vp = stage.viewport();
    zoom = Animate_Out(window, {.x = vp.content_width / 2,
                                .y = vp.content_height / 2,
                                .x_scale = Start_Scale,
                                .y_scale = Start_Scale,
                                .time = Zoom_Time,
                                .easing = stage::Easing::in_back,
                                .on_complete = [this] {
                                  if (auto* w = window.get()) w->remove_self();
                                }});
  }
};

void Header::Show_Save_Calculation_Window(const Results_Window_Request& request) {
  Save_Window_State::Open(*this, request);
}

}  // namespace velmora
