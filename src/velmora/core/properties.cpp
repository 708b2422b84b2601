#include "velmora/core/properties.h"

#include "stage/base/assets.h"

namespace velmora {

std::vector<Calculation_Icon> Default_Calculation_Icons() {
  // Two icons to a row, so that entry 3 starts the second row at (0, 160).
  std::vector<Calculation_Icon> icons(14);
  for (size_t i = 0; i < icons.size(); ++i) {
    icons[i].x = 160.0 * static_cast<double>(i % 2);
    icons[i].y = 160.0 * static_cast<double>(i / 2);
  }
  auto& own = icons[Edition_Icon_Number - 1];
  own.File_Name = "Velmora";
  own.Name = "Velmora";
  own.Color = {62 / 255.0, 180 / 255.0, 226 / 255.0};
  own.Enabled = true;
  own.Divided_File_Names = {""};
  return icons;
}

std::filesystem::path Font_File(std::string_view font_name) {
  return stage::asset_path("fonts") / (std::string(font_name) + ".otf");
}

Properties::Properties(const App_Config& config, const Theme_Handler& themes)
    : Contact_Email_To(config.Contact_Email_To),
      Contact_Website_Link(config.Contact_Website_Link),
      Colors(themes.Load_Theme()),
      Load_Theme([themes] { return themes.Load_Theme(); }) {}

const Calculation_Icon* Properties::Icon(int number) const {
  if (number < 1 || static_cast<size_t>(number) > Calculation_Icons.size()) return nullptr;
  return &Calculation_Icons[static_cast<size_t>(number) - 1];
}

}  // namespace velmora
