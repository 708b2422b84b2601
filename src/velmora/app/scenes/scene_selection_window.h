#pragma once
// The home scene's selection window: a list of calculations that slides up over the
// emblem; choosing one opens it.

#include <functional>
#include <string>
#include <vector>

#include "stage/core/display.h"

namespace velmora {

class App;

struct Scene_Selection_Request {
  std::vector<std::string> List;
  std::string File_Name;
  std::string Title;
  int Image = 0;
  std::vector<std::string> Divided_Scenes;
  std::function<void()> On_Complete;
};

// Opens the window inside `scene_view`; ignored while it is open or moving.
void Show_Scene_Selection_Window(App& app, stage::Group& scene_view, Scene_Selection_Request request);

}  // namespace velmora
