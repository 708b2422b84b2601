#pragma once
// One key of a keypad, as the on-screen keyboard and the calculator build theirs: a
// holder group, a face with a 2-unit outline that takes the key's touches, and the
// caption centred on it; and the press it tracks.

#include <functional>
#include <string>

#include "stage/core/press.h"
#include "stage/core/stage.h"

namespace velmora {

struct Keypad_Key_Request {
  std::string Name;     // of the holder group
  std::string Caption;
  std::string Font;
  float Size = 20;
  float Caption_Y = 0;  // the caption's centre below the key's
  std::function<bool(const stage::Touch_Event&)> On_Touch;
};

struct Keypad_Key_Parts {
  stage::Ref<stage::Group> Holder;  // placed at the key's centre
  stage::Ref<stage::Rect> Face;     // sized to the key
  stage::Ref<stage::Text> Label;
};

inline Keypad_Key_Parts Build_Keypad_Key(stage::Stage& stage, stage::Group& parent, const Keypad_Key_Request& request) {
  auto holder = stage.new_group(parent);
  holder->name = request.Name;
  auto face = stage.new_rect(*holder, 0, 0, 0, 0);
  face->stroke_width = 2;
  face->on_touch = request.On_Touch;
  auto label = stage.new_text(*holder, request.Caption, 0, request.Caption_Y, request.Font, request.Size, 0,
                              stage::Text_Align::center);
  return {holder, face, label};
}

}  // namespace velmora
