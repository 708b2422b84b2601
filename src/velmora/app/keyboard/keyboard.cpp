// The on-screen keyboard.
//
// The value being edited (T) is the selection of the keyboard's own display, an input
// field in keyboard mode, so that the display's clear mark and the keys change one
// value. Typed values are texts; the default value (D) is the calling field's default
// as it is stored, normally a number, so a typed text never equals it even when it
// reads the same.

#include "velmora/app/keyboard/keyboard.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/keypad_key.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

// The keypad leaves in 250 and the upper part in 500, so Finish hangs on the upper part, the last
// to go.
constexpr double Slide_In_Delay = 150, Slide_In_Time = 250;
constexpr double Keypad_Out_Time = 250, Upper_Out_Time = 500;
constexpr float Keypad_Offset = 600;
constexpr double Delete_Hold = 450, Delete_Repeat = 100;
// A key acts only when the finger lifts nearer than this to where it went down.
constexpr float Display_Width = 200, Done_Width = 80, Done_Inset = 6;

enum class Key_Type { Number, Decimal, Minus, Delete, Done };

// True for a text only: a stored number 0 does not match "0".
bool Is_Text(const Stored_Value& value, const char* text) {
  const auto* s = std::get_if<std::string>(&value);
  return s && *s == text;
}

// Exactly these 27 names of a physical keyboard's keys are acted on.
bool Recognised_Key(std::string_view name) {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out{"-", ".", "numPad-", "numPad.", "numPadEnter", "deleteBack", "enter"};
    for (char d = '0'; d <= '9'; ++d) {
      out.push_back(std::string(1, d));
      out.push_back(std::string("numPad") + d);
    }
    return out;
  }();
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Looks at the value's text form, so a number's own sign or point counts as well.
bool Contains(const Stored_Value& value, char c) { return Stored_Text(value).find(c) != std::string::npos; }

// The text without its last character (whole UTF-8 characters).
std::string Without_Last(std::string text) {
  while (!text.empty()) {
    const auto c = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Continuation bytes have the top bits 10, so the loop goes on until it has removed a lead
    // byte. For "é", C3 A9, it drops A9, continues, then drops C3 and stops.
    if ((c & 0xC0) != 0x80) break;
  }
  return text;
}

// What the keyboard hands back: a typed text that reads as zero (or a lone "-") is "0",
// and a trailing point is dropped. A value left untouched goes back as it came.
Stored_Value Normalised(const Stored_Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return value;
  std::string s = *text;
  // The point goes first, so that "-." ends as "0" and not as a lone "-".
  if (!s.empty() && s.back() == '.') s.pop_back();
  const auto number = Stored_Number(s);
  // "12." leaves as "12", and "-0.0", "-" and an empty text leave as "0". Other texts keep their
  // spelling, so "0.50" stays "0.50".
  if (s.empty() || s == "-" || (number && *number == 0)) return std::string("0");
  return s;
}

}  // namespace

// One showing of the keyboard: it is the window, with its own life.
struct Keyboard::State : Window {
  explicit State(Keyboard& k) : Window(k.app, window_name::Keyboard), kb(k) {}

  struct Key {
    std::string caption;
    Key_Type type = Key_Type::Number;
    float font_size = 26;
    // Row 0 is the top row of digits; Done has row -1 and is placed by its type instead.
    int row = 0, column = 0;
    int half = 0;        // 0 the whole cell, 1 its left half, 2 its right half
    bool inert = false;  // the blank key: neither lights up nor acts
    stage::Ref<stage::Group> group;
    stage::Ref<stage::Rect> face;
    stage::Ref<stage::Text> label;
    stage::Press_Tracker press{slop::Keyboard_Key, stage::Press_Tracker::Leaving::ignored};
  };

  Keyboard& kb;
  App& app() { return kb.app; }
  Functions& F() { return *kb.app.Functions; }
  stage::Stage& S() { return kb.app.Stage; }

  std::optional<Stored_Value> D;
  std::shared_ptr<User_Input> caller, display;
  std::shared_ptr<Modal_Background> background;
  bool minus = false, no_decimal = false;
  int whole_digits = 0, decimal_digits = -1;
  // A copy of the value for T to return when there is no display, as after Finish.
  Stored_Value last_value = 0.0;
  std::string title_text;

  stage::Ref<stage::Group> upper, keypad;
  stage::Ref<stage::Rect> title_bar, field_backing, backdrop, strip, key_area;
  stage::Ref<stage::Text> title;
  std::vector<std::shared_ptr<Key>> keys;  // Done is the last
  stage::Transition_Id upper_in = 0, keypad_in = 0;
  stage::Timer_Id delete_wait = 0, delete_repeat = 0;

  // ---------------------------------------------------------------- the value

  Stored_Value T() const { return display ? display->Get_Selection() : last_value; }
  // last_value is copied first, because the value is then moved into the display.
  void Set_T(Stored_Value value) {
    last_value = value;
    if (display) display->Set_Selection(std::move(value));
  }
  bool Is_Default(const Stored_Value& value) const { return D && *D == value; }

  void Digit(char d) {
    const Stored_Value t = T();
    if (Is_Text(t, "0") || Is_Default(t)) return Set_T(std::string(1, d));
    const std::string text = Stored_Text(t);
    // The field's kind bounds its digits: twenty of them are no value anyone means.
    const auto point = text.find('.');
    const std::string_view part = point == std::string::npos ? std::string_view(text) : std::string_view(text).substr(point + 1);
    const auto digits = static_cast<int>(std::count_if(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const int limit = point == std::string::npos ? whole_digits : decimal_digits;
    if (point == std::string::npos ? limit > 0 && digits >= limit : limit >= 0 && digits >= limit) return;
    Set_T(text + d);
  }
  void Point_Key() {
    const Stored_Value t = T();
    if (!no_decimal && !Contains(t, '.')) Set_T(Stored_Text(t) + ".");
  }
  void Minus_Key() {
    const Stored_Value t = T();
    if (Contains(t, '-')) return;
    Set_T(Is_Text(t, "0") ? std::string("-") : "-" + Stored_Text(t));
  }
  void Delete_Key() {
    const Stored_Value t = T();
    if (!D || Is_Default(t)) return;
    const std::string rest = Without_Last(Stored_Text(t));
    if (rest.empty() || rest == " ") Set_T(*D);
    else Set_T(rest);
  }

  // ---------------------------------------------------------------- building

  void Open(const Show_User_Input_Request& request) {
    Opening();
    if (request.Default_Caption) D = request.Default_Caption;
    caller = request.User_Input;
    minus = request.Minus_Active;
    no_decimal = request.Disable_Decimal || request.Decimal_Digits == 0;
    whole_digits = request.Whole_Digits;
    decimal_digits = request.Decimal_Digits;
    title_text = request.Title + Language(app(), "Keyboard_Widget", "Input_Text");

    // The background, which the window holds, must not hold it.
    std::weak_ptr<State> weak = Self<State>();
    stage::Group& layer = app().Header->Get_Header_Group();
    background = F().Show_Modal_Background({.Function =
                                                [weak] {
                                                  if (auto s = weak.lock()) s->Close();
                                                },
                                            .Full_Screen = true,
                                            .Display_Group = app().Header_Group});

    Build_Upper(layer, request.Input_Caption);
    Bind(upper);
    Build_Keypad(layer);

    const stage::Viewport& vp = S().viewport();
    upper->y = -vp.visible_height;  // one screen height above the visible area
    upper_in = Animate_In(upper, {.y = 0.f,
                                  .time = Slide_In_Time,
                                  .delay = Slide_In_Delay,
                                  .easing = stage::Easing::linear,
                                  .on_complete = [this] { upper_in = 0; }});
    keypad->y = Keypad_Offset;
    // The keypad's slide holds the window while it runs.
    keypad_in = S().transition_to(keypad, {.y = 0.f,
                                           .time = Slide_In_Time,
                                           .delay = Slide_In_Delay,
                                           .easing = stage::Easing::linear,
                                           .on_complete = [self = Self<State>()] { self->keypad_in = 0; }});

    Window::Lay_Out = [this](const Orientation_Request& r) {
      Lay_Out(r.Orientation);
      return true;
    };
    Lay_Out(F().Current_Orientation);
  }

  void Build_Upper(stage::Group& layer, const Stored_Value& input_caption) {
    upper = S().new_group(layer);
    upper->name = "Keyboard_Upper";
    auto bar = S().new_rect(*upper, 0, 0, 0, 0);
    bar->set_anchor(0, 0);
    bar->fill = Theme_Color(app(), "Header_Background_Color");
    bar->on_touch = [](const stage::Touch_Event&) { return true; };
    title_bar = bar;
    // Behind the edit field, down to the keypad's strip: the dimmed form's captions would
    // otherwise run under the field and be half hidden by it.
    auto backing = S().new_rect(*upper, 0, 0, 0, 0);
    backing->set_anchor(0, 0);
    backing->fill = Theme_Color(app(), "Keyboard_Background");
    backing->name = "Keyboard_Field_Backing";
    field_backing = backing;
    auto t = S().new_text(*upper, "", 0, 0, Bold_Font(app()), 18, 0, stage::Text_Align::center);
    t->color = Theme_Color(app(), "Header_Title_Color");
    title = t;
    display = F().Create_User_Input({.Width = Display_Width,
                                     .Caption = input_caption,
                                     .Keyboard_Input = true,
                                     .Default_Caption = D,
                                     .Display_Group = upper});
    last_value = display->Get_Selection();
  }

  void Add_Key(stage::Group& group, std::string caption, Key_Type type, float size, int row, int column, int half = 0,
               bool inert = false) {
    auto key = std::make_shared<Key>();
    key->caption = std::move(caption);
    key->type = type;
    key->font_size = size;
    key->row = row;
    key->column = column;
    key->half = half;
    key->inert = inert;
    // The keys are the window's pieces: each holds the window and itself.
    auto parts = Build_Keypad_Key(S(), group,
                                  {.Name = "Key " + key->caption,
                                   .Caption = key->caption,
                                   .Font = Regular_Font(app()),
                                   .Size = size,
                                   .On_Touch = [s = Self<State>(), k = key](const stage::Touch_Event& e) {
                                     return s->Key_Touch(*k, e);
                                   }});
    key->group = parts.Holder;
    key->face = parts.Face;
    key->label = parts.Label;
    keys.push_back(key);
    Show_Key(*key);
  }

  void Build_Keypad(stage::Group& layer) {
    keys.clear();
    keypad = S().new_group(layer);
    keypad->name = "Keyboard_Keypad";
    // The panels take touches between and around the keys, which would otherwise reach the
    // background and close the keyboard.
    auto swallow = [](const stage::Touch_Event&) { return true; };
    auto make = [&](const char* fill, const char* stroke) {
      auto r = S().new_rect(*keypad, 0, 0, 0, 0);
      r->set_anchor(0, 0);
      r->fill = Theme_Color(app(), fill);
      if (stroke) {
        r->stroke = Theme_Color(app(), stroke);
        r->stroke_width = 2;
      }
      r->on_touch = swallow;
      return r;
    };
    // The panels are made before the keys, and the backdrop before the strip and key area that lie
    // within its bounds.
    backdrop = make("Keyboard_Button_Background_Up", nullptr);
    strip = make("Keyboard_Header", "Keyboard_Header_Stroke");
    key_area = make("Keyboard_Background", "Keyboard_Background_Stroke");

    // Index 4, for example, gives "5" in row 1, column 1, the middle of the pad.
    for (int i = 0; i < 9; ++i)
      Add_Key(*keypad, std::string(1, static_cast<char>('1' + i)), Key_Type::Number, 26, i / 3, i % 3);
    // The bottom left cell holds the point, the minus, both as halves, or a blank key when neither
    // is allowed.
    if (!no_decimal && !minus) {
      Add_Key(*keypad, ".", Key_Type::Decimal, 30, 3, 0);
    } else if (!no_decimal && minus) {
      Add_Key(*keypad, ".", Key_Type::Decimal, 30, 3, 0, 1);
      Add_Key(*keypad, "-", Key_Type::Minus, 30, 3, 0, 2);
    } else if (minus) {
      Add_Key(*keypad, "-", Key_Type::Minus, 30, 3, 0);
    } else {
      // The blank key has the type Decimal only to fill the field: inert makes Key_Touch return
      // before it can act.
      Add_Key(*keypad, " ", Key_Type::Decimal, 30, 3, 0, 0, true);
    }
    Add_Key(*keypad, "0", Key_Type::Number, 26, 3, 1);
    Add_Key(*keypad, Language(app(), "Keyboard_Widget", "Delete_Text"), Key_Type::Delete, 22, 3, 2);
    // Row -1 puts Done above the digits in name only; Lay_Out places it on the strip by its type.
    Add_Key(*keypad, Language(app(), "Keyboard_Widget", "Done_Text"), Key_Type::Done, 18, -1, 2);
  }

  void Show_Key(Key& key) {
    auto face = key.face.lock();
    auto label = key.label.lock();
    if (!face || !label) return;
    // The look follows the tracker's pressed state, so Show_Key has to be called after each change
    // of it.
    const bool down = key.press.shown_pressed() && !key.inert;
    // Done has colours of its own at rest. Pressed, it takes the common pressed fill and text but
    // keeps its own outline.
    if (key.type == Key_Type::Done && !down) {
      face->fill = Theme_Color(app(), "Keyboard_Button_Done");
      face->stroke = Theme_Color(app(), "Keyboard_Stroke_Done");
      label->color = Theme_Color(app(), "Keyboard_Text_Done");
      return;
    }
    face->fill = Theme_Color(app(), down ? "Keyboard_Button_Background_Down" : "Keyboard_Button_Background_Up");
    face->stroke = Theme_Color(app(), key.type == Key_Type::Done ? "Keyboard_Stroke_Done" : "Keyboard_Button_Stroke");
    label->color = Theme_Color(app(), down ? "Keyboard_Text_Down" : "Keyboard_Text_Up");
  }

  // ---------------------------------------------------------------- layout

  void Lay_Out(stage::Orientation orientation) {
    const bool landscape = stage::is_landscape(orientation);
    const float bar = landscape ? 30.f : 40.f;
    const stage::Viewport& vp = S().viewport();
    const float left = vp.origin_x, top = vp.origin_y, width = vp.visible_width, height = vp.visible_height;
    const float bottom = top + height, middle = top + height / 2;

    if (auto r = backdrop.lock()) {
      r->set_position(left, middle - bar);
      r->set_size(width, bottom - middle + bar);
    }
    if (auto r = strip.lock()) {
      r->set_position(left, middle - bar);
      r->set_size(width, bar);
    }
    if (auto r = key_area.lock()) {
      r->set_position(left, middle);
      r->set_size(width, bottom - middle);
    }
    const float column = landscape ? height / 3 : width / 3;
    const float keys_left = left + (width - 3 * column) / 2;
    const float row = (bottom - middle) / 4;
    for (auto& key : keys) {
      float x, y, w, h;
      if (key->type == Key_Type::Done) {
        x = keys_left + 2.5f * column;
        y = middle - bar / 2;
        w = Done_Width;
        h = bar - Done_Inset;
      } else {
        w = key->half ? column / 2 : column;
        x = keys_left + key->column * column + (key->half == 2 ? column / 2 : 0) + w / 2;
        y = middle + key->row * row + row / 2;
        h = row;
      }
      if (auto g = key->group.lock()) g->set_position(x, y);
      if (auto f = key->face.lock()) f->set_size(w, h);
      // Larger with the user's text size, as far as the key holds its caption.
      constexpr float Key_Margin = 6;
      if (auto l = key->label.lock())
        l->set_font(l->font(), Fitted_Size(app(), l->font(), key->font_size, key->caption, w - Key_Margin, h - Key_Margin));
    }

    if (auto r = title_bar.lock()) {
      r->set_position(left, top);
      r->set_size(width, bar);
    }
    if (auto r = field_backing.lock()) {
      r->set_position(left, top + bar);
      r->set_size(width, std::max(0.f, middle - bar - (top + bar)));
    }
    if (auto t = title.lock()) {
      // Larger with the user's text size, as far as the bar holds it on one line.
      const float size =
          Fitted_Size(app(), Bold_Font(app()), landscape ? 16.f : 18.f, title_text, width - 20, bar - 4);
      t->set_font(Bold_Font(app()), size);
      t->set_text(F().Truncate_String({.Text = title_text, .Width = width - 20, .Font_Name = Bold_Font(app()), .Font_Size = size}));
      t->set_position(left + width / 2, top + bar / 2);
    }
    // Midway between the title bar and the keypad's strip.
    if (display) display->Set_Properties({.X = left + width / 2, .Y = (top + bar + middle - bar) / 2});
    if (background) background->Change_Orientation();
    if (!kb.Keyboard_Transition)
      if (auto u = upper.lock()) u->y = 0;
  }

  // ---------------------------------------------------------------- touches

  void Stop_Delete() {
    if (delete_wait) S().cancel_timer(delete_wait);
    if (delete_repeat) S().cancel_timer(delete_repeat);
    delete_wait = delete_repeat = 0;
  }

  void Start_Delete() {
    Stop_Delete();
    Delete_Key();
    // Bound to the keypad, whose keys hold the window.
    delete_wait = S().timer(stage::Ref<stage::Object>(keypad), Delete_Hold, [this] {
      delete_wait = 0;
      delete_repeat = S().timer(stage::Ref<stage::Object>(keypad), Delete_Repeat, [this] { Delete_Key(); }, 0);
    });
  }

  // Runs on release, for the keys that act then.
  void Act(const Key& key) {
    switch (key.type) {
      case Key_Type::Number: Digit(key.caption[0]); break;
      case Key_Type::Decimal: Point_Key(); break;
      case Key_Type::Minus: Minus_Key(); break;
      case Key_Type::Delete: break;  // it acted when pressed
      case Key_Type::Done: Close(); break;
    }
  }

  bool Key_Touch(Key& key, const stage::Touch_Event& e) {
    // While the keypad slides away the value has been handed back: keys do nothing.
    if (Leaving() || key.inert) return true;
    switch (key.press.track(S(), key.face, e)) {
      case stage::Press_Step::pressed:
        Show_Key(key);
        if (key.type == Key_Type::Delete) Start_Delete();
        break;
      case stage::Press_Step::released_inside:
      case stage::Press_Step::released_outside:
      case stage::Press_Step::cancelled: {
        const bool act = e.phase == stage::Touch_Phase::ended && key.press.slop().inside(e);
        Show_Key(key);
        if (key.type == Key_Type::Delete) Stop_Delete();
        if (act) Act(key);
        break;
      }
      case stage::Press_Step::left:
      case stage::Press_Step::none: break;
    }
    return true;
  }

  // Lets go of keys still held when the keyboard closes by another way, such as the background or
  // the physical enter key, so none stays lit and no delete goes on.
  void Release_Keys() {
    Stop_Delete();
    for (auto& key : keys) {
      if (!key->press.pressed()) continue;
      key->press.release(S(), key->face.get());
      Show_Key(*key);
    }
  }

  // ---------------------------------------------------------------- closing

  void Close() {
    // Only an open, settled keyboard closes; a second close while it slides away would
    // hand the value back twice.
    if (!kb.Keyboard_Active || kb.Keyboard_Transition) return;
    Closing();
    Window::Lay_Out = nullptr;
    if (upper_in) S().cancel_transition(upper_in);
    upper_in = 0;
    Release_Keys();

    if (keypad_in) S().cancel_transition(keypad_in);
    keypad_in = 0;
    S().transition_to(keypad, {.y = Keypad_Offset,
                               .time = Keypad_Out_Time,
                               .easing = stage::Easing::linear,
                               .on_complete = [pad = keypad] {
                                 if (auto p = pad.lock()) p->remove_self();
                               }});

    const Stored_Value value = Normalised(T());
    Set_T(value);
    if (auto field = caller) field->Set_Selection(value);
    if (background) background->Destroy();

    Animate_Out(upper, {.y = -S().viewport().visible_height,
                        .time = Upper_Out_Time,
                        .easing = stage::Easing::linear,
                        .on_complete = [this, part = upper] {
                          if (auto u = part.lock()) u->remove_self();
                          Finish();
                        }});
  }

  void Finish() {
    caller.reset();
    display.reset();
    background.reset();
    keys.clear();
  }

  // ---------------------------------------------------------------- physical keys

  void Physical_Key(std::string_view name) {
    if (!Recognised_Key(name)) return;
    // "numPad5", "numPad-", "numPad." stand for their last character.
    if (name.starts_with("numPad") && name != "numPadEnter") name.remove_prefix(name.size() - 1);
    if (!kb.Keyboard_Active || kb.Keyboard_Transition) return;
    const Stored_Value t = T();
    if (name == "enter" || name == "numPadEnter") {
      kb.Clear_Keyboard();
    } else if (name == "deleteBack") {
      const std::string rest = Without_Last(Stored_Text(t));
      if (!rest.empty()) Set_T(rest);
      else Set_T(D ? *D : Stored_Value(std::string("0")));
    } else if (name == "-") {
      if (!Contains(t, '-')) Set_T("-" + Stored_Text(t));
    } else if (name == ".") {
      // A whole-number field takes no point from the computer's keys either.
      if (no_decimal || Contains(t, '.')) return;
      Set_T(Is_Text(t, "0") || Is_Default(t) ? std::string("0.") : Stored_Text(t) + ".");
    } else {
      Digit(name[0]);
    }
  }
};

Keyboard::Keyboard(App& a) : app(a), state_(std::make_shared<State>(*this)) {}

Keyboard::~Keyboard() {
  // Ends a delete still held, so its timers do not outlive the keyboard.
  state_->Stop_Delete();
}

void Keyboard::Show_User_Input(const Show_User_Input_Request& request) {
  if (Keyboard_Active || Keyboard_Transition) return;
  if (!app.Functions || !app.Header) return;
  // A showing of its own; the default caption stays until a request gives another.
  auto next = std::make_shared<State>(*this);
  next->D = state_->D;
  state_ = std::move(next);
  state_->Open(request);
}

// Closing hands the edited value back; it does not discard it.
void Keyboard::Clear_Keyboard() { state_->Close(); }

void Keyboard::Grab_Key_Input(std::string_view key_name) { state_->Physical_Key(key_name); }

// The value now in the display, or after closing the last one handed back.
Stored_Value Keyboard::Edited_Value() const { return state_->T(); }

}  // namespace velmora
