#include "velmora/app/scenes/home_scene.h"

#include <algorithm>

#include "stage/base/assets.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/scenes/scene_selection_window.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/app/ui.h"
#include "velmora/core/properties.h"

namespace velmora {

namespace {

class Home_Scene final : public stage::Scene {
 public:
  explicit Home_Scene(App& app) : app_(app) {
    app_.Scenes->set_variable("Home_Selection", false);
  }

  void create(stage::Group& view, const stage::Params&) override {
    if (!app_.Functions->Calculation_Icon_Sheet) app_.Functions->Setup_Calculation_Icon_Sheet();
    view_ = stage::Ref<stage::Group>(std::static_pointer_cast<stage::Group>(view.shared_from_this()));
    const auto& title = Text_Node(app_.Data->Language_Text, {"Individual_Applications_List", Edition_Icon_Number});
    title_ = title.is_string() ? title.get<std::string>() : std::string();
    // The logo from a sheet of its own (the icon sheet's frame of this edition, cut by
    // scripts/make-sheets.py): the list's entrance, which first shows it, then reads a
    // picture of 1.6 MB at 4x instead of the icon sheet's 36.9 MB. Both are read ahead
    // behind the first frame; the icon sheet is wanted by the first calculation opened.
    static const auto logo_sheet = stage::Image_Sheet::load(stage::asset_path("images/Logo_Sheet.png").string());
    for (const auto& sheet : {logo_sheet, app_.Functions->Calculation_Icon_Sheet}) {
      const auto& expected = app_.Stage.expected_images();
      if (std::find(expected.begin(), expected.end(), sheet) == expected.end()) app_.Stage.expect_images(sheet);
    }
    logo_ = app_.Stage.new_image(view, logo_sheet, 1, 240, 240);
    logo_->alpha = static_cast<float>(app_.Properties->Colors.Alpha("Calculation_Logo_Alpha", 0.2));
    app_.Header->Set_Header_Text({title_});

    app_.Functions->Current_Scene_Orientation_Handler.Install(view_, [this](const Orientation_Request& request) {
      Layout(request);
      return true;
    });
    Layout({app_.Functions->Current_Orientation});

    auto& header = *app_.Header;
    if (!header.User_Agreement_Active && !header.User_Agreement_Transition) {
      Offer();
    } else if (auto* terms = app_.Windows.Find(window_name::Terms)) {
      // The terms window is up: the list is offered once it has gone.
      terms->When_Closed(stage::Ref<stage::Object>(view_), [this] { Offer(); });
    }
  }

  void show(stage::Scene_Phase phase, stage::Group&, const stage::Params&) override {
    if (phase == stage::Scene_Phase::did) app_.Scenes->remove_hidden();
  }

  // The selection window lives in this view, bound to it, and goes with it whether or
  // not its closing slide had finished.
  void destroy(stage::Group& view) override { view.remove_all(); }

 private:
  // Reads the viewport rather than the request, so the first placement and a later rotation take
  // the same path. A content area of 320 by 480 puts the emblem's centre at 160, 240.
  void Layout(const Orientation_Request&) {
    if (auto logo = logo_.get()) logo->set_position(app_.Stage.viewport().content_width / 2, app_.Stage.viewport().content_height / 2);
  }

  void Offer() {
    app_.Scenes->set_variable("Home_Selection", true);
    const auto* icon = app_.Properties->Icon(Edition_Icon_Number);
    std::vector<std::string> names;
    const auto& list = Text_Node(app_.Data->Language_Text, {"Home_Scene", "Calculation_Lists", Edition_Icon_Number});
    if (list.is_array())
      for (const auto& n : list)
        if (n.is_string()) names.push_back(n.get<std::string>());
    auto shown = Show_Scene_Selection_Window(app_, *view_, {.List = names,
                                               .File_Name = icon ? icon->File_Name : "Velmora",
                                               .Title = title_,
                                               .Image = Edition_Icon_Number,
                                               .Divided_Scenes = icon ? icon->Divided_File_Names : std::vector<std::string>{""}});
    if (shown) selection_ = std::move(shown);
  }

  App& app_;
  stage::Ref<stage::Group> view_;
  stage::Ref<stage::Image> logo_;
  std::string title_;
  std::shared_ptr<Window> selection_;  // the list's showing: the scene keeps it
};

}  // namespace

void Register_Home_Scene(App& app) {
  app.Scenes->register_scene(App::Home_Scene_Name, [&app] { return std::make_unique<Home_Scene>(app); });
}

}  // namespace velmora
