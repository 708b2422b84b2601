// The header's menu and calculator buttons over a calculation: a setting changed
// through the menu reaches the rebuilt calculation, and the calculator waits for the
// menu to go.
#include "scene_fixture.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/toolkit/user_input.h"

namespace scene_test {
namespace {

class Settings_Flow : public Scene {
 public:
  // The header's buttons, at its left and right ends.
  void Tap_Menu_Button() { Tap(20, 19); }
  void Tap_Calculator_Button() { Tap(300, 19); }
  nlohmann::json Stored_Settings() {
    std::ifstream in(documents / "User_Settings.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
};

TEST_F(Settings_Flow, SpanishChosenInTheMenuIsStoredAndSpeaksInTheMenuAndTheCalculation) {
  Open(velmora::Calculation_Position::Voltage_Drop);
  Tap_Menu_Button();
  stage.advance(700);
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Main_Menu", "Settings_Button_Text")));
  stage.advance(800);
  ASSERT_TRUE(Tap_Text("English"));  // the value button
  stage.advance(800);
  ASSERT_TRUE(app->Header->Settings_Selection_Active);
  ASSERT_TRUE(Tap_Text("Español"));
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Settings", "Selection_Save_Button_Text")));
  stage.advance(1500);
  EXPECT_EQ(Stored_Settings()["Language"], 2);
  EXPECT_TRUE(Text_Visible("Idioma"));
  EXPECT_TRUE(Text_Visible("Español"));
  // The theme is shown as the Spanish list names it, not as it is stored.
  EXPECT_EQ(Stored_Settings()["Theme"], "Dark");
  EXPECT_TRUE(Text_Visible("Oscuro"));
  EXPECT_FALSE(Text_Visible("Dark"));
  // The calculations are named in Spanish from now on.
  EXPECT_EQ(Name_Of(velmora::Calculation_Position::Voltage_Drop), "Caída de tensión");
}

TEST_F(Settings_Flow, CelsiusChosenInTheMenuRebuildsTheCalculationInDegreesCelsius) {
  Open(velmora::Calculation_Position::Conductor_Ampacity);
  ASSERT_EQ(Current().Controls()[3].Input->Shown_Text(), "78\u00B0F");

  Tap_Menu_Button();
  stage.advance(700);
  ASSERT_TRUE(app->Header->Main_Menu_Active);
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Main_Menu", "Settings_Button_Text")));
  stage.advance(800);
  ASSERT_TRUE(app->Header->Main_Menu_Secondary_Window_Active);
  EXPECT_EQ(app->Header->Settings_Values_Shown["Temperature"], "Fahrenheit");

  ASSERT_TRUE(Tap_Text("Fahrenheit"));  // the value button
  stage.advance(800);
  ASSERT_TRUE(app->Header->Settings_Selection_Active);
  ASSERT_TRUE(Tap_Text("Celsius"));
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Settings", "Selection_Save_Button_Text")));
  EXPECT_EQ(app->Data->Units.Temperature_Symbol, "\u00B0C");  // at once

  stage.advance(1500);  // the window has gone and the scene is back
  EXPECT_FALSE(app->Header->Settings_Selection_Active || app->Header->Settings_Selection_Transition);
  EXPECT_EQ(Stored_Settings()["Temperature"], "Celsius");
  EXPECT_TRUE(Text_Visible("Celsius"));  // the settings list shows the new value
  auto& rebuilt = Current();
  ASSERT_EQ(rebuilt.Controls().size(), 8u);
  EXPECT_EQ(rebuilt.Controls()[3].Input->Shown_Text(), "26\u00B0C");
  EXPECT_TRUE(app->Header->Main_Menu_Active);  // the menu stayed open throughout

  // The calculator closes the menu with its settings list first, then arrives.
  Tap_Calculator_Button();
  stage.advance(900);
  EXPECT_FALSE(app->Calculator->Calculator_Active);
  stage.advance(400);
  EXPECT_TRUE(app->Calculator->Calculator_Active);
  EXPECT_FALSE(app->Header->Main_Menu_Active || app->Header->Main_Menu_Transition);
  for (const char* key : {"1", "2", "+", "7", "="}) app->Calculator->Press_Key(key);
  EXPECT_EQ(app->Calculator->Calculator_Header_Text, "19");

  // Back closes the calculator and leaves the calculation where it is.
  stage.key({.name = "back"});
  stage.advance(300);
  EXPECT_FALSE(app->Calculator->Calculator_Active);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
}


// The Code Release chosen in the menu is the edition the rebuilt calculation answers from:
// its captions, its help and its results.
TEST_F(Settings_Flow, CodeReleaseChosenInTheMenuRebuildsTheCalculationInThatEdition) {
  Open(velmora::Calculation_Position::Conductor_Ampacity);
  auto ratings = [this] {
    std::vector<std::string> captions;
    for (const auto& entry : *Current().Option_List_Named("Conductor_Rating_List")) captions.push_back(entry.Caption);
    return captions;
  };
  ASSERT_EQ(ratings().at(2), "90\u00B0C (194\u00B0F) Table 310.16");

  Tap_Menu_Button();
  stage.advance(700);
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Main_Menu", "Settings_Button_Text")));
  stage.advance(800);
  ASSERT_TRUE(Tap_Text("NEC 2023"));  // the value button
  stage.advance(800);
  ASSERT_TRUE(app->Header->Settings_Selection_Active);
  for (const char* edition : {"NEC 2014", "NEC 2017", "NEC 2020"}) EXPECT_TRUE(Text_Visible(edition)) << edition;
  ASSERT_TRUE(Tap_Text("NEC 2014"));
  ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Settings", "Selection_Save_Button_Text")));
  stage.advance(1500);
  EXPECT_EQ(Stored_Settings()["Code_Release"], "NEC 2014");

  auto& rebuilt = Current();
  ASSERT_EQ(rebuilt.Controls().size(), 8u);
  EXPECT_EQ(ratings().at(2), "90\u00B0C (194\u00B0F) Table 310.15(B)(16)");
  EXPECT_NE(app->Header->Help_Window_Main_Text.find("from Table 310.15(B)(16) in the insulation's column"),
            std::string::npos);
  // Its results are worked under 2014 and say so.
  rebuilt.Load_Calculation({.Variables = {std::string("Copper"), std::string("90"), std::string("100"), 78.0, 3.0, 1.0}});
  rebuilt.Results_Button();
  stage.advance(1000);
  ASSERT_TRUE(app->Header->Results_Window_Active);
  std::string shown;
  for (const auto& t : stage::visible_texts(stage)) shown += t.content + "\n";
  // 100 A on 90 C copper is 3 AWG by insulation, 1 AWG at its 60 C terminations (145 A at 90 C).
  EXPECT_NE(shown.find("Table Ampacity: 145 (Table 310.15(B)(16), NEC"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("NEC 2023"), std::string::npos) << shown;
}

}  // namespace
}  // namespace scene_test
