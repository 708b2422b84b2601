// The calculator overlay: a display and nineteen keys in the calculator layer, between
// the scenes and the header group. It works on one pending operation at a time and
// evaluates chains from left to right; closing forgets everything.

#include "velmora/app/calculator/calculator.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "velmora/app/app.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/toolkit/keypad_key.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/ui.h"
#include "velmora/reference/format.h"

namespace velmora {

namespace {

constexpr double Slide_Time = 125;
constexpr double Help_Close_Delay = 450, Menu_Close_Delay = 450, Menu_And_Window_Close_Delay = 1000;
constexpr float Smallest_Text = 28, Largest_Text = 62;
constexpr float Text_Margin = 10;  // each side: the text is fitted to the width less twice this
constexpr float Text_Drop = 4;     // from the display's lower edge to the text's
constexpr float Times_Raise = 5;   // the "x" glyph sits low in its box

constexpr const char* Divide = "\xC3\xB7";  // "÷"

enum class Key_Group { Digit = 1, Function = 2, Operator = 3 };

struct Key_Place {
  const char* caption;
  Key_Group group;
  int row, column, span;
};

constexpr Key_Place Key_Layout[] = {
    {"AC", Key_Group::Function, 0, 0, 1},  {"DEL", Key_Group::Function, 0, 1, 1},
    {"+/-", Key_Group::Function, 0, 2, 1}, {Divide, Key_Group::Operator, 0, 3, 1},
    {"7", Key_Group::Digit, 1, 0, 1},      {"8", Key_Group::Digit, 1, 1, 1},
    {"9", Key_Group::Digit, 1, 2, 1},      {"x", Key_Group::Operator, 1, 3, 1},
    {"4", Key_Group::Digit, 2, 0, 1},      {"5", Key_Group::Digit, 2, 1, 1},
    {"6", Key_Group::Digit, 2, 2, 1},      {"-", Key_Group::Operator, 2, 3, 1},
    {"1", Key_Group::Digit, 3, 0, 1},      {"2", Key_Group::Digit, 3, 1, 1},
    {"3", Key_Group::Digit, 3, 2, 1},      {"+", Key_Group::Operator, 3, 3, 1},
    {"0", Key_Group::Digit, 4, 0, 2},      {".", Key_Group::Digit, 4, 2, 1},
    {"=", Key_Group::Operator, 4, 3, 1},
};

bool Is_Operator(const std::string& c) { return c == "+" || c == "-" || c == "x" || c == Divide; }
bool Is_Digit(const std::string& c) { return c.size() == 1 && std::isdigit(static_cast<unsigned char>(c[0])); }

// A decimal number in plain or exponent notation, and nothing else: "12", "-0.", ".5",
// "1e+20". A lone "-" or ".", or an exponent cut short ("1e", "1e+"), is none.
std::optional<double> Parse_Decimal(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
  size_t digits = 0;
  while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  if (i < n && text[i] == '.') {
    ++i;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    size_t exponent_digits = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i, ++exponent_digits;
    if (exponent_digits == 0) return std::nullopt;
  }
  if (i != n) return std::nullopt;
  return std::strtod(text.c_str(), nullptr);
}

size_t Character_Count(const std::string& text) {
  size_t count = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++count;
  return count;
}

// The first `count` characters (whole UTF-8 characters).
std::string First_Characters(const std::string& text, size_t count) {
  size_t seen = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
      if (seen == count) return text.substr(0, i);
      ++seen;
    }
  }
  return text;
}

// A text cut to the display's length. A number in exponent form gives up digits of its
// mantissa instead, so that its exponent is never cut off (1.2193263111263e+17 must not
// become 1.2193263111263e+1).
std::string Shortened(const std::string& text, size_t length) {
  const auto e = text.find('e');
  if (e != std::string::npos && Parse_Decimal(text)) {
    std::string mantissa = text.substr(0, e);
    const std::string exponent = text.substr(e);
    while (mantissa.size() + exponent.size() > length && mantissa.find('.') != std::string::npos) {
      mantissa.pop_back();
      if (!mantissa.empty() && mantissa.back() == '.') mantissa.pop_back();
    }
    if (mantissa.size() + exponent.size() <= length) return mantissa + exponent;
  }
  return First_Characters(text, length);
}

}  // namespace

// One showing of the calculator: it is the window, with its own life, made when the
// header's button is pressed (asked for during the press's pulse) or when it opens.
struct Calculator::State : Window {
  explicit State(Calculator& c) : Window(c.app, window_name::Calculator), calc(c) {}

  // An operand or entry as text; after a successful "=" it also carries the exact value,
  // which evaluation then uses in place of the text.
  struct Operand {
    std::string text;
    std::optional<double> exact;
    bool empty() const { return text.empty() && !exact; }
    std::optional<double> value() const { return exact ? exact : Parse_Decimal(text); }
  };

  struct Key {
    std::string caption;
    Key_Group group = Key_Group::Digit;
    int row = 0, column = 0, span = 1;
    stage::Ref<stage::Group> holder;
    stage::Ref<stage::Rect> face;
    stage::Ref<stage::Text> label;
    stage::Press_Tracker press{slop::Calculator_Key, stage::Press_Tracker::Leaving::only_shows_up};
  };

  Calculator& calc;
  App& app() { return calc.app; }
  stage::Stage& S() { return calc.app.Stage; }

  stage::Ref<stage::Group> group;
  stage::Ref<stage::Rect> backdrop, display;
  stage::Ref<stage::Text> display_text;
  std::vector<std::shared_ptr<Key>> keys;
  stage::Transition_Id slide = 0;
  stage::Timer_Id wait = 0;  // the pause while a window above closes
  float operator_size = 52, function_size = 36, digit_size = 46;

  Operand entry, first;
  std::string op;
  std::optional<double> result;
  std::string result_text;  // the result as the display showed it
  bool result_showing = false;

  bool Built() const { return group.alive(); }

  // ---------------------------------------------------------------- geometry

  float Screen_Bottom() {
    const auto& vp = S().viewport();
    return vp.origin_y + vp.visible_height;
  }
  float Header_Bottom() const { return static_cast<float>(calc.app.Header->Bottom_Of_Header); }
  float Text_Width() { return S().viewport().visible_width - 2 * Text_Margin; }

  // ---------------------------------------------------------------- opening and closing

  void Open() {
    Opening();
    // Laid out on every turn while it is on screen; from its closing on it ignores them.
    Window::Lay_Out = [this](const Orientation_Request& r) {
      Lay_Out(r.Orientation);
      return true;
    };
    double delay = 0;
    Header& h = *app().Header;
    // Also a help still sliding in (or only asked for): the two are never open together.
    if (Is_Shown(app().Windows.State(window_name::Help_Window))) {
      h.Help_Window_Close();
      delay = Help_Close_Delay;
    } else if (h.Main_Menu_Active || h.Main_Menu_Transition) {
      // Also a menu still sliding in: the two are never open together.
      delay = h.Main_Menu_Secondary_Window_Active ? Menu_And_Window_Close_Delay : Menu_Close_Delay;
      h.Main_Menu_Window_Close();
    }

    Build();
    group->y = Screen_Bottom();
    Lay_Out(app().Functions->Current_Orientation);

    if (delay > 0) {
      // Bound to the window's group, whose keys hold the window.
      wait = S().timer(stage::Ref<stage::Object>(group), delay, [this] {
        wait = 0;
        Slide_In();
      });
    } else {
      Slide_In();
    }
  }

  void Slide_In() {
    slide = Animate_In(
        group, {.y = Header_Bottom(), .time = Slide_Time, .easing = stage::Easing::linear, .on_complete = [this] {
                  slide = 0;
                  // The header may have been laid out anew on the way.
                  if (auto g = group.lock()) g->y = Header_Bottom();
                }});
  }

  void Close() {
    Closing();  // from here on a rotation lays nothing out
    Release_Keys();
    if (wait) S().cancel_timer(wait);
    wait = 0;
    if (slide) S().cancel_transition(slide);
    slide = Animate_Out(
        group, {.y = Screen_Bottom(), .time = Slide_Time, .easing = stage::Easing::linear, .on_complete = [this] {
                  slide = 0;
                  Finish();
                }});
  }

  void Finish() {
    if (auto g = group.lock()) g->remove_self();
    group.reset();
    keys.clear();
    entry = first = {};
    op.clear();
    result.reset();
    result_text.clear();
    result_showing = false;
    calc.Calculator_Header_Text.clear();
  }

  // ---------------------------------------------------------------- building

  void Build() {
    keys.clear();
    App& a = app();
    group = S().new_group(*a.Calculator_Layer);
    Bind(group);
    group->name = "Calculator_Window";
    auto swallow = [](const stage::Touch_Event&) { return true; };

    backdrop = S().new_rect(*group, 0, 0, 0, 0);
    backdrop->set_anchor(0, 0);
    backdrop->fill = Theme_Color(a, "Calculator_Button_Color_Stroke_Color");
    backdrop->on_touch = swallow;

    display = S().new_rect(*group, 0, 0, 0, 0);
    display->set_anchor(0, 0);
    display->name = "Calculator_Header";
    display->fill = Theme_Color(a, "Calculator_Header_Color");
    display->on_touch = swallow;

    for (const auto& place : Key_Layout) Add_Key(place);
    Show("0");
  }

  void Add_Key(const Key_Place& place) {
    App& a = app();
    auto key = std::make_shared<Key>();
    key->caption = place.caption;
    key->group = place.group;
    key->row = place.row;
    key->column = place.column;
    key->span = place.span;
    // The keys are the window's pieces: each holds the window and itself.
    auto parts = Build_Keypad_Key(
        S(), *group,
        {.Name = "Calculator_Key " + key->caption,
         .Caption = key->caption,
         .Font = Bold_Font(a),
         .Size = Caption_Size(*key),
         .Caption_Y = key->caption == "x" ? -Times_Raise : 0,
         .On_Touch = [s = Self<State>(), k = key](const stage::Touch_Event& e) { return s->Key_Touch(*k, e); }});
    auto holder = parts.Holder;
    auto face = parts.Face;
    auto label = parts.Label;
    face->stroke = Theme_Color(a, "Calculator_Button_Color_Stroke_Color");
    label->color = Theme_Color(a, Color_Key("Text", key->group));
    key->holder = holder;
    key->face = face;
    key->label = label;
    keys.push_back(key);
    Show_Key(*key);
  }

  static std::string Color_Key(const char* kind, Key_Group g) {
    return std::string("Calculator_Button_Color_") + kind + "_" + std::to_string(static_cast<int>(g));
  }

  float Caption_Size(const Key& key) const {
    switch (key.group) {
      case Key_Group::Operator: return operator_size;
      case Key_Group::Function: return function_size;
      case Key_Group::Digit: return digit_size;
    }
    return digit_size;
  }

  void Show_Key(Key& key) {
    if (auto face = key.face.lock())
      face->fill = Theme_Color(app(), Color_Key(key.press.shown_pressed() ? "Down" : "Up", key.group));
  }

  // ---------------------------------------------------------------- layout

  void Lay_Out(stage::Orientation orientation) {
    if (!Built() || Leaving()) return;
    const bool landscape = stage::is_landscape(orientation);
    operator_size = landscape ? 42.f : 52.f;
    function_size = landscape ? 26.f : 36.f;
    digit_size = landscape ? 36.f : 46.f;

    const auto& vp = S().viewport();
    const float left = vp.origin_x, width = vp.visible_width, height = vp.visible_height;
    if (!calc.Calculator_Transition) group->y = Header_Bottom();
    else if (wait) group->y = Screen_Bottom();  // still waiting below the screen's new edge

    backdrop->set_position(left, 0);
    backdrop->set_size(width, height);
    const float display_height = height / 5;
    display->set_position(left, 0);
    display->set_size(width, display_height);

    auto& fonts = S().fonts();
    const std::string& font = Regular_Font(app());
    // Bounded, so that a font that measures nothing (one that could not be read) cannot
    // keep this counting for ever.
    constexpr int Longest_Display = 64;
    int length = 0;
    while (length < Longest_Display && fonts.measure(font, Smallest_Text, std::string(length + 1, '0')) < width)
      ++length;
    calc.Max_String_Length = length;

    // The display's text made anew at the largest size, then fitted.
    const std::string shown = calc.Calculator_Header_Text;
    if (auto t = display_text.lock()) t->remove_self();
    display_text = S().new_text(*group, shown, 0, 0, font, Largest_Text, 0, stage::Text_Align::right);
    display_text->name = "Calculator_Header_Text";
    display_text->set_anchor(1, 1);
    display_text->color = Theme_Color(app(), "Calculator_Header_Text_Color");

    const float column = width / 4;
    const float row = (height - static_cast<float>(app().Header->Header_Height) - display_height) / 5;
    for (auto& key : keys) {
      const float w = column * key->span;
      if (auto h = key->holder.lock())
        h->set_position(left + key->column * column + w / 2, display_height + key->row * row + row / 2);
      if (auto f = key->face.lock()) f->set_size(w, row);
      if (auto l = key->label.lock()) l->set_font(Bold_Font(app()), Caption_Size(*key));
    }
    Fit();
  }

  // ---------------------------------------------------------------- the display

  void Show(const std::string& text) {
    calc.Calculator_Header_Text = text;
    if (auto t = display_text.lock()) t->set_text(text);
  }

  // The most characters the display holds. Only the text it shows is cut; the entry
  // follows only when it is what the display shows, so a rotation to a narrower screen
  // never turns a first operand on show into an entry.
  void Limit_Length() {
    const std::string& text = calc.Calculator_Header_Text;
    if (Character_Count(text) <= static_cast<size_t>(calc.Max_String_Length)) return;
    const std::string cut = Shortened(text, static_cast<size_t>(calc.Max_String_Length));
    const bool entry_shown = !entry.empty() && entry.text == text;
    const bool result_shown = result_showing && result_text == text;
    if (entry_shown) entry = {cut, std::nullopt};
    if (result_shown) result_text = cut;
    Show(cut);
  }

  void Fit() {
    Limit_Length();
    auto t = display_text.lock();
    if (!t) return;
    auto& fonts = S().fonts();
    const float limit = Text_Width();
    float size = t->font_size();
    // Wider than the display less its margins, or taller than the display (the landscape
    // display is low: at the largest size its digits would run under the header bar).
    const float display_height = S().viewport().visible_height / 5;
    auto tall = [&](float s) { return fonts.line_height(t->font(), s) > display_height - Text_Drop; };
    auto wide = [&](float s) { return fonts.measure(t->font(), s, t->text()) > limit || tall(s); };
    while (wide(size) && size > Smallest_Text) --size;
    while (!wide(size) && size < Largest_Text) ++size;
    while (tall(size) && size > Smallest_Text) --size;
    t->set_font(t->font(), size);
    const auto& vp = S().viewport();
    t->set_position(vp.origin_x + vp.visible_width - Text_Margin, vp.visible_height / 5 - Text_Drop);
  }

  // ---------------------------------------------------------------- keys

  void Clear_All() {
    entry = first = {};
    op.clear();
    result.reset();
    result_text.clear();
  }

  void Fail() {
    Show(Language(app(), "Common_Text", "Error"));
    entry = first = {};
    op.clear();
  }

  bool Evaluate() {
    if (entry.empty() || op.empty() || first.empty()) {
      Fail();
      return false;
    }
    const auto b = entry.value(), a = first.value();
    if (!a || !b) {
      Fail();
      return false;
    }
    double value = 0;
    if (op == "+") value = *a + *b;
    else if (op == "-") value = *a - *b;
    else if (op == "x") value = *a * *b;
    else value = *a / *b;
    // Division by zero and overflow give no number to show: the error text instead of
    // "inf" or "nan", which the next key could not go on with.
    if (!std::isfinite(value)) {
      Fail();
      return false;
    }
    if (value == 0) value = 0;  // a negative zero shows as "0"

    const std::string text = Number_Text(value);
    result = value;
    result_text = text;
    entry = {text, value};
    first = {};
    op.clear();
    result_showing = true;
    Show(text);
    Limit_Length();
    return true;
  }

  void Act(const std::string& key) {
    const bool reads_zero = calc.Calculator_Header_Text == "0";
    if (key == "=") {
      Evaluate();
    } else if (key == "+/-") {
      // Only a leading minus is the sign: an exponent's minus (1e-05) is not.
      if (!entry.text.empty() && entry.text[0] == '-') {
        entry = {entry.text.substr(1), std::nullopt};
        if (entry.text.empty()) {
          Show("0");
        } else {
          Show(entry.text);
        }
      } else {
        entry = {"-" + entry.text, std::nullopt};
        Show(entry.text);
      }
    } else if (key == "DEL") {
      // A result in exponent form loses no exponent digit: cutting "1e-05" to "1e-0"
      // would change its value without a word, so DEL clears it.
      if (result_showing && calc.Calculator_Header_Text == result_text && entry.text == result_text &&
          result_text.find('e') != std::string::npos) {
        entry = {};
        Show("0");
        return;
      }
      std::string text = entry.text;
      if (!text.empty()) text.pop_back();
      entry = {text, std::nullopt};
      if (text.empty()) {
        Show("0");
        return;
      }
      Show(text);
    } else if (key == "AC") {
      Clear_All();
      Show("0");
    } else if ((Is_Digit(key) || key == ".") && reads_zero) {
      entry = {key == "." ? std::string("0.") : key, std::nullopt};
      Show(entry.text);
      return;
    } else if (Is_Operator(key) && !entry.empty()) {
      if (!op.empty() && !first.empty()) {
        if (!Evaluate()) {
          Fit();
          return;
        }
        first = {calc.Calculator_Header_Text, std::nullopt};
      } else {
        first = entry;
      }
      result_showing = false;
      op = key;
      entry = {};
      Show(first.text);
    } else if (Is_Digit(key) || key == ".") {
      if (result_showing && calc.Calculator_Header_Text == result_text) {
        Clear_All();
        result_showing = false;
      }
      if (key != ".") {
        entry = {entry.text + key, std::nullopt};
      } else if (entry.text.find('.') == std::string::npos) {
        entry = {calc.Calculator_Header_Text == "-" ? std::string("-0.") : entry.text + ".", std::nullopt};
      }
      Show(entry.text);
    } else {
      return;  // an operator with nothing typed: the pending operator stays as chosen
    }
    Fit();
  }

  bool Key_Touch(Key& key, const stage::Touch_Event& e) {
    const auto step = key.press.track(S(), key.face, e);
    if (step != stage::Press_Step::none) Show_Key(key);
    if (step == stage::Press_Step::released_inside) Act(key.caption);
    return true;
  }

  void Release_Keys() {
    for (auto& key : keys) {
      if (!key->press.pressed()) continue;
      key->press.release(S(), key->face.get());
      Show_Key(*key);
    }
  }
};

Calculator::Calculator(App& a) : app(a) {}

Calculator::~Calculator() = default;

std::shared_ptr<Window> Calculator::Calculator_To_Ask() {
  if (app.Windows.Find(window_name::Calculator)) return nullptr;
  state_ = std::make_shared<State>(*this);
  return state_;
}

void Calculator::Show_Calculator() {
  // Opens the showing asked for by the press, or a new one when none is on screen.
  const bool asked = state_ && state_->Asked();
  if (!asked && app.Windows.Find(window_name::Calculator)) return;
  if (!app.Header || !app.Functions) return;
  if (!asked) state_ = std::make_shared<State>(*this);
  state_->Open();
}

void Calculator::Destroy() {
  // Only an open calculator closes; there is nothing to slide away otherwise.
  if (Calculator_Transition || !Calculator_Active || !state_ || !state_->Built()) return;
  state_->Close();
}

void Calculator::Make_Way() {
  if (!state_) return;
  if (state_->Asked()) return state_->Request_Close();
  if (!state_->Built() || state_->Leaving()) return;
  state_->Close();
}

bool Calculator::Calculator_Orientation_Handler(const Orientation_Request& request) {
  if (state_) state_->Lay_Out(request.Orientation);
  return true;
}

void Calculator::Press_Key(const std::string& caption) {
  if (!state_ || !state_->Built()) return;
  for (const auto& place : Key_Layout)
    if (caption == place.caption) return state_->Act(caption);
}

}  // namespace velmora
