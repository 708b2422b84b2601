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

// The front-most visible text that reads exactly `content`, if any.
const Visible_Text* find_visible_text(const std::vector<Visible_Text>& texts, const std::string& content);

// One line per visible text, front-most last: text X Y W H "TEXT", then one line per
// flag: flag NAME true|false.
std::string dump_screen(Stage& stage, const Flag_Registry& flags);

}  // namespace stage
