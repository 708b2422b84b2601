/*
 * Loads the orientation and image sheets at construction, then changes scenes and answers where
 * toolkit objects go and how tall the header is, with fallbacks for when no header exists.
 */
#include "velmora/app/toolkit/functions.h"

#include "stage/base/assets.h"
#include "velmora/app/ui.h"

namespace velmora {

Functions::Functions(App& app) : app(app) {
  Current_Orientation = app.Stage.orientation();
  Application_Sheet = stage::Image_Sheet::load(stage::asset_path("images/Application_Sheet.png").string());
  Header_Sheet = stage::Image_Sheet::load(stage::asset_path("images/Header_Sheet.png").string());
  // The first screen draws only the header's buttons; the rest of the application's
  // artwork is read meanwhile, before the first touch asks for it.
  app.Stage.expect_images(Application_Sheet);

  // Each reader captures `this` and returns the member at the moment of asking, not a copy from
  // construction.
  const std::pair<const char*, std::function<bool()>> flags[] = {
      {"Exit_Alert_Active", [this] { return Exit_Alert_Active; }},
      {"Calculation_Button_Bar_Transition", [this] { return Calculation_Button_Bar_Transition; }},
  };
  for (const auto& [name, read] : flags) app.Register_Flag(name, read);
}

Functions::~Functions() {
  // An id of 0 means no monitor was added.
  if (memory_monitor_) app.Stage.remove_listener(memory_monitor_);
}

void Functions::Change_Scene(const std::string& name, stage::Scene_Change change) {
  // Cleared before `go_to`, so a handler installed during that call is kept.
  Current_Scene_Orientation_Handler.Clear();
  app.Scenes->go_to(name, std::move(change));
}

stage::Group& Functions::Default_Group() { return app.Header_Group ? *app.Header_Group : app.Stage.root(); }

float Functions::Header_Height() const {
  // A height of 0 counts as no header: landscape then gives 30, portrait 40.
  if (app.Header && app.Header->Header_Height > 0) return static_cast<float>(app.Header->Header_Height);
  return stage::is_landscape(Current_Orientation) ? 30.f : 40.f;
}

}  // namespace velmora
