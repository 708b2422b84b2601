#pragma once
// A demonstration of every engine piece, for tests and for looking at: two scenes
// ("typography" and "widgets") under a scene manager, laid out for the visible area of
// portrait or landscape.

#include <memory>
#include <string>

#include "stage/core/scene.h"
#include "stage/host/app_context.h"
#include "stage/widgets/scroll_view.h"

namespace demo {

inline const stage::Color background_color{0.10f, 0.12f, 0.16f, 1};
inline const stage::Color marker_color{0.90f, 0.30f, 0.20f, 1};  // the filled square of the rects row
inline const char* const special_characters = "⅜ ½ ¾ ¼ ² ³ ° ÷";

struct Demo {
  explicit Demo(stage::Stage& s);
  ~Demo();
  stage::Stage& stage;
  stage::Listener_Id orientation_listener = 0;
  stage::Ref<stage::Group> layer;
  std::unique_ptr<stage::Scene_Manager> scenes;
  stage::Ref<stage::Rect> background;  // over the whole visible area
  stage::Ref<stage::Rect> marker;      // in the typography scene, filled with marker_color
  stage::Ref<stage::Rect> mover;       // in the widgets scene, moved by a transition
  stage::Ref<stage::Scroll_View> scroll;
  bool mover_done = false;
};

// Starts the demonstration on its first scene, "typography".
std::shared_ptr<Demo> start(stage::App_Context& context);

}  // namespace demo
