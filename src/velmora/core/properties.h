#pragma once
// The application's fixed properties and the colours of the active theme.

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/core/app_config.h"
#include "velmora/core/theme_handler.h"
#include "velmora/reference/edition.h"

namespace velmora {

// One icon of the calculation icon sheet (a 480 by 1200 image of 160 by 160 icons), and
// the scene that the icon opens.
struct Calculation_Icon {
  double x = 0, y = 0, width = 160, height = 160;
  std::string Type = "Icon";
  std::string File_Name;  // the scene opened, as "Scripts." followed by it
  std::string Name;
  std::array<double, 3> Color{0, 0, 0};  // red, green, blue fractions
  bool Enabled = false;
  std::vector<std::string> Divided_File_Names{""};  // handed to the scene as `Divided_Scenes`
};

// The icon list of the suite: fourteen entries, numbered from 1. Entry 3 is this
// edition's; the others stand for editions this application does not include and are
// disabled.
std::vector<Calculation_Icon> Default_Calculation_Icons();


// The font file that a font name stands for ("Inter-Medium", "Inter-Black"); other
// names are looked for as assets/fonts/<name>.otf.
std::filesystem::path Font_File(std::string_view font_name);

struct Properties {
  // Builds the properties with the maker's settings and loads the theme once. The theme
  // handler is copied; the document store it reads must outlive the properties.
  Properties(const App_Config& config, const Theme_Handler& themes);

  std::string Application_Font_Name = "Inter-Medium";
  std::string Application_Font_Name_Bold = "Inter-Black";
  std::string Application_Version = "2.1.0";
  std::vector<std::string> Application_Store{"google", "amazon"};
  std::string Contact_Email_To;
  std::string Contact_Website_Link;
  std::string Contact_Facebook_Link;  // empty: the contact window's Facebook icon is inactive
  std::string Contact_Twitter_Link;   // empty: the contact window's Twitter icon is inactive

  Theme_Table Colors;
  // Re-reads the theme named in the stored settings; callers assign the result to Colors.
  std::function<Theme_Table()> Load_Theme;

  std::vector<Calculation_Icon> Calculation_Icons = Default_Calculation_Icons();

  // The icon of a position in Calculation_Icons, counted from 1; null when out of range.
  const Calculation_Icon* Icon(int number) const;
};

}  // namespace velmora
