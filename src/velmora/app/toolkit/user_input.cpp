// The numeric input field.

#include "velmora/app/toolkit/user_input.h"

#include <algorithm>
#include <cmath>

#include "velmora/app/header.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

constexpr int Left_Cap_Frame = 17, Middle_Frame = 18, Right_Cap_Frame = 19;
constexpr int Help_Frame = 41, Help_Pressed_Frame = 39;
constexpr float Value_Inset = 12, Title_Lift = 20, Title_Extra_Width = 150;
constexpr float Value_Size = 18, Title_Size = 16, Clear_Mark_Size = 22;
// A press is abandoned, or handed to the scroll view, beyond these.

bool Blank(const std::string& text) { return text.empty() || text == " "; }

// "" and a single blank stand for the default value 0.
Stored_Value Normal_Caption(const Stored_Value& caption) {
  if (const auto* text = std::get_if<std::string>(&caption); text && Blank(*text)) return 0.0;
  return caption;
}

float Clamp_Width(std::optional<float> width) {
  return std::clamp(width.value_or(80.f), 80.f, 320.f);
}

size_t Character_Count(const std::string& text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}


}  // namespace

std::shared_ptr<User_Input> Functions::Create_User_Input(const User_Input_Parameters& parameters) {
  auto input = std::shared_ptr<User_Input>(new User_Input(*this));
  input->Parameters = parameters;
  input->Parameters.Width = Clamp_Width(parameters.Width);
  input->Parameters.Caption = Normal_Caption(parameters.Caption);
  input->value_ = input->Parameters.Caption;
  input->Build();
  return input;
}

bool User_Input::Has_Help() const { return !Parameters.Keyboard_Input && Character_Count(Parameters.Help_Text) > 5; }

void User_Input::Build() {
  stage::Stage& s = functions_.app.Stage;
  stage::Group& parent = Parameters.Display_Group ? *Parameters.Display_Group : functions_.Default_Group();
  auto group = s.new_group(parent);
  Object = group;
  auto self = shared_from_this();

  // The face group carries the touch listener, which keeps this record alive for as
  // long as the field is in the tree.
  auto face = s.new_group(*group);
  face->on_touch = [self](const stage::Touch_Event& e) { return self->Face_Touch(e); };
  // A form's field is a number field to a screen reader; the keypad's own display is only read.
  face->control = Parameters.Keyboard_Input ? stage::Object::Control::display : stage::Object::Control::number_field;
  face_ = face;

  const float size = Body_Size(functions_.app, Parameters.Font_Size.value_or(Value_Size));
  auto value = s.new_text(*group, "", 0, 0, Regular_Font(functions_.app), size);
  value->set_anchor(0, 0.5f);
  value->color = Theme_Color(functions_.app, "Input_Widget_Field_Text");
  value_text_ = value;

  std::weak_ptr<User_Input> weak = self;
  if (Has_Help()) {
    auto help = s.new_image(*group, functions_.Application_Sheet, Help_Frame, Piece, Piece);
    help->name = "Help";
    help->on_touch = [weak](const stage::Touch_Event& e) {
      auto input = weak.lock();
      return input && input->Help_Touch(e);
    };
    help_icon_ = help;
  }

  if (Parameters.Keyboard_Input) {
    auto mark = s.new_text(*group, "x", 0, 0, Bold_Font(functions_.app), Clear_Mark_Size, 0, stage::Text_Align::center);
    mark->color = Theme_Color(functions_.app, "Input_Widget_Field_Clear_X");
    clear_mark_ = mark;
    // An invisible area over the mark, larger than the glyph, that a finger can hit.
    auto area = s.new_rect(*group, 0, 0, Piece, Piece);
    area->has_fill = false;
    area->name = "Clear";
    area->on_touch = [weak](const stage::Touch_Event& e) {
      auto input = weak.lock();
      return !input || input->Clear_Touch(e);
    };
    clear_area_ = area;
  }

  Build_Face();
  Build_Title();
  Lay_Out();
  Show_Value();
}

void User_Input::Build_Face() {
  auto face = face_.lock();
  if (!face) return;
  face->remove_all();
  stage::Stage& s = functions_.app.Stage;
  const auto& sheet = functions_.Application_Sheet;
  const float width = *Parameters.Width, left = -width / 2, right = width / 2;

  auto piece = [&](int frame, float piece_left) {
    auto image = s.new_image(*face, sheet, frame, Piece, Piece);
    image->set_position(piece_left + Piece / 2, 0);
  };
  // Middle pieces every 40 units, behind the caps; the last one is pulled in against
  // the right cap so that no part of it stands out beyond the field whatever the width.
  const int middles = static_cast<int>(std::ceil((width - 2 * Piece) / Piece));
  for (int i = 0; i < middles; ++i) piece(Middle_Frame, std::min(left + Piece * (1 + i), right - 2 * Piece));
  piece(Left_Cap_Frame, left);
  // With help the icon takes the right cap's place.
  if (!Has_Help()) piece(Right_Cap_Frame, right - Piece);
}

void User_Input::Build_Title() {
  if (auto old = title_.lock()) old->remove_self();
  title_.reset();
  auto group = Object.lock();
  if (!group || Parameters.Title.empty()) return;
  const float width = *Parameters.Width;
  App& app = functions_.app;
  auto title = app.Stage.new_text(*group, Parameters.Title, 0, -Title_Lift, Bold_Font(app),
                                  Body_Size(app, Parameters.Font_Size.value_or(Title_Size)),
                                  Form_Title_Width(app, width + Title_Extra_Width), stage::Text_Align::center);
  title->set_anchor(0.5f, 1);
  title->embossed = true;
  title->color = Theme_Color(functions_.app, "Input_Widget_Field_Title");
  title_ = title;
}

void User_Input::Lay_Out() {
  auto group = Object.lock();
  if (!group) return;
  const float width = *Parameters.Width;
  group->set_position(Parameters.X, Parameters.Y);
  if (auto value = value_text_.lock()) value->set_position(-width / 2 + Value_Inset, 0);
  if (auto help = help_icon_.lock()) help->set_position(width / 2 - Piece / 2, 0);
  if (auto mark = clear_mark_.lock()) mark->set_position(width / 2 - Piece / 2, -1);
  if (auto area = clear_area_.lock()) area->set_position(width / 2 - Piece / 2, 0);
}

void User_Input::Show_Value() {
  auto value = value_text_.lock();
  if (!value) return;
  const std::string text = Stored_Text(value_);
  if (Parameters.Keyboard_Input) {
    // The display keeps to the first characters; the value itself keeps them all.
    value->set_text(functions_.Truncate_String(
        {.Text = text, .Width = 1e6f, .Font_Size = value->font_size(), .Keyboard_Input = true}));
    return;
  }
  const std::string unit = Parameters.End_Text == " " ? std::string() : Parameters.End_Text;
  // Inside the face: the inset on the left, as much on the right before the help icon.
  const float width = *Parameters.Width - (Has_Help() ? Piece : 0) - 2 * Value_Inset;
  value->set_text(functions_.Truncate_String({.Text = text + unit, .Width = width, .Font_Size = value->font_size()}));
}

// ------------------------------------------------------------------ methods

void User_Input::Set_Selection(const std::optional<Stored_Value>& value) {
  if (!value) return;
  value_ = *value;
  Show_Value();
}

Stored_Value User_Input::Get_Selection() const { return value_; }
std::optional<double> User_Input::Get_Selection_As_Number() const { return Stored_Number(value_); }
std::string User_Input::Get_Selection_With_Commas() const { return Stored_Formatted(value_); }

void User_Input::Clear_Selection() {
  value_ = Parameters.Caption;
  Show_Value();
}

void User_Input::Disable() {
  if (!enabled_) return;
  enabled_ = false;
  Release_Touches();
  if (auto group = Object.lock()) group->alpha = Disabled_Alpha;
}

void User_Input::Enable() {
  if (enabled_) return;
  enabled_ = true;
  if (auto group = Object.lock()) group->alpha = 1;
}

bool User_Input::Enabled() const { return enabled_; }

void User_Input::Set_Properties(const User_Input_Properties& p) {
  if (p.Width) Parameters.Width = Clamp_Width(p.Width);
  if (p.X) Parameters.X = *p.X;
  if (p.Y) Parameters.Y = *p.Y;
  if (p.Scroll_View_Reference) Parameters.Scroll_View_Reference = *p.Scroll_View_Reference;
  if (p.Title) Parameters.Title = *p.Title;
  if (p.End_Text) Parameters.End_Text = *p.End_Text;
  if (!Object) return;
  Release_Touches();
  Build_Face();
  Build_Title();
  Lay_Out();
  Show_Value();
}

void User_Input::Destroy() {
  if (auto group = Object.lock()) group->remove_self();
}

std::string User_Input::Shown_Text() const {
  auto value = value_text_.lock();
  return value ? value->text() : std::string();
}

// ------------------------------------------------------------------ touches

void User_Input::Release_Touches() {
  stage::Stage& s = functions_.app.Stage;
  face_press_.release(s, face_.get());
  if (help_press_.pressed())
    if (auto help = help_icon_.lock()) help->frame = Help_Frame;
  help_press_.release(s, help_icon_.get());
}

bool User_Input::Face_Touch(const stage::Touch_Event& event) {
  // The keyboard's own display swallows every touch.
  if (Parameters.Keyboard_Input) return true;
  if (!enabled_) return false;
  // A drag across the field scrolls the page that holds it.
  const stage::Ref<stage::Object> page = Parameters.Scroll_View_Reference;
  if (face_press_.track(functions_.app.Stage, face_, event, page) == stage::Press_Step::released_inside &&
      Parameters.Scroll_View_Reference)
    Open_Keyboard();
  return true;
}

bool User_Input::Help_Touch(const stage::Touch_Event& event) {
  if (!enabled_) return false;
  auto help = help_icon_.lock();
  if (!help) return false;
  const stage::Ref<stage::Object> page = Parameters.Scroll_View_Reference;
  switch (help_press_.track(functions_.app.Stage, help_icon_, event, page)) {
    case stage::Press_Step::pressed: help->frame = Help_Pressed_Frame; break;
    case stage::Press_Step::released_inside:
      help->frame = Help_Frame;
      if (functions_.app.Header) {
        auto keep = shared_from_this();
        functions_.app.Header->Show_Help_Window({.Text = Parameters.Help_Text});
      }
      break;
    case stage::Press_Step::left:
    case stage::Press_Step::released_outside:
    case stage::Press_Step::cancelled: help->frame = Help_Frame; break;
    case stage::Press_Step::none: break;
  }
  return true;
}

bool User_Input::Clear_Touch(const stage::Touch_Event& event) {
  if (event.phase == stage::Touch_Phase::began && Parameters.Default_Caption) Set_Selection(Parameters.Default_Caption);
  return true;
}

void User_Input::Open_Keyboard() {
  if (!functions_.app.Keyboard) return;
  const std::string title = Blank(Parameters.Header_Title) ? Parameters.Title : Parameters.Header_Title;
  functions_.app.Keyboard->Show_User_Input({.User_Input = shared_from_this(),
                                            .Input_Caption = value_,
                                            .Default_Caption = Parameters.Caption,
                                            .Title = title,
                                            .Minus_Active = Parameters.Minus_Active,
                                            .Disable_Decimal = Parameters.Disable_Decimal,
                                            .Whole_Digits = Parameters.Whole_Digits,
                                            .Decimal_Digits = Parameters.Decimal_Digits});
}

}  // namespace velmora
