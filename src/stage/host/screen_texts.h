#pragma once
// What a user can read on the screen: the texts that are visible, front-most last.
//
// A text is visible when it and all its groups are shown with an opacity above zero
// and some of it lies on the screen and inside every clipping group (scroll views).

#include <string>
#include <vector>

#include "stage/core/stage.h"
#include "stage/host/flags.h"

namespace stage {

struct Visible_Text {
  Ref<Text> text;
  std::string content;
  Rect_F bounds;   // the whole text box, content units
  Rect_F visible;  // the part of it that can be seen
};

std::vector<Visible_Text> visible_texts(Stage& stage);

// What the screen offers to a screen reader or a keyboard: each control a tap reaches
// (named by the texts it shows, or by its object's name when it shows none; a text's
// `spoken` name stands for its glyphs) and each text that is only read, line by line. A
// text covered by something in front that takes touches (a window over it) is left out,
// as the user cannot reach it either. A control marked as a number field is one, named by
// the value it shows, and the value of a display is only read; a text marked as a heading
// is one, whatever a tap on it reaches.
struct Screen_Part {
  enum class Role { text, button, list_item, number_field, heading };
  Role role = Role::text;
  std::string name;
  Rect_F visible;              // content units
  float tap_x = 0, tap_y = 0;  // where a tap does what activating it does
  bool icon = false;           // a control that shows no text, named by its object
  float line_y = 0;            // the height it is read at (see screen_parts)
};

std::vector<Screen_Part> screen_parts(Stage& stage);

// The front-most visible text that reads exactly `content`, if any.
const Visible_Text* find_visible_text(const std::vector<Visible_Text>& texts, const std::string& content);

// One line per visible text, front-most last: text X Y W H "TEXT", then one line per
// flag: flag NAME true|false.
std::string dump_screen(Stage& stage, const Flag_Registry& flags);

}  // namespace stage
