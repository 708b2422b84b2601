#pragma once
// The home scene's selection window: a list of calculations that slides up over the
// emblem; choosing one opens it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "stage/core/display.h"

namespace velmora {

class App;
class Window;

struct Scene_Selection_Request {
  std::vector<std::string> List;
  std::string File_Name;
  std::string Title;
  int Image = 0;
  std::vector<std::string> Divided_Scenes;
  std::function<void()> On_Complete;
};

// Opens the window inside `scene_view`, bound to it: the window goes with the view. The
// showing, for the scene to keep; nothing while one is open or moving.
std::shared_ptr<Window> Show_Scene_Selection_Window(App& app, stage::Group& scene_view, Scene_Selection_Request request);

}  // namespace velmora
