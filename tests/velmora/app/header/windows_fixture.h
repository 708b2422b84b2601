#pragma once
// The application settled on the home scene, whose view stands in for the scene that a
// header window moves out of its way, with helpers to find the windows' pieces by name.

#include <string>
#include <utility>

#include "stage/widgets/scroll_view.h"
#include "velmora/app/toolkit/toolkit_fixture.h"

namespace header_windows_test {

class Windows : public toolkit_test::Toolkit {
 public:
  velmora::Header& H() { return *app->Header; }
  velmora::App_Data& D() { return *app->Data; }

  stage::Group* Scene() { return app->Scenes->view(app->Scenes->current_name()); }

  // Puts the screen at a size, as held in an orientation, through a real rotation, so
  // that the header and its windows hear of it.
  void Use_Screen(int width, int height, stage::Orientation orientation) {
    const bool landscape = stage::is_landscape(orientation);
    stage.set_screen(height, width, landscape ? stage::Orientation::portrait : stage::Orientation::landscape_left);
    stage.rotate(orientation);
  }

  using Toolkit::Find;
  stage::Object* Find(const std::string& name) { return Find(app->Header_Group.get(), name); }
  template <class T>
  T* Find_As(const std::string& name) {
    return dynamic_cast<T*>(Find(name));
  }

  // The text inside a window's scrolling area.
  stage::Text* Scrolling_Text(const std::string& view_name) {
    auto* view = Find_As<stage::Scroll_View>(view_name);
    if (!view || view->content().size() == 0) return nullptr;
    return dynamic_cast<stage::Text*>(view->content().children().front().get());
  }

  // The text's distance from the bordered area's left edge.
  float Text_Inset(const std::string& view_name) {
    auto* area = Find(view_name + "_Area");
    auto* text = Scrolling_Text(view_name);
    if (!area || !text) return -1;
    return text->content_bounds().x - area->content_bounds().x;
  }

  bool Scroll_Bar_Shown(const std::string& view_name) {
    auto* bar = Find(view_name + "_Scroll_Bar");
    return bar && bar->visible;
  }

  // A text of `lines` short lines.
  static std::string Lines(int lines) {
    std::string text;
    for (int i = 0; i < lines; ++i) text += (i ? "\n" : "") + std::string("Line ") + std::to_string(i + 1);
    return text;
  }

  // The first text under an object that reads exactly `text` (a button's caption).
  static stage::Text* Find_Text(stage::Object* from, const std::string& text) {
    if (!from) return nullptr;
    if (auto* t = dynamic_cast<stage::Text*>(from); t && t->text() == text) return t;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (const auto& child : g->children())
        if (auto* found = Find_Text(child.get(), text)) return found;
    return nullptr;
  }
};

}  // namespace header_windows_test
