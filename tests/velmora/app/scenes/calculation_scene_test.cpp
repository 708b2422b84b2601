// The calculation scene: what it builds, its dependent controls, Clear, Load, the help
// that opens once per calculation, and rotation.
#include <algorithm>

#include "scene_fixture.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/reference/results.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/results.h"
#include "velmora/reference/tables.h"

namespace scene_test {
namespace {

using velmora::Calculation_Position::Conductor_Ampacity;
using velmora::Calculation_Position::Motor_Full_Load_Current;
using velmora::Calculation_Position::Circular_Mils;
using velmora::Calculation_Position::Conductor_Area;

// Drives the calculation scene through its visible surface: a test enters a calculation, picks
// captions or sets fields, and compares the scene's values, captions, positions and stored files
// with what is expected. The helpers here tap real rows and then move the stage clock, because
// windows open and close over stage time and a tap made too early would miss. Units live in two
// places, the settings record and the header's derived units, so the tests that change them set
// both before they open a scene. A scene reference is good only until the scene is left, so tests
// that go home open the calculation again and take a new one.
class Calculation : public Scene {
 public:
  // Picks a caption in a control's window, as a tap on its row would.
  void Choose(const std::shared_ptr<velmora::User_List>& list, const std::string& caption) {
    // The first wait lets the list window finish opening so that its rows can be tapped, the
    // second lets it close so that the next control is reachable. The assertion is fatal only to
    // this helper: when the caption is not found, Choose returns early and the calling test runs
    // on with the old selection.
    list->Show_Window();
    stage.advance(600);
    ASSERT_TRUE(Tap_Text(caption)) << caption;
    stage.advance(600);
  }
  // Returns a fresh copy taken from the list's current entries, so a result kept from before a
  // rebuild can be compared with the captions offered afterwards.
  std::vector<std::string> Captions(const std::shared_ptr<velmora::User_List>& list) {
    return velmora::Option_Captions(*list->Parameters.List);
  }
  // Reads the settings from disk rather than from the header, which proves that a change was
  // written. With exceptions turned off, a missing or malformed file gives a discarded value
  // instead of throwing here.
  nlohmann::json Stored_Settings() {
    std::ifstream in(documents / "User_Settings.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  // The wait covers the slide home, so the calculation scene is gone when this returns and
  // references into it must not be used again.
  void Back_Home() {
    Tap_Bar("Back");
    stage.advance(1500);
  }
};

// A list's Font_Size is for its rows; its title keeps its size through rotations.
TEST_F(Calculation, SelectionTitlesKeepTheirSizeThroughARotation) {
  for (int position = 1; position <= static_cast<int>(velmora::Calculation_Names(app->Data->Language_Text).size());
       ++position) {
    SCOPED_TRACE(Name_Of(position));
    auto& scene = Open(position);
    for (auto orientation : {stage::Orientation::landscape_left, stage::Orientation::portrait}) {
      stage.rotate(orientation);
      for (const auto& c : scene.Controls()) {
        if (!c.List) continue;
        auto* group = c.List->Object.get();
        ASSERT_NE(group, nullptr);
        for (const auto& child : group->children()) {
          if (child->name == "User_List_Title") {
            EXPECT_FLOAT_EQ(dynamic_cast<stage::Text*>(child.get())->font_size(), 16);
          }
        }
      }
    }
    Back_Home();
  }
}

TEST_F(Calculation, EnteringBuildsTheFormAndTellsEveryoneWhichCalculationItIs) {
  auto& scene = Open(Conductor_Area);
  const std::string name = Name_Of(Conductor_Area);
  EXPECT_EQ(app->Header->Header_Title_Full_Text, name);
  // The number identifies the calculation to the load code and also keys the first-help record,
  // where this same calculation is looked up as 40.
  EXPECT_EQ(F().Load_Calculation_Reference_Data.Calculation_Number, 40);
  ASSERT_TRUE(app->Header->Help_Window_Main_Text.starts_with("CONDUCTOR AREA:\n\n"));
  // Entering may record several events, so the test looks at the newest one and not at the count.
  const auto events = services.calls_of(stage::Recording_Services::Kind::analytics_event);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().text, name);

  ASSERT_EQ(scene.Controls().size(), 2u);
  for (const auto& c : scene.Controls()) {
    ASSERT_TRUE(c.List);
    // An untouched list has an empty selection while its face shows a placeholder. Code that asks
    // whether something was chosen must test the selection, never the face text.
    EXPECT_EQ(c.List->Get_Selection(), "");
    EXPECT_EQ(c.List->Face_Text(), "No Selection");
    EXPECT_FLOAT_EQ(c.List->Parameters.Width, 200);
  }
  // Two controls stand a half screen apart around the middle, less the header.
  const auto& vp = stage.viewport();
  // With a visible height of 800 the two controls stand at 800/2 - 800/4 - 40 = 160 and 800/2 +
  // 800/4 - 40 = 560.
  const float H = vp.visible_height, h = 40;
  EXPECT_FLOAT_EQ(scene.Controls()[0].List->Parameters.Y, H / 2 - H / 4 - h);
  EXPECT_FLOAT_EQ(scene.Controls()[1].List->Parameters.Y, H / 2 + H / 4 - h);
  // The sizes keep the code's order; the insulation types are sorted.
  EXPECT_EQ(Captions(scene.Controls()[0].List).front(), "18 AWG");
  auto insulation = Captions(scene.Controls()[1].List);
  EXPECT_TRUE(std::is_sorted(insulation.begin(), insulation.end()));
}

TEST_F(Calculation, TheHelpOpensByItselfOnlyTheFirstTimeEachCalculationIsEntered) {
  Enter(Circular_Mils);
  EXPECT_TRUE(app->Header->Help_Window_Active || app->Header->Help_Window_Transition);
  EXPECT_EQ(velmora::User_Settings::First_Help(velmora::User_Settings::From_Json(Stored_Settings()), 39), 1);
  Close_Help();
  Back_Home();

  Enter(Circular_Mils);
  EXPECT_FALSE(app->Header->Help_Window_Active || app->Header->Help_Window_Transition);
  Back_Home();

  Enter(Conductor_Area);
  EXPECT_TRUE(app->Header->Help_Window_Active || app->Header->Help_Window_Transition);
  const auto stored = velmora::User_Settings::From_Json(Stored_Settings());
  EXPECT_EQ(velmora::User_Settings::First_Help(stored, 39), 1);
  EXPECT_EQ(velmora::User_Settings::First_Help(stored, 40), 1);
  EXPECT_EQ(velmora::User_Settings::First_Help(stored, 41), 0);
  EXPECT_TRUE(stored.Accepted);  // the rest of the record is left alone
}

TEST_F(Calculation, MotorTypeDecidesHorsepowerAndVoltageAndClearTakesThemAway) {
  auto& scene = Open(Motor_Full_Load_Current);
  const auto& c = scene.Controls();
  EXPECT_FALSE(c[1].Exists());
  EXPECT_FALSE(c[2].Exists());

  Choose(c[0].List, "Three Phase AC");
  ASSERT_TRUE(c[1].List && c[2].List);
  EXPECT_EQ(Captions(c[2].List).back(), "2300");
  const auto three_phase = Captions(c[1].List);
  Choose(c[1].List, three_phase.at(3));
  Choose(c[2].List, "460");
  EXPECT_EQ(c[1].List->Get_Selection(), three_phase.at(3));

  // The type already chosen, chosen again: what depends on it stays as it was.
  Choose(c[0].List, "Three Phase AC");
  ASSERT_TRUE(c[1].List && c[2].List);
  EXPECT_EQ(c[1].List->Get_Selection(), three_phase.at(3));
  EXPECT_EQ(c[2].List->Get_Selection(), "460");

  // Another type: fresh, empty controls listing the new type's values.
  Choose(c[0].List, "Direct Current (DC)");
  ASSERT_TRUE(c[1].List && c[2].List);
  EXPECT_EQ(c[1].List->Get_Selection(), "");
  EXPECT_EQ(c[2].List->Get_Selection(), "");
  EXPECT_EQ(Captions(c[2].List), (std::vector<std::string>{"90", "120", "180", "240", "500", "550"}));
  EXPECT_NE(Captions(c[1].List), three_phase);

  ASSERT_TRUE(F().Clear_Fields_Function());
  EXPECT_EQ(c[0].List->Get_Selection(), "");
  EXPECT_FALSE(c[1].Exists());
  EXPECT_FALSE(c[2].Exists());
  for (const auto& entry : *scene.Option_List_Named("Motor_Type_List")) EXPECT_FALSE(entry.Selected);
  Tap_Bar("Results");
  stage.advance(400);
  EXPECT_TRUE(F().User_Alert_Active);
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Velmora", "Alert_Message_All_Inputs_Required") + "\n"));
}

TEST_F(Calculation, ClearPutsEveryFieldBackToItsDefault) {
  auto& scene = Open(Conductor_Ampacity);
  const auto& c = scene.Controls();
  Choose(c[0].List, "Copper");
  for (size_t i = 2; i < 6; ++i) c[i].Input->Set_Selection(std::string("12"));
  F().Clear_Fields_Function();
  EXPECT_EQ(c[0].List->Get_Selection(), "");
  EXPECT_EQ(scene.Values(), (velmora::Results_Array{"", "", 0.0, 78.0, 3.0, 1.0, "", ""}));
  for (const auto& entry : *scene.Option_List_Named("Conductor_Material_List")) EXPECT_FALSE(entry.Selected);
}

TEST_F(Calculation, TurningKeepsEveryValueAndRearrangesTheAmpacityForm) {
  auto& scene = Open(Conductor_Ampacity);
  const auto& c = scene.Controls();
  Choose(c[0].List, "Aluminum");
  c[2].Input->Set_Selection(std::string("225"));
  c[5].Input->Set_Selection(std::string("2"));
  const auto before = scene.Values();
  const auto portrait = stage.viewport();
  for (const auto& control : c) EXPECT_FLOAT_EQ(control.Input ? control.Input->Parameters.X : control.List->Parameters.X,
                                                portrait.visible_width / 2);

  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_EQ(scene.Values(), before);
  const auto& vp = stage.viewport();
  const float W = vp.visible_width, H = vp.visible_height;
  // Material and insulation on the first row, terminations and amperage on the second,
  // parallel sets and temperature on the third, conductors on the fourth.
  EXPECT_FLOAT_EQ(c[0].List->Parameters.X, W / 2 - W / 4);
  EXPECT_FLOAT_EQ(c[1].List->Parameters.X, W / 2 + W / 4);
  const float step = c[7].List->Parameters.Y - c[0].List->Parameters.Y;
  EXPECT_FLOAT_EQ(c[0].List->Parameters.Y, H / 6);
  EXPECT_GE(step, H / 4);
  EXPECT_FLOAT_EQ(c[7].List->Parameters.X, W / 2 - W / 4);
  EXPECT_FLOAT_EQ(c[2].Input->Parameters.X, W / 2 + W / 4);
  EXPECT_FLOAT_EQ(c[5].Input->Parameters.Y, H / 6 + 2 * step);
  EXPECT_FLOAT_EQ(c[5].Input->Parameters.X, W / 2 - W / 4);
  EXPECT_FLOAT_EQ(c[4].Input->Parameters.Y, H / 6 + 3 * step);
  // The controls follow the new page.
  EXPECT_EQ(c[0].List->Parameters.Scroll_View_Reference.get(), scene.Scroll_View().get());
  EXPECT_EQ(c[2].Input->Parameters.Scroll_View_Reference.get(), scene.Scroll_View().get());

  stage.rotate(stage::Orientation::portrait);
  EXPECT_EQ(scene.Values(), before);
  EXPECT_FLOAT_EQ(c[0].List->Parameters.Y, stage.viewport().visible_height / 10);
}

TEST_F(Calculation, LoadingAMotorCalculationBuildsTheSavedTypesLists) {
  // The form begins with a different type than the saved one, so the lists on show are the wrong
  // ones and loading has to replace them before it can put 2300 back.
  auto& scene = Open(Motor_Full_Load_Current);
  const auto& c = scene.Controls();
  Choose(c[0].List, "Single Phase AC");
  // Saved values go back as saved, dependents rebuilt for the saved type first.
  ASSERT_TRUE(F().Load_Calculation_Function({.Variables = {"Two Phase AC", "", "2300"}}));
  ASSERT_TRUE(c[1].List && c[2].List);
  EXPECT_EQ(c[0].List->Get_Selection(), "Two Phase AC");
  EXPECT_EQ(Captions(c[2].List), (std::vector<std::string>{"115", "230", "460", "575", "2300"}));
  EXPECT_EQ(c[2].List->Get_Selection(), "2300");
  EXPECT_EQ(c[1].List->Get_Selection(), "");

  // Read from the rebuilt list, so the caption is sure to be one that the Two Phase type offers.
  const std::string horsepower = Captions(c[1].List).at(2);
  F().Load_Calculation_Function({.Variables = {"Two Phase AC", horsepower, "460"}});
  EXPECT_EQ(scene.Values(), (velmora::Results_Array{"Two Phase AC", horsepower, "460"}));
  // A caption the lists no longer offer leaves the dependent with nothing chosen.
  F().Load_Calculation_Function({.Variables = {"Two Phase AC", "999 HP", "460"}});
  EXPECT_EQ(c[1].List->Get_Selection(), "");
}

TEST_F(Calculation, LoadingTheAmpacityFormPutsNumbersBackWithoutConversion) {
  auto& scene = Open(Conductor_Ampacity);
  F().Load_Calculation_Function(
      {.Variables = {"Copper", "90\u00B0C (194\u00B0F) NEC 310.15(B)16", std::string("310"), 26.0, std::string("7"), 2.0}});
  // A rating saved under its caption before choices had identities comes back as the
  // choice itself, shown in the edition's numbering; the rooftop choice saved by no one
  // stays unchosen.
  EXPECT_EQ(scene.Values(),
            (velmora::Results_Array{"Copper", "90", std::string("310"), 26.0, std::string("7"), 2.0, std::string(), std::string()}));
  EXPECT_EQ(scene.Controls()[1].List->Get_Selection(), "90\u00B0C (194\u00B0F) Table 310.16");
  // Nothing loaded for an empty list.
  F().Load_Calculation_Function({});
  EXPECT_EQ(scene.Controls()[0].List->Get_Selection(), "Copper");
}

TEST_F(Calculation, ASavedTemperatureComesBackInTheUnitInForceWithTheSameAnswer) {
  const std::string R75 = "75\u00B0C (167\u00B0F) NEC 310.15(B)16";
  auto use = [this](const char* unit) {
    app->Data->Write_Settings([unit](velmora::Settings_Record& r) { r.Temperature = unit; });
    app->Data->Units = velmora::Derive_Units("Standard", unit);
  };
  auto conductor = [this](velmora::Calculation_Scene& scene) {
    const auto r = velmora::Compute_Results(*scene.Calculation(), scene.Values(),
                                            velmora::Build_Reference_Tables(app->Data->Language_Text),
                                            app->Data->Language_Text, app->Data->Units);
    return r.Results_Text.find("Conductor Size: 4/0 (") != std::string::npos;
  };

  // A 200 A feeder at 40 degrees Celsius, saved through the results window.
  use("Celsius");
  {
    auto& scene = Open(Conductor_Ampacity);
    F().Load_Calculation_Function({.Variables = {"Copper", R75, std::string("200"), 40.0, 3.0, 1.0}});
    EXPECT_TRUE(conductor(scene));
    Tap_Bar("Results");
    stage.advance(600);
    ASSERT_TRUE(Tap_Text("Save"));
    stage.advance(500);
    ASSERT_NE(stage.text_focus(), nullptr);
    stage.text_input("Feeder");
    stage.text_submit();
    stage.advance(500);
    ASSERT_TRUE(Tap_Text("OK"));
    stage.advance(1000);
    app->Header->Results_Window_Close();
    stage.advance(1000);
    Back_Home();
  }
  std::ifstream in(documents / "Saved_Calculations.json");
  const auto entry = nlohmann::json::parse(in, nullptr, false)[36][0];
  EXPECT_EQ(entry["Name"], "Feeder");
  EXPECT_EQ(entry["Temperature"], "Celsius");
  EXPECT_EQ(entry["Variables"][3], 40);  // the value itself as it was typed

  // Loaded under Fahrenheit: 104 degrees, and still 4/0.
  use("Fahrenheit");
  auto& scene = Open(Conductor_Ampacity);
  Tap_Bar("Load");
  stage.advance(600);
  ASSERT_TRUE(Tap_Text("Feeder"));
  stage.advance(700);
  const auto& field = scene.Controls()[3].Input;
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(104.0));
  EXPECT_EQ(field->Shown_Text(), "104\u00B0F");
  EXPECT_TRUE(conductor(scene));

  // An entry saved before units were recorded comes back as it was saved.
  F().Load_Calculation_Function({.Variables = {"Copper", R75, std::string("200"), 40.0, 3.0, 1.0}});
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(40.0));
  // A number typed as text converts too; a text that is no number is left alone.
  F().Load_Calculation_Function(
      {.Variables = {"Copper", R75, std::string("200"), std::string("40"), 3.0, 1.0}, .Temperature = "Celsius"});
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(104.0));
  F().Load_Calculation_Function(
      {.Variables = {"Copper", R75, std::string("200"), std::string("warm"), 3.0, 1.0}, .Temperature = "Celsius"});
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(std::string("warm")));
}

TEST_F(Calculation, ACelsiusSettingShowsTheTemperatureDefaultIn26Degrees) {
  app->Data->Write_Settings([](velmora::Settings_Record& r) { r.Temperature = "Celsius"; });
  app->Data->Units = velmora::Derive_Units("Standard", "Celsius");
  auto& scene = Open(Conductor_Ampacity);
  const auto& field = scene.Controls()[3].Input;
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(26.0));
  EXPECT_EQ(field->Parameters.End_Text, "\u00B0C");
  EXPECT_EQ(field->Shown_Text(), "26\u00B0C");
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

TEST_F(Calculation, AListWindowThatOutlivesItsSceneChangesNothingWhenARowIsChosen) {
  auto& scene = Open(Motor_Full_Load_Current);
  scene.Controls()[0].List->Show_Window();
  stage.advance(600);
  ASSERT_TRUE(F().User_List_Active);
  // The change takes no time, so the scene goes away while its list window stays on the stage with
  // its rows still tappable. From here on the scene reference is dead and must not be touched.
  F().Change_Scene(velmora::App::Home_Scene_Name, {.time = 0});
  stage.advance(1000);
  ASSERT_EQ(app->Scenes->scene(velmora::App::Calculation_Scene_Name), nullptr);
  // The row's tap arrives after the control it belonged to is gone. It may close the window and
  // clear the active flag, but it must not reach the scene or change which one is current.
  ASSERT_TRUE(Tap_Text("Three Phase AC"));
  stage.advance(600);
  EXPECT_FALSE(F().User_List_Active);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

using velmora::Calculation_Position::Box_Fill_Calculation;
using velmora::Calculation_Position::Conduit_Fill;
using velmora::Calculation_Position::Motor_Branch_Circuit;
using velmora::Calculation_Position::Voltage_Drop;

TEST_F(Calculation, LongFormsStandInOneColumnInPortraitAndTwoInLandscape) {
  auto& scene = Open(Conduit_Fill);
  const auto& c = scene.Controls();
  ASSERT_EQ(c.size(), 11u);
  const auto& vp = stage.viewport();
  float W = vp.visible_width, H = vp.visible_height;
  // One column, in order, H/6 apart, however far the page runs.
  for (size_t i = 0; i < c.size(); ++i) {
    const auto& p = c[i].List ? c[i].List->Parameters.X : c[i].Input->Parameters.X;
    const auto& y = c[i].List ? c[i].List->Parameters.Y : c[i].Input->Parameters.Y;
    EXPECT_FLOAT_EQ(p, W / 2) << i;
    EXPECT_FLOAT_EQ(y, H / 10 + static_cast<float>(i) * H / 6) << i;
  }
  stage.rotate(stage::Orientation::landscape_left);
  W = stage.viewport().visible_width, H = stage.viewport().visible_height;
  // Type and size side by side; each group a count and an insulation, its size below.
  EXPECT_FLOAT_EQ(c[0].List->Parameters.X, W / 2 - W / 4);
  EXPECT_FLOAT_EQ(c[1].List->Parameters.X, W / 2 + W / 4);
  const float step = c[2].Input->Parameters.Y - c[0].List->Parameters.Y;
  EXPECT_FLOAT_EQ(c[0].List->Parameters.Y, H / 6);
  EXPECT_FLOAT_EQ(c[3].List->Parameters.Y, H / 6 + step);
  EXPECT_FLOAT_EQ(c[4].List->Parameters.X, W / 2 - W / 4);
  EXPECT_FLOAT_EQ(c[4].List->Parameters.Y, H / 6 + 2 * step);
  EXPECT_FLOAT_EQ(c[5].Input->Parameters.Y, H / 6 + 3 * step);
  EXPECT_FLOAT_EQ(c[10].List->Parameters.Y, H / 6 + 6 * step);
  // Three rows in view between the header and the button bar, each whole; the fourth's
  // caption (20 high, its foot 20 above the control's centre) wholly below the bar's top.
  const float in_view = H - 2 * static_cast<float>(app->Header->Header_Height);
  const float face_half = 20, caption_above = 40;
  EXPECT_LE(H / 6 + 2 * step + face_half, in_view);
  EXPECT_GE(H / 6 + 3 * step - caption_above, in_view);
}

TEST_F(Calculation, ClearResetsTheListsOfEveryConductorGroup) {
  auto& scene = Open(Conduit_Fill);
  const auto& c = scene.Controls();
  F().Load_Calculation_Function({.Variables = {"EMT (Electrical Metallic Tubing)", "1\"", 3.0, "THHN", "12 AWG", 2.0,
                                               "XHHW", "10 AWG", 1.0, "TW", "8 AWG"}});
  // Each group has a list of its own.
  EXPECT_NE(c[3].List->Parameters.List, c[6].List->Parameters.List);
  EXPECT_NE(c[6].List->Parameters.List, c[9].List->Parameters.List);
  const std::string loaded[] = {"THHN", "XHHW", "TW"};
  for (int g = 0; g < 3; ++g) {
    // Choosing through the window sets the Selected marks, which the test first confirms, so that
    // finding them gone after Clear means something.
    Choose(c[3 + 3 * g].List, loaded[g]);  // the window opens at the row chosen before
    EXPECT_TRUE(std::any_of(c[3 + 3 * g].List->Parameters.List->begin(), c[3 + 3 * g].List->Parameters.List->end(),
                            [](const velmora::Option_Entry& e) { return e.Selected; }));
  }
  F().Clear_Fields_Function();
  EXPECT_EQ(scene.Values(), (velmora::Results_Array{"", "", 0.0, "", "", 0.0, "", "", 0.0, "", ""}));
  // The insulation and size lists of the three groups, at 3 + 3g and 4 + 3g.
  for (size_t i : {3u, 4u, 6u, 7u, 9u, 10u})
    for (const auto& entry : *c[i].List->Parameters.List) EXPECT_FALSE(entry.Selected) << i;
}

TEST_F(Calculation, LoadingAMotorBranchCircuitBuildsTheSavedTypesListsAndSetsTheRest) {
  auto& scene = Open(Motor_Branch_Circuit);
  const auto& c = scene.Controls();
  EXPECT_FALSE(c[1].Exists() || c[2].Exists());  // horsepower and voltage wait for a type
  const velmora::Results_Array saved = {"Direct Current (DC)", "5.000", "240", "DC (Constant Voltage)",
                                        "Instantaneous-Trip Breaker", "Yes", "Copper"};
  F().Load_Calculation_Function({.Variables = saved});
  ASSERT_TRUE(c[1].List && c[2].List);
  EXPECT_EQ(Captions(c[2].List), (std::vector<std::string>{"90", "120", "180", "240", "500", "550"}));
  // Saved before the nameplate current was asked: that field keeps its default.
  auto with_nameplate = saved;
  with_nameplate.push_back(0.0);
  EXPECT_EQ(scene.Values(), with_nameplate);
  Tap_Bar("Results");
  stage.advance(600);
  ASSERT_TRUE(app->Header->Results_Window_Active);
  const auto expected = velmora::Compute_Results(*scene.Calculation(), saved,
                                                 velmora::Build_Reference_Tables(app->Data->Language_Text),
                                                 app->Data->Language_Text, app->Data->Units);
  EXPECT_TRUE(Text_Visible(expected.Answer));
  EXPECT_TRUE(Text_Visible(expected.Working_Text));
}

TEST_F(Calculation, NumberFieldsShowTheirUnitsInEachMeasurementSetting) {
  auto& scene = Open(Voltage_Drop);
  EXPECT_EQ(scene.Controls()[4].Input->Shown_Text(), "0 V");
  EXPECT_EQ(scene.Controls()[5].Input->Shown_Text(), "0 A");
  EXPECT_EQ(scene.Controls()[6].Input->Shown_Text(), "0 ft");
  Back_Home();
  auto& box = Open(Box_Fill_Calculation);
  EXPECT_EQ(box.Controls()[1].Input->Shown_Text(), "0 in\u00B3");
  EXPECT_TRUE(box.Controls()[2].Input->Parameters.Disable_Decimal);  // a count
  Back_Home();

  app->Data->Write_Settings([](velmora::Settings_Record& r) { r.Measurement = "Metric"; });
  app->Data->Units = velmora::Derive_Units("Metric", "Fahrenheit");
  EXPECT_EQ(Open(Voltage_Drop).Controls()[6].Input->Shown_Text(), "0 m");
  Back_Home();
  EXPECT_EQ(Open(Box_Fill_Calculation).Controls()[1].Input->Shown_Text(), "0 cm\u00B3");
}

// Twenty digits typed into the voltage are not a voltage anyone means: the field takes
// the digits of its kind and no more.
TEST_F(Calculation, AFieldTakesTheDigitsOfItsKindAndNoMore) {
  auto& scene = Open(velmora::Calculation_Position::Voltage_Drop);
  auto voltage = scene.Controls()[4].Input;
  ASSERT_TRUE(Tap_Text("0 V"));
  stage.advance(400);
  ASSERT_TRUE(app->Keyboard->Keyboard_Active);
  for (char k : std::string("12345678901234567890")) app->Keyboard->Grab_Key_Input(std::string(1, k));
  app->Keyboard->Clear_Keyboard();
  stage.advance(600);
  EXPECT_EQ(voltage->Shown_Text(), "12345 V");
}

// A calculation saved in English opens in Spanish with Spanish captions and the same
// answer; a calculation open while the language changes keeps answering in the language
// it was built in, and opens again in the new one.
TEST_F(Calculation, ACalculationCrossesBetweenLanguages) {
  const velmora::Results_Array english = {std::string("Three Phase"), std::string("Copper"), std::string("4/0"),
                                          std::string("PVC Conduit (AC, Table 9)"), 480.0, 100.0, 250.0, 0.85};
  auto& scene = Open(velmora::Calculation_Position::Voltage_Drop);
  ASSERT_TRUE(F().Load_Calculation_Function({.Variables = english}));
  EXPECT_EQ(scene.Values(), english);
  app->Data->Settings.Language = 2;
  app->Data->Load_Language_Text();
  ASSERT_TRUE(F().Results_Button_Function());
  stage.advance(800);
  EXPECT_FALSE(F().User_Alert_Active) << "results of the open calculation must read its own captions";
  ASSERT_TRUE(app->Header->Results_Window_Active);
  app->Header->Results_Window_Close();
  stage.advance(800);
  EXPECT_EQ(scene.Values(), english);

  F().Reload_Current_Scene();
  stage.advance(1600);
  auto& spanish = Current();
  ASSERT_EQ(spanish.Values().size(), english.size()) << "the calculation is found under its Spanish name";
  EXPECT_EQ(stage::value_or<std::string>(app->Scenes->variable("Calculation_Name"), ""),
            Name_Of(velmora::Calculation_Position::Voltage_Drop));
  ASSERT_TRUE(F().Load_Calculation_Function({.Variables = english}));
  EXPECT_EQ(spanish.Values(), (velmora::Results_Array{std::string("Trifásico"), std::string("Cobre"),
                                                      std::string("4/0"),
                                                      std::string("Tubería conduit de PVC (CA, Tabla 9)"), 480.0,
                                                      100.0, 250.0, 0.85}));
}

}  // namespace
}  // namespace scene_test
