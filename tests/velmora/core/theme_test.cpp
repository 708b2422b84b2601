#include "velmora/core/theme_handler.h"

#include <cmath>
#include <fstream>

#include "core_fixture.h"
#include "velmora/core/user_settings.h"

using nlohmann::json;
using velmora::Color;
using velmora::Theme_Table;

namespace {

// Every colour key the interface draws with, and the three keys that hold an opacity.
const std::vector<std::string>& Color_Keys() {
  static const std::vector<std::string> keys = [] {
    std::vector<std::string> k = {
        "Application_Background", "Header_Background_Color", "Header_Title_Color",
        "Alert_Window_Widget_Background", "Alert_Window_Widget_Header", "Alert_Window_Widget_Header_Text",
        "Alert_Window_Widget_Text", "Modal_Background", "Application_Button_Background",
        "Application_Button_Background_Hover", "Application_Button_Background_Stroke", "Application_Button_Text",
        "List_Selection_Widget_Button_Text", "List_Selection_Widget_Button_Title", "List_Selection_Widget_Row",
        "List_Selection_Widget_Row_Hover", "List_Selection_Widget_Row_Line", "List_Selection_Widget_Row_Text",
        "List_Selection_Widget_Window_Background", "List_Selection_Widget_Window_Header",
        "List_Selection_Widget_Window_Header_Text", "List_Selection_Widget_Window_Seperator",
        "Input_Widget_Field_Clear_X", "Input_Widget_Field_Text", "Input_Widget_Field_Title",
        "Calculation_Button_Bar_Back", "Calculation_Button_Bar_Clear", "Calculation_Button_Bar_Help",
        "Calculation_Button_Bar_Load", "Calculation_Button_Bar_Results",
        "Load_Calculation_Window", "Load_Calculation_Window_Header", "Load_Calculation_Window_Header_Title",
        "Load_Calculation_Window_Row", "Load_Calculation_Window_Row_Hover", "Load_Calculation_Window_Row_Line",
        "Load_Calculation_Window_Row_Text", "Load_Calculation_Window_Seperator",
        "Scroll_Bar_Grip", "Scroll_Bar_Track",
        "Results_Window_Background_Color", "Results_Window_Border_Color", "Results_Window_Header_Caption_Color",
        "Results_Window_Header_Color", "Results_Window_Text_Color",
        "Save_Calculation_Window", "Save_Calculation_Window_Header", "Save_Calculation_Window_Header_Title",
        "Help_Window_Background_Color", "Help_Window_Border_Color", "Help_Window_Text_Color",
        "Main_Menu_Background_Color", "Main_Menu_Second_Background_Color", "Main_Menu_Button_Background_Color",
        "Main_Menu_Button_Restore_Background_Color", "Main_Menu_Button_Restore_Text_Color",
        "Main_Menu_Button_Stroke_Color", "Main_Menu_Text_Color", "Main_Menu_Copyright_Text_Color",
        "Settings_Text_Color", "More_Applications_List_Row", "More_Applications_List_Row_Hover",
        "More_Applications_List_Row_Line", "More_Applications_List_Row_Text",
        "Main_Menu_Selection_Window_Background_Color", "Main_Menu_Selection_Window_Header_Color",
        "Main_Menu_Selection_Window_Seperator_Color",
        "User_Agreement_Background", "User_Agreement_Header", "User_Agreement_Seperator", "User_Agreement_Text",
        "User_Agreement_Title",
        "Home_Selection_Window_Background_Color", "Home_Selection_Window_Header_Color",
        "Home_Selection_Window_Title_Color",
        "Keyboard_Background", "Keyboard_Background_Stroke", "Keyboard_Button_Background_Down",
        "Keyboard_Button_Background_Up", "Keyboard_Button_Done", "Keyboard_Button_Stroke", "Keyboard_Header",
        "Keyboard_Header_Stroke", "Keyboard_Stroke_Done", "Keyboard_Text_Done", "Keyboard_Text_Down",
        "Keyboard_Text_Up",
        "Calculator_Header_Color", "Calculator_Header_Text_Color", "Calculator_Button_Color_Stroke_Color"};
    for (const char* kind : {"Up", "Down", "Text"})
      for (int i = 1; i <= 3; ++i) k.push_back(std::string("Calculator_Button_Color_") + kind + "_" + std::to_string(i));
    return k;
  }();
  return keys;
}
const std::vector<std::string> Alpha_Keys = {"Calculation_Logo_Alpha", "Modal_Background_Alpha_Default",
                                             "Modal_Background_Alpha_Active"};
const std::vector<std::string> Size_Keys = {"Results_Window_Answer_Size", "Results_Window_Text_Size"};
const char* const Theme_Names[] = {"Dark", "Light", "Sunlight"};

struct Fixed {
  const char* key;
  std::array<double, 4> dark, light;  // red, green, blue in 255ths; opacity
};
const std::vector<Fixed> Fixed_Colors = {
    {"Application_Background", {76, 75, 70, 1}, {255, 255, 255, 1}},
    {"Header_Background_Color", {51, 50, 46, 1}, {205, 213, 216, 1}},
    {"Header_Title_Color", {0, 170, 255, 1}, {0, 170, 255, 1}},
    {"Main_Menu_Background_Color", {76, 75, 70, 1}, {255, 255, 255, 1}},
    {"Main_Menu_Second_Background_Color", {38, 37, 35, 1}, {145, 150, 153, 1}},
    {"Main_Menu_Button_Background_Color", {38, 37, 35, 1}, {145, 150, 153, 1}},
    {"Main_Menu_Button_Restore_Background_Color", {0, 170, 255, 1}, {0, 170, 255, 1}},
    {"Main_Menu_Button_Restore_Text_Color", {255, 255, 255, 1}, {255, 255, 255, 1}},
    {"Main_Menu_Button_Stroke_Color", {0, 0, 0, 1}, {130, 130, 130, 1}},
    {"Main_Menu_Text_Color", {0, 170, 255, 1}, {255, 255, 255, 1}},
    {"Main_Menu_Copyright_Text_Color", {255, 255, 255, 1}, {0, 170, 255, 1}},
    {"Main_Menu_Selection_Window_Seperator_Color", {51, 50, 46, 1}, {205, 213, 216, 1}},
    {"Main_Menu_Selection_Window_Background_Color", {76, 75, 70, 1}, {255, 255, 255, 1}},
    {"Main_Menu_Selection_Window_Header_Color", {51, 50, 46, 1}, {205, 213, 216, 1}},
    {"More_Applications_List_Row", {0, 0, 0, 0.01}, {0, 0, 0, 0.01}},
    {"More_Applications_List_Row_Hover", {0, 0, 0, 0.01}, {0, 0, 0, 0.01}},
    {"More_Applications_List_Row_Line", {192, 192, 192, 1}, {192, 192, 192, 1}},
    {"More_Applications_List_Row_Text", {255, 255, 255, 1}, {255, 255, 255, 1}},
    {"Calculator_Button_Color_Text_1", {38, 37, 35, 1}, {145, 150, 153, 1}},
    {"Calculator_Button_Color_Text_2", {233, 242, 249, 1}, {0, 170, 255, 1}},
    {"Calculator_Button_Color_Text_3", {255, 255, 255, 1}, {255, 255, 255, 1}},
    {"Calculator_Button_Color_Up_1", {255, 255, 255, 1}, {255, 255, 255, 1}},
    {"Calculator_Button_Color_Up_2", {0, 170, 255, 1}, {205, 213, 216, 1}},
    {"Calculator_Button_Color_Up_3", {38, 37, 35, 1}, {145, 150, 153, 1}},
    {"Calculator_Button_Color_Down_1", {215, 215, 215, 1}, {215, 215, 215, 1}},
    {"Calculator_Button_Color_Down_2", {0, 170, 255, 0.75}, {165, 173, 176, 1}},
};

// WCAG relative luminance and contrast ratio.
double Channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double Luminance(const Color& c) { return 0.2126 * Channel(c.Red) + 0.7152 * Channel(c.Green) + 0.0722 * Channel(c.Blue); }
Color Over(const Color& top, const Color& below) {
  auto mix = [&](double a, double b) { return a * top.Opacity + b * (1 - top.Opacity); };
  return {mix(top.Red, below.Red), mix(top.Green, below.Green), mix(top.Blue, below.Blue), 1};
}
double Contrast(const Color& a, const Color& b) {
  const double la = Luminance(a), lb = Luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class Theme_Test : public Documents_Test {
 protected:
  velmora::Theme_Handler themes{store};
};

}  // namespace

TEST_F(Theme_Test, EveryThemeHoldsEveryKeyAndNothingElse) {
  for (const char* name : Theme_Names) {
    SCOPED_TRACE(name);
    const Theme_Table table = themes.Load_Named(name);
    std::vector<std::string> expected_colors = Color_Keys();
    std::sort(expected_colors.begin(), expected_colors.end());
    std::vector<std::string> expected_alphas = Alpha_Keys;
    std::sort(expected_alphas.begin(), expected_alphas.end());
    EXPECT_EQ(table.Color_Keys(), expected_colors);
    EXPECT_EQ(table.Alpha_Keys(), expected_alphas);
    EXPECT_EQ(table.Size_Keys(), Size_Keys);
  }
}

TEST_F(Theme_Test, ResourceFilesHoldOnlyWellFormedEntries) {
  // A malformed entry would be dropped silently by the loader; the files must not rely on that.
  for (const char* name : Theme_Names) {
    SCOPED_TRACE(name);
    std::ifstream in(velmora::Default_Theme_Folder() / (std::string("Theme_") + name + ".json"));
    const json resource = json::parse(in);
    EXPECT_EQ(resource.size(), Color_Keys().size() + Alpha_Keys.size() + Size_Keys.size());
  }
}

TEST_F(Theme_Test, FixedValuesAreExact) {
  const Theme_Table dark = themes.Load_Named("Dark"), light = themes.Load_Named("Light");
  for (const auto& f : Fixed_Colors) {
    SCOPED_TRACE(f.key);
    for (const auto& [table, want] : {std::pair{&dark, f.dark}, std::pair{&light, f.light}}) {
      const Color c = table->Get(f.key);
      EXPECT_DOUBLE_EQ(c.Red * 255, want[0]);
      EXPECT_DOUBLE_EQ(c.Green * 255, want[1]);
      EXPECT_DOUBLE_EQ(c.Blue * 255, want[2]);
      EXPECT_DOUBLE_EQ(c.Opacity, want[3]);
    }
  }
  EXPECT_DOUBLE_EQ(light.Get("Calculator_Button_Color_Down_3").Red * 255, 105);
  EXPECT_DOUBLE_EQ(light.Get("Calculator_Button_Color_Down_3").Green * 255, 110);
  EXPECT_DOUBLE_EQ(light.Get("Calculator_Button_Color_Down_3").Blue * 255, 113);
  EXPECT_DOUBLE_EQ(dark.Alpha("Calculation_Logo_Alpha", -1), 0.2);
  // Light: faint enough behind the captions on a white page, a shade above the dark theme.
  EXPECT_DOUBLE_EQ(light.Alpha("Calculation_Logo_Alpha", -1), 0.25);
}

TEST_F(Theme_Test, BodyTextIsReadableInBothThemes) {
  // Text colour, the colour it is drawn on, and what shows through that colour when it is
  // not opaque (the window below a list row).
  struct Pair {
    const char* text;
    const char* background;
    const char* below;
  };
  const std::vector<Pair> pairs = {
      {"Alert_Window_Widget_Text", "Alert_Window_Widget_Background", nullptr},
      {"Alert_Window_Widget_Text", "Save_Calculation_Window", nullptr},
      {"Alert_Window_Widget_Header_Text", "Alert_Window_Widget_Header", nullptr},
      {"Application_Button_Text", "Application_Button_Background", nullptr},
      {"Results_Window_Text_Color", "Results_Window_Background_Color", nullptr},
      {"Results_Window_Header_Caption_Color", "Results_Window_Header_Color", nullptr},
      {"Help_Window_Text_Color", "Help_Window_Background_Color", nullptr},
      {"User_Agreement_Text", "User_Agreement_Background", nullptr},
      {"User_Agreement_Title", "User_Agreement_Header", nullptr},
      {"List_Selection_Widget_Row_Text", "List_Selection_Widget_Row", "List_Selection_Widget_Window_Background"},
      {"List_Selection_Widget_Row_Text", "List_Selection_Widget_Row", "Home_Selection_Window_Background_Color"},
      {"List_Selection_Widget_Row_Text", "List_Selection_Widget_Row", "Main_Menu_Selection_Window_Background_Color"},
      {"List_Selection_Widget_Window_Header_Text", "List_Selection_Widget_Window_Header", nullptr},
      {"List_Selection_Widget_Button_Title", "Application_Background", nullptr},
      {"Input_Widget_Field_Title", "Application_Background", nullptr},
      {"Load_Calculation_Window_Row_Text", "Load_Calculation_Window_Row", "Load_Calculation_Window"},
      {"Load_Calculation_Window_Header_Title", "Load_Calculation_Window_Header", nullptr},
      {"Save_Calculation_Window_Header_Title", "Save_Calculation_Window_Header", nullptr},
      {"Home_Selection_Window_Title_Color", "Home_Selection_Window_Header_Color", nullptr},
      {"Keyboard_Text_Up", "Keyboard_Button_Background_Up", nullptr},
      {"Keyboard_Text_Down", "Keyboard_Button_Background_Down", nullptr},
      {"Keyboard_Text_Done", "Keyboard_Button_Done", nullptr},
      {"Calculator_Header_Text_Color", "Calculator_Header_Color", nullptr},
  };
  for (const char* name : {"Dark", "Light"}) {
    const Theme_Table table = themes.Load_Named(name);
    for (const auto& p : pairs) {
      Color background = table.Get(p.background);
      if (p.below) background = Over(background, table.Get(p.below));
      EXPECT_GE(Contrast(table.Get(p.text), background), 4.5) << name << ": " << p.text << " on " << p.background;
    }
  }
}

TEST_F(Theme_Test, SunlightTextIsReadableInTheSun) {
  // Every text drawn in a colour the theme gives, on everything it is drawn on, in its
  // touched state too; what shows through a colour that is not opaque is the third key.
  struct Pair {
    const char* text;
    const char* background;
    const char* below;
  };
  const std::vector<Pair> pairs = {
      {"Header_Title_Color", "Header_Background_Color", nullptr},
      {"Header_Title_Color", "Main_Menu_Selection_Window_Header_Color", nullptr},
      {"Alert_Window_Widget_Text", "Alert_Window_Widget_Background", nullptr},
      {"Alert_Window_Widget_Text", "Save_Calculation_Window", nullptr},
      {"Alert_Window_Widget_Header_Text", "Alert_Window_Widget_Header", nullptr},
      {"Application_Button_Text", "Application_Button_Background", nullptr},
      {"Application_Button_Text", "Application_Button_Background_Hover", nullptr},
      {"Results_Window_Text_Color", "Results_Window_Background_Color", nullptr},
      {"Results_Window_Header_Caption_Color", "Results_Window_Header_Color", nullptr},
      {"Help_Window_Text_Color", "Help_Window_Background_Color", nullptr},
      {"User_Agreement_Text", "User_Agreement_Background", nullptr},
      {"User_Agreement_Title", "User_Agreement_Header", nullptr},
      {"List_Selection_Widget_Window_Header_Text", "List_Selection_Widget_Window_Header", nullptr},
      {"List_Selection_Widget_Button_Title", "Application_Background", nullptr},
      {"List_Selection_Widget_Button_Text", "Application_Background", nullptr},
      {"Input_Widget_Field_Title", "Application_Background", nullptr},
      {"Input_Widget_Field_Text", "Application_Background", nullptr},
      {"Input_Widget_Field_Clear_X", "Application_Background", nullptr},
      {"Load_Calculation_Window_Header_Title", "Load_Calculation_Window_Header", nullptr},
      {"Save_Calculation_Window_Header_Title", "Save_Calculation_Window_Header", nullptr},
      {"Home_Selection_Window_Title_Color", "Home_Selection_Window_Header_Color", nullptr},
      {"Keyboard_Text_Up", "Keyboard_Button_Background_Up", nullptr},
      {"Keyboard_Text_Down", "Keyboard_Button_Background_Down", nullptr},
      {"Keyboard_Text_Done", "Keyboard_Button_Done", nullptr},
      {"Calculator_Header_Text_Color", "Calculator_Header_Color", nullptr},
      {"Main_Menu_Text_Color", "Main_Menu_Button_Background_Color", nullptr},
      {"Main_Menu_Text_Color", "Main_Menu_Second_Background_Color", nullptr},
      {"Settings_Text_Color", "Main_Menu_Second_Background_Color", nullptr},
      {"Main_Menu_Copyright_Text_Color", "Main_Menu_Background_Color", nullptr},
      {"Main_Menu_Button_Restore_Text_Color", "Main_Menu_Button_Restore_Background_Color", nullptr},
  };
  std::vector<Pair> rows;
  for (const char* window : {"List_Selection_Widget_Window_Background", "Home_Selection_Window_Background_Color",
                             "Main_Menu_Selection_Window_Background_Color"})
    for (const char* row : {"List_Selection_Widget_Row", "List_Selection_Widget_Row_Hover"})
      rows.push_back({"List_Selection_Widget_Row_Text", row, window});
  for (const char* row : {"Load_Calculation_Window_Row", "Load_Calculation_Window_Row_Hover"})
    rows.push_back({"Load_Calculation_Window_Row_Text", row, "Load_Calculation_Window"});
  for (const char* row : {"More_Applications_List_Row", "More_Applications_List_Row_Hover"})
    rows.push_back({"More_Applications_List_Row_Text", row, "Main_Menu_Second_Background_Color"});

  const Theme_Table table = themes.Load_Named("Sunlight");
  auto check = [&](const std::string& text, const std::string& background, const char* below) {
    Color behind = table.Get(background);
    if (below) behind = Over(behind, table.Get(below));
    EXPECT_GE(Contrast(table.Get(text), behind), 7) << text << " on " << background;
  };
  for (const auto& p : pairs) check(p.text, p.background, p.below);
  for (const auto& p : rows) check(p.text, p.background, p.below);
  for (const char* state : {"Up", "Down"})
    for (int group = 1; group <= 3; ++group)
      check("Calculator_Button_Color_Text_" + std::to_string(group),
            std::string("Calculator_Button_Color_") + state + "_" + std::to_string(group), nullptr);

  // No watermark behind the captions, and the answer and its working in larger type.
  EXPECT_EQ(table.Alpha("Calculation_Logo_Alpha", -1), 0);
  const Theme_Table dark = themes.Load_Named("Dark");
  for (const auto& key : Size_Keys) EXPECT_GT(table.Size(key, 0), dark.Size(key, 0)) << key;
}

TEST_F(Theme_Test, LoadThemeFollowsTheStoredSetting) {
  // Very first start: no settings yet, so the dark theme, and the store leaves an empty document.
  EXPECT_EQ(themes.Load_Theme().Get("Application_Background"), themes.Load_Named("Dark").Get("Application_Background"));
  EXPECT_TRUE(std::filesystem::exists(Document_Path("User_Settings")));

  const Color white{1, 1, 1, 1};
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Light"; }));
  EXPECT_EQ(themes.Load_Theme().Get("Application_Background"), white);
  EXPECT_EQ(velmora::Theme_Handler(store).Load_Theme().Get("Application_Background"), white);  // after a restart
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Sunlight"; }));
  EXPECT_EQ(themes.Load_Theme().Get("Header_Background_Color"), (Color{0, 0, 0, 1}));
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Light"; }));

  for (const char* stored : {R"({"Theme":"Dark"})", R"({"Theme":"Sepia"})", R"({"Theme":7})", R"({"Measurement":"Metric"})",
                             "[\"Light\"]", "garbage"}) {
    SCOPED_TRACE(stored);
    Write_Raw("User_Settings", stored);
    EXPECT_NE(themes.Load_Theme().Get("Application_Background"), white);
  }
}

TEST_F(Theme_Test, EveryLoadIsAFreshTable) {
  Theme_Table first = themes.Load_Theme();
  first.Set("Application_Background", {0, 0, 0, 1});
  EXPECT_NE(themes.Load_Theme().Get("Application_Background"), (Color{0, 0, 0, 1}));
}

TEST_F(Theme_Test, MissingKeysAndBrokenResourcesNeverThrow) {
  const Theme_Table dark = themes.Load_Named("Dark");
  EXPECT_EQ(dark.Get("No_Such_Key"), Theme_Table::Missing_Color);
  EXPECT_EQ(dark.Alpha("No_Such_Key", 0.5), 0.5);

  const auto table = Theme_Table::From_Resource(json{{"Good", {10, 20, 30}},
                                                     {"With_Opacity", {0, 0, 0, 0.25}},
                                                     {"Out_Of_Range", {300, 0, 0}},
                                                     {"Too_Short", {1, 2}},
                                                     {"Text", "red"},
                                                     {"Opacity", 0.4},
                                                     {"Bad_Opacity", 4},
                                                     {"Answer_Size", 24},
                                                     {"Zero_Size", 0},
                                                     {"Huge_Size", 101},
                                                     {"Text_Size", "large"}});
  EXPECT_EQ(table.Color_Keys(), (std::vector<std::string>{"Good", "With_Opacity"}));
  EXPECT_EQ(table.Alpha_Keys(), (std::vector<std::string>{"Opacity"}));
  EXPECT_EQ(table.Size_Keys(), (std::vector<std::string>{"Answer_Size"}));
  EXPECT_DOUBLE_EQ(table.Size("Answer_Size", 0), 24);
  EXPECT_DOUBLE_EQ(table.Size("Huge_Size", 12), 12);
  EXPECT_DOUBLE_EQ(table.Get("Good").Green * 255, 20);
  EXPECT_DOUBLE_EQ(table.Get("With_Opacity").Opacity, 0.25);
  EXPECT_TRUE(Theme_Table::From_Resource(json::array()).Empty());

  EXPECT_TRUE(velmora::Theme_Handler(store, root / "no-themes").Load_Theme().Empty());
}
