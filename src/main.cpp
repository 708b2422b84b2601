// Entry point: the desktop simulator window, the headless host, or the command line.
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "stage/host/run_host.h"
#include "velmora/reference/cli.h"

namespace {

// The start screen shown until the application is built: a background over the whole
// visible area and the title.
std::shared_ptr<void> Start_Placeholder(stage::App_Context& context) {
  stage::Stage& s = context.stage;
  auto screen = std::make_shared<std::vector<stage::Ref<stage::Object>>>();
  auto background = s.new_rect(s.root(), 0, 0, 1, 1);
  background->fill = {0.11f, 0.13f, 0.17f, 1};
  auto title = s.new_text(s.root(), "Velmora", 0, 0, "Inter-Black", 40);
  title->align = stage::Text_Align::center;
  title->color = {0.96f, 0.97f, 0.98f, 1};
  auto lay_out = [&s, background, title] {
    const stage::Viewport& vp = s.viewport();
    background->set_anchor(0, 0);
    background->set_position(vp.origin_x, vp.origin_y);
    background->set_size(vp.visible_width, vp.visible_height);
    title->set_position(vp.content_width / 2, vp.content_height / 2);
  };
  lay_out();
  s.on_orientation([lay_out](const stage::Orientation_Event&) { lay_out(); });
  screen->push_back(background);
  screen->push_back(title);
  return screen;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "calc") == 0) return velmora::Run_Calc_Command(argc, argv);

  return stage::run_host(argc, argv, Start_Placeholder, "Velmora");
}
