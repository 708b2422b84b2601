// The selection control: its face, title and help icon, and the current selection.
// The list window it opens is in user_list_window.cpp.

#include "velmora/app/toolkit/user_list.h"

#include <algorithm>
#include <cmath>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"

namespace velmora {

namespace {

constexpr float Piece = 40;  // the face's pieces are 40 by 40
constexpr float Min_Width = 80, Max_Width = 320;
constexpr int Left_Cap = 11, Middle_Piece = 12, Right_Cap = 13, Pressed_Offset = 3;
constexpr int Help_Icon = 40, Help_Icon_Pressed = 39;
constexpr float Caption_Size = 16, Title_Size = 16;
constexpr float Smallest_Caption = 12;  // a long choice shrinks this far before it is cut
constexpr float Caption_Padding = 8;    // each side, clear of the face's rounded ends
constexpr float Title_Lift = 20, Title_Extra_Width = 150;
// A press is abandoned when the finger strays this far from where it went down.

size_t Character_Count(const std::string& text) {
  return static_cast<size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

std::shared_ptr<User_List> Functions::Create_User_List(const User_List_Parameters& parameters) {
  auto list = std::shared_ptr<User_List>(new User_List(*this));
  list->Parameters = parameters;
  User_List_Parameters& p = list->Parameters;
  p.Width = std::clamp(p.Width, Min_Width, Max_Width);

  Option_List& entries = list->Entries();
  // Parameters.List is a shared pointer, so sorting reorders the list its owner sees as well.
  // Entries with equal captions keep their order, and captions compare byte by byte.
  if (p.Sort)
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Option_Entry& a, const Option_Entry& b) { return a.Caption < b.Caption; });

  // The last marked entry, if any, is both the default caption and the selection.
  list->default_caption_ = list->No_Selection_Text();
  for (const auto& entry : entries)
    if (entry.Selected) list->default_caption_ = list->selection_ = entry.Caption;

  stage::Group& parent = p.Display_Group ? *p.Display_Group : Default_Group();
  list->Object = app.Stage.new_group(parent);
  // The caption's text object is made here, so Show_Caption has to come after it.
  list->Build_Face();
  list->Show_Caption(list->default_caption_);
  list->Build_Title(Title_Size);
  return list;
}

// Makes an empty list on first use, so the callers get a valid reference even when none was given.
Option_List& User_List::Entries() {
  if (!Parameters.List) Parameters.List = std::make_shared<Option_List>();
  return *Parameters.List;
}

bool User_List::Has_Help() const { return Character_Count(Parameters.Help_Text) > 5; }

std::string User_List::No_Selection_Text() const {
  return Language(functions_.app, "Common_Text", "No_Selection");
}

// The placeholder is for display only; Get_Selection still returns an empty string.
std::string User_List::Shown_Selection() const { return selection_.empty() ? No_Selection_Text() : selection_; }

void User_List::Build_Face() {
  auto group = Object.lock();
  if (!group) return;
  App& app = functions_.app;
  stage::Stage& s = app.Stage;
  if (auto old = face_.lock()) old->remove_self();
  if (auto old = help_.lock()) old->remove_self();
  if (auto old = caption_.lock()) old->remove_self();
  // A press on the old face or help icon hears itself cancelled as they leave.
  pieces_.clear();

  const float width = Parameters.Width;
  group->set_position(Parameters.X, Parameters.Y);
  const float left = -width / 2, right = width / 2;
  const bool help = Has_Help();

  auto face = s.new_group(*group);
  face->name = "User_List_Face";
  face_ = face;
  auto add_piece = [&](int frame, float centre_x) {
    auto image = s.new_image(*face, functions_.Application_Sheet, frame, Piece, Piece);
    image->set_position(centre_x, 0);
    pieces_.emplace_back(image, frame);
  };
  // Middle pieces first, so the caps lie above them; the last one is laid against the
  // right cap, so none shows beyond it whatever the width.
  const int middles = static_cast<int>(std::ceil((width - 2 * Piece) / Piece));
  for (int i = 0; i < middles; ++i) {
    const float piece_left = std::min(left + Piece + Piece * static_cast<float>(i), right - 2 * Piece);
    add_piece(Middle_Piece, piece_left + Piece / 2);
  }
  add_piece(Left_Cap, left + Piece / 2);
  if (!help) add_piece(Right_Cap, right - Piece / 2);
  // The record lives while its face is on screen.
  face->on_touch = [self = shared_from_this()](const stage::Touch_Event& e) { return self->Face_Touch(e); };

  auto caption = s.new_text(*group, "", help ? -Piece / 2 : 0, 0, Regular_Font(app), Caption_Size, 0,
                            stage::Text_Align::center);
  caption->color = Theme_Color(app, "List_Selection_Widget_Button_Text");
  caption->name = "User_List_Caption";
  caption_ = caption;

  if (help) {
    auto icon = s.new_image(*group, functions_.Application_Sheet, Help_Icon, Piece, Piece);
    icon->set_position(right - Piece / 2, 0);
    icon->name = "User_List_Help";
    icon->on_touch = [self = shared_from_this()](const stage::Touch_Event& e) { return self->Help_Touch(e); };
    help_ = icon;
  }
}

void User_List::Build_Title(float size) {
  auto group = Object.lock();
  if (!group) return;
  App& app = functions_.app;
  if (auto old = title_.lock()) old->remove_self();
  auto title = app.Stage.new_text(*group, Parameters.Title, 0, -Title_Lift, Bold_Font(app), Body_Size(app, size),
                                  Form_Title_Width(app, Parameters.Width + Title_Extra_Width), stage::Text_Align::center);
  title->set_anchor(0.5f, 1);  // its bottom edge 20 above the face's centre
  title->embossed = true;
  title->color = Theme_Color(app, "List_Selection_Widget_Button_Title");
  title->name = "User_List_Title";
  title_ = title;
}

void User_List::Show_Caption(const std::string& caption) {
  face_text_ = caption;
  auto text = caption_.lock();
  if (!text) return;
  App& app = functions_.app;
  const std::string& font = Regular_Font(app);
  stage::Font_Registry& fonts = app.Stage.fonts();
  const float room = (Has_Help() ? Parameters.Width - Piece : Parameters.Width) - 2 * Caption_Padding;
  // Smaller type while the whole choice then fits.
  for (float size = Body_Size(app, Caption_Size); size >= Smallest_Caption; --size)
    if (fonts.measure(font, size, caption) <= room) {
      text->set_font(font, size);
      text->set_text(caption);
      return;
    }
  text->set_font(font, Smallest_Caption);
  auto cut = [&](const std::string& t) {
    return functions_.Truncate_String({.Text = t, .Width = room, .Font_Name = font, .Font_Size = Smallest_Caption});
  };
  const std::string end_cut = cut(caption);
  // Cut at its end it may read as another choice cut so ("In Trench Below 2 ..."): then
  // its end is shown too, the cut in its middle.
  bool ambiguous = false;
  for (const auto& entry : Entries())
    if (entry.Caption != caption && cut(entry.Caption) == end_cut) ambiguous = true;
  text->set_text(ambiguous ? Middle_Cut(caption, room, font, Smallest_Caption) : end_cut);
}

std::string User_List::Middle_Cut(const std::string& text, float room, const std::string& font, float size) const {
  stage::Font_Registry& fonts = functions_.app.Stage.fonts();
  // Whole characters (UTF-8), the last word or two kept whole where they fit half the room.
  std::vector<std::string> chars;
  for (size_t i = 0; i < text.size();) {
    size_t n = 1;
    while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xC0) == 0x80) ++n;
    chars.push_back(text.substr(i, n));
    i += n;
  }
  auto join = [&](size_t from, size_t to) {
    std::string s;
    for (size_t k = from; k < to; ++k) s += chars[k];
    return s;
  };
  const std::string mark = "...";
  size_t tail = 0;  // characters kept from the end
  while (tail < chars.size() && fonts.measure(font, size, mark + join(chars.size() - tail - 1, chars.size())) <= room / 2)
    ++tail;
  const std::string end = join(chars.size() - tail, chars.size());
  size_t head = 0;
  while (head < chars.size() - tail && fonts.measure(font, size, join(0, head + 1) + mark + end) <= room) ++head;
  std::string start = join(0, head);
  while (!start.empty() && start.back() == ' ') start.pop_back();
  return start + mark + end;
}

// Each frame is worked out from the normal one stored with the piece, not from the one showing, so
// repeated calls do not add up.
void User_List::Show_Pressed(bool pressed) {
  for (auto& [piece, frame] : pieces_)
    if (auto image = piece.lock()) image->frame = pressed ? frame + Pressed_Offset : frame;
}

// One press routine for both targets: show switches the picture, act runs on a release inside. The
// normal picture is back before act runs, since act may open a window or lead to the control's
// removal.
bool User_List::Press_Touch(stage::Press_Tracker& press, const stage::Ref<stage::Object>& holder,
                            const stage::Touch_Event& event, const std::function<void(bool)>& show,
                            const std::function<void()>& act) {
  // Read before track, which may end the press.
  const bool was_pressed = press.pressed();
  // A drag across the control scrolls the page that holds it.
  const stage::Ref<stage::Object> page = Parameters.Scroll_View_Reference;
  switch (press.track(functions_.app.Stage, holder, event, page)) {
    case stage::Press_Step::pressed: show(true); return true;
    case stage::Press_Step::released_inside: {
      show(false);
      // Keeps the record alive until act returns, even if the control's listeners go meanwhile.
      auto keep = shared_from_this();
      act();
      return true;
    }
    case stage::Press_Step::left:
    case stage::Press_Step::released_outside:
    case stage::Press_Step::cancelled: show(false); return true;
    case stage::Press_Step::none: break;
  }
  // With no step to report, a touch is consumed if it belongs to a press that was already under
  // way, or if it is a cancellation.
  return was_pressed || event.phase == stage::Touch_Phase::cancelled;
}

bool User_List::Face_Touch(const stage::Touch_Event& event) {
  return Press_Touch(
      press_, face_, event, [this](bool pressed) { Show_Pressed(pressed); }, [this] { Show_Window(); });
}

bool User_List::Help_Touch(const stage::Touch_Event& event) {
  return Press_Touch(
      help_press_, help_, event,
      [this](bool pressed) {
        if (auto icon = help_.lock()) icon->frame = pressed ? Help_Icon_Pressed : Help_Icon;
      },
      [this] {
        if (functions_.app.Header) functions_.app.Header->Show_Help_Window({.Text = Parameters.Help_Text});
      });
}

std::string User_List::Get_Selection() const { return selection_; }

std::string User_List::Get_Value() const {
  if (selection_.empty() || !Parameters.List) return selection_;
  for (const auto& entry : *Parameters.List)
    if (entry.Caption == selection_) return entry.Value();
  return selection_;
}

void User_List::Set_Selection(const std::string& value) {
  Option_List& entries = Entries();
  // An identity stands for its entry's caption.
  std::string caption = value;
  for (const auto& entry : entries)
    if (!entry.Data.empty() && entry.Data == value) caption = entry.Caption;
  if (caption.empty() || caption == " ") {
    for (auto& entry : entries) entry.Selected = false;
    selection_.clear();
  } else {
    bool matched = false;
    for (auto& entry : entries) {
      entry.Selected = entry.Caption == caption;
      matched = matched || entry.Selected;
    }
    // A value the list no longer offers leaves the current selection as it was.
    if (matched) selection_ = caption;
  }
  Show_Caption(Shown_Selection());
}

void User_List::Clear_Selection() {
  // The marks stay: their owner unmarks them (the window adopts a marked entry).
  selection_.clear();
  // The face goes back to the caption fixed at creation, which may be that of an entry marked
  // then, while Get_Selection returns an empty string.
  Show_Caption(default_caption_);
}

void User_List::Set_Properties(const User_List_Properties& properties) {
  if (properties.Width) Parameters.Width = std::clamp(*properties.Width, Min_Width, Max_Width);
  if (properties.X) Parameters.X = *properties.X;
  if (properties.Y) Parameters.Y = *properties.Y;
  if (properties.Title) Parameters.Title = *properties.Title;
  if (properties.Scroll_View_Reference) Parameters.Scroll_View_Reference = *properties.Scroll_View_Reference;
  // The rebuilt face has an empty caption, so the selection must be shown again after it, not
  // before. Absent properties keep their present values.
  Build_Face();
  Show_Caption(Shown_Selection());
  // Font_Size is the rows' size: the title keeps its own through every rebuild.
  Build_Title(Title_Size);
}

void User_List::Destroy() {
  // The window is closed first, while the control that opened it is still in place.
  if (window_) Close_Window();
  if (auto group = Object.lock()) group->remove_self();
}

std::string User_List::Face_Text() const { return face_text_; }

}  // namespace velmora
