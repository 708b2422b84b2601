#include "velmora/core/properties.h"

#include <fstream>

#include "core_fixture.h"
#include "velmora/core/user_settings.h"

using nlohmann::json;

using Properties_Test = Documents_Test;

TEST_F(Properties_Test, FixedProperties) {
  velmora::Theme_Handler themes(store);
  velmora::Properties p(velmora::Load_App_Config(), themes);
  EXPECT_EQ(p.Application_Font_Name, "Inter-Medium");
  EXPECT_EQ(p.Application_Font_Name_Bold, "Inter-Black");
  EXPECT_TRUE(std::filesystem::is_regular_file(velmora::Font_File(p.Application_Font_Name)));
  EXPECT_TRUE(std::filesystem::is_regular_file(velmora::Font_File(p.Application_Font_Name_Bold)));
  EXPECT_EQ(velmora::Font_File("Inter-Black").filename(), "Inter-Black.otf");
  EXPECT_EQ(p.Application_Version, "2.1.0");
  EXPECT_EQ(p.Application_Store, (std::vector<std::string>{"google", "amazon"}));
  EXPECT_EQ(p.Contact_Facebook_Link, "");
  EXPECT_EQ(p.Contact_Twitter_Link, "");
  EXPECT_FALSE(p.Contact_Email_To.empty());
  EXPECT_FALSE(p.Contact_Website_Link.empty());
}

TEST_F(Properties_Test, EditionIconIsEntryThreeOfFourteen) {
  const auto icons = velmora::Default_Calculation_Icons();
  ASSERT_EQ(icons.size(), 14u);
  const auto& own = icons[2];
  EXPECT_EQ(own.x, 0);
  EXPECT_EQ(own.y, 160);
  EXPECT_EQ(own.width, 160);
  EXPECT_EQ(own.height, 160);
  EXPECT_EQ(own.Type, "Icon");
  EXPECT_EQ(own.File_Name, "Velmora");
  EXPECT_EQ(own.Name, "Velmora");
  EXPECT_DOUBLE_EQ(own.Color[0] * 255, 62);
  EXPECT_DOUBLE_EQ(own.Color[1] * 255, 180);
  EXPECT_DOUBLE_EQ(own.Color[2] * 255, 226);
  EXPECT_TRUE(own.Enabled);
  EXPECT_EQ(own.Divided_File_Names, (std::vector<std::string>{""}));
  for (size_t i = 0; i < icons.size(); ++i) {
    SCOPED_TRACE(i + 1);
    if (i != 2) {
      EXPECT_FALSE(icons[i].Enabled);
    }
    // Every frame lies inside the 480 by 1200 sheet and no two overlap.
    EXPECT_LE(icons[i].x + icons[i].width, 480);
    EXPECT_LE(icons[i].y + icons[i].height, 1200);
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(icons[i].x == icons[j].x && icons[i].y == icons[j].y) << "same place as entry " << j + 1;
  }
}

TEST_F(Properties_Test, ColorsAreLoadedOnceAndReloadedOnRequest) {
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Light"; }));
  velmora::Theme_Handler themes(store);
  velmora::Properties p(velmora::App_Config{}, themes);
  const velmora::Color white{1, 1, 1, 1};
  EXPECT_EQ(p.Colors.Get("Application_Background"), white);

  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Dark"; }));
  EXPECT_EQ(p.Colors.Get("Application_Background"), white);  // drawn colours stay until reloaded
  p.Colors = p.Load_Theme();
  EXPECT_NE(p.Colors.Get("Application_Background"), white);
}

TEST_F(Properties_Test, ShippedConfigurationIsComplete) {
  const auto config = velmora::Load_App_Config();
  EXPECT_EQ(config.iOS_Store_Key.size(), 9u);
  EXPECT_EQ(config.Analytics_Key_Android.size(), 20u);
  EXPECT_EQ(config.Analytics_Key_Other.size(), 20u);
  EXPECT_NE(config.Analytics_Key_Android, config.Analytics_Key_Other);
  EXPECT_EQ(config.Analytics_Key_For("Android"), config.Analytics_Key_Android);
  EXPECT_EQ(config.Analytics_Key_For("Windows"), config.Analytics_Key_Other);
  EXPECT_EQ(config.Analytics_Key_For("iPhone OS"), config.Analytics_Key_Other);
  EXPECT_FALSE(config.Contact_Email_To.empty());
  EXPECT_FALSE(config.Contact_Website_Link.empty());
}

TEST_F(Properties_Test, ConfigurationValuesOfTheWrongFormAreDropped) {
  const auto file = root / "config.json";
  std::ofstream(file) << R"cfg({
    "iOS_Store_Key": "12345678&x=1",
    "Analytics_Key_Android": "lowercase0000000000a",
    "Analytics_Key_Other": "ABCDEFGHIJ0123456789",
    "Contact_Email_To": "help@example.com?cc=someone@else",
    "Contact_Website_Link": "javascript:alert(1)"
  })cfg";
  const auto config = velmora::Load_App_Config(file);
  EXPECT_EQ(config.iOS_Store_Key, "");
  EXPECT_EQ(config.Analytics_Key_Android, "");
  EXPECT_EQ(config.Analytics_Key_Other, "ABCDEFGHIJ0123456789");
  EXPECT_EQ(config.Contact_Email_To, "");
  EXPECT_EQ(config.Contact_Website_Link, "");

  for (const char* broken : {"", "[1]", "{\"iOS_Store_Key\": 123456789}"}) {
    std::ofstream(file) << broken;
    const auto c = velmora::Load_App_Config(file);
    EXPECT_EQ(c.iOS_Store_Key, "");
    EXPECT_EQ(c.Contact_Email_To, "");
  }
  EXPECT_EQ(velmora::Load_App_Config(root / "missing.json").Analytics_Key_Other, "");
}
