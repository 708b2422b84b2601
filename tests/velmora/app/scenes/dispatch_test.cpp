// The back key and the orientation listener, across the home scene, the calculation
// scene and the windows that can be open over it.
#include "scene_fixture.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"

namespace scene_test {
namespace {

// Tests here drive a simulated stage: they send keys, taps or rotations, advance its clock by
// hand, then read the application's flags. Nothing moves between calls to advance, so the number
// of milliseconds given decides whether a press lands during a transition or after it.
class Dispatch : public Scene {
 public:
  // The result tells whether the application used the key. A test that expects the press to be
  // swallowed checks it, and the others look at what the press did.
  bool Back() { return stage.key({.name = "back"}); }
  bool Ended() { return stage.exit_requested(); }
  int Scene_Layouts = 0;
  // Counting starts when this is called, so layouts done while the scene was being set up are left
  // out. The handler writes to this fixture's fields, and last holds the orientation of the newest
  // request.
  void Count_Scene_Layouts() {
    F().Current_Scene_Orientation_Handler.Install(Scene_Owner(), [this](const velmora::Orientation_Request& r) {
      ++Scene_Layouts;
      last = r.Orientation;
      return true;
    });
  }
  stage::Orientation last = stage::Orientation::portrait;
};

// The second press comes 100 ms after the first, and Ended is read without advancing the clock
// again. Leaving must therefore happen within the key event itself, not at the end of an
// animation.
TEST_F(Dispatch, OnTheHomeListBackAsksToLeaveAndASecondBackLeaves) {
  ASSERT_TRUE(app->Header->Scene_Selection_Window_Active);
  EXPECT_TRUE(Back());  // used up, never the platform's
  stage.advance(100);
  EXPECT_TRUE(F().Exit_Alert_Active);
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Home_Scene", "Exit_Alert_Message_Text") + "\n"));
  EXPECT_FALSE(Ended());
  Back();  // while the question is still growing
  EXPECT_TRUE(Ended());
}

// The question is answered after 400 ms, once its buttons can be tapped, and the 600 ms after No
// let it go away. The second round shows that declining leaves no state behind that blocks a new
// question.
TEST_F(Dispatch, NoKeepsTheApplicationAndTheQuestionCanBeAskedAgain) {
  Back();
  stage.advance(400);
  ASSERT_TRUE(Tap_Text("No"));
  stage.advance(600);
  EXPECT_FALSE(F().Exit_Alert_Active);
  EXPECT_FALSE(Ended());
  Back();
  stage.advance(400);
  ASSERT_TRUE(Tap_Text("Yes"));
  EXPECT_TRUE(Ended());
}

// One calculation scene serves the whole test, and each part relies on the previous one having
// closed its window. If a window stayed open, the next Back would go to it and the later checks
// would fail for the wrong reason.
TEST_F(Dispatch, InACalculationBackClosesTheTopmostWindowFirst) {
  auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
  // The controls are reached by their index in this calculation: 0 has a list and 2 has an input.
  // Reordering the controls of Conductor_Ampacity would break these lookups.
  const auto& c = scene.Controls();

  // The list window closes without changing the choice.
  c[0].List->Show_Window();
  stage.advance(600);
  Back();
  stage.advance(600);
  EXPECT_FALSE(F().User_List_Active);
  EXPECT_EQ(c[0].List->Get_Selection(), "");

  // The keyboard closes and hands the value back.
  const auto input = c[2].Input;
  // The input's Y is measured from the bottom of the header, so the header's height is added to
  // get a point on the stage.
  Tap(input->Parameters.X - 40, static_cast<float>(app->Header->Bottom_Of_Header) + input->Parameters.Y);
  stage.advance(500);
  ASSERT_TRUE(app->Keyboard->Keyboard_Active);
  // The digit goes straight to the keyboard, without a tap on a key. Back must then keep it, as
  // the input is expected to hold the string 7 and not its earlier value.
  app->Keyboard->Grab_Key_Input("7");
  Back();
  stage.advance(700);
  EXPECT_FALSE(app->Keyboard->Keyboard_Active);
  EXPECT_EQ(input->Get_Selection(), velmora::Stored_Value(std::string("7")));

  // An alert over the results window goes first, then the window.
  scene.Load_Calculation({.Variables = {"Copper", "75\u00B0C (167\u00B0F) NEC 310.15(B)16", std::string("100")}});
  Tap_Bar("Results");
  stage.advance(600);
  ASSERT_TRUE(app->Header->Results_Window_Active);
  // The alert is created while the results window is already open, so two things could answer
  // Back. The first press must take the alert alone, and the second the window.
  F().Create_User_Alert({.Title = "Note", .Text = "On top"});
  stage.advance(400);
  Back();
  stage.advance(600);
  EXPECT_FALSE(F().User_Alert_Active);
  EXPECT_TRUE(app->Header->Results_Window_Active);
  Back();
  stage.advance(1000);
  EXPECT_FALSE(app->Header->Results_Window_Active);

  // The help window.
  Tap_Bar("Help");
  stage.advance(600);
  Back();
  stage.advance(1000);
  EXPECT_FALSE(app->Header->Help_Window_Active);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);

  // Nothing open: home with a slide to the right of 350 ms, the bar leaving with the scene.
  Back();
  // At 300 of the 350 ms the current scene is already home while the old one still exists. The
  // next 100 ms pass the end of the slide, and the calculation scene must then be gone.
  stage.advance(300);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_NE(app->Scenes->scene(velmora::App::Calculation_Scene_Name), nullptr);  // still sliding away
  stage.advance(100);
  EXPECT_EQ(app->Scenes->scene(velmora::App::Calculation_Scene_Name), nullptr);
  EXPECT_FALSE(Ended());
}

// The press comes 100 ms into the slide, and at 150 ms the window must still be in transition.
// This tells an ignored press from one that closed the window or stopped its movement, and after
// 750 ms the window is open as usual.
TEST_F(Dispatch, BackWaitsWhileAWindowMoves) {
  Open(velmora::Calculation_Position::Circular_Mils);
  Tap_Bar("Help");
  stage.advance(100);  // still sliding in
  EXPECT_TRUE(Back());
  stage.advance(50);
  EXPECT_TRUE(app->Header->Help_Window_Transition);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  stage.advance(600);
  EXPECT_TRUE(app->Header->Help_Window_Active);
}

// The first half runs with the fixture's default start, where the key is passed over. The
// application is then started again as a simulator, so the same key can be compared in both
// settings.
TEST_F(Dispatch, TheSimulatorsBKeyIsTheBackKeyOnlyInTheSimulator) {
  EXPECT_FALSE(stage.key({.name = "b"}));
  stage.advance(100);
  EXPECT_FALSE(F().Exit_Alert_Active);
  Start(stage::Orientation::portrait, /*simulator=*/true);
  EXPECT_TRUE(stage.key({.name = "b"}));
  stage.advance(100);
  EXPECT_TRUE(F().Exit_Alert_Active);
}

// Lying flat adds no layout, and neither does rising to the orientation held before. The count
// then goes 0 to 1 for landscape_left, 2 for portrait and 3 for portrait_upside_down, so a turn
// within portrait counts too.
TEST_F(Dispatch, LyingFlatAndRisingAgainInTheSameOrientationLaysNothingOut) {
  Count_Scene_Layouts();
  stage.rotate(stage::Orientation::face_up);
  EXPECT_EQ(Scene_Layouts, 0);
  stage.rotate(stage::Orientation::portrait);
  EXPECT_EQ(Scene_Layouts, 0);
  stage.rotate(stage::Orientation::face_down);
  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_EQ(Scene_Layouts, 1);
  EXPECT_EQ(last, stage::Orientation::landscape_left);
  stage.rotate(stage::Orientation::portrait);
  stage.rotate(stage::Orientation::portrait_upside_down);  // the same orientation still lays out
  EXPECT_EQ(Scene_Layouts, 3);
  EXPECT_EQ(last, stage::Orientation::portrait_upside_down);
  EXPECT_EQ(F().Current_Orientation, stage::Orientation::portrait_upside_down);
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

TEST_F(Dispatch, TheHomeSceneReloadedWithItsListOpenOffersTheListAgain) {
  ASSERT_TRUE(app->Header->Scene_Selection_Window_Active);
  F().Reload_Current_Scene();
  stage.advance(1000 + 1500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_TRUE(app->Header->Scene_Selection_Window_Active);
  EXPECT_TRUE(Text_Visible(Name_Of(1)));
}

}  // namespace
}  // namespace scene_test

#include "velmora/app/calculator/calculator.h"
#include "velmora/core/user_settings.h"

namespace scene_test {
namespace {

// Back while something is still moving is used up and does nothing: no window closes
// early, no scene changes, and the application never asks to end, let alone ends.
TEST_F(Dispatch, BackWhileAnythingMovesDoesNothing) {
  const std::string calc = velmora::App::Calculation_Scene_Name, home = velmora::App::Home_Scene_Name;
  struct Row {
    const char* what;
    std::function<void()> start_moving;
  };
  // Stops right after the tap on the bar, without advancing the clock, so each row decides how far
  // the window has moved. Values are loaded first so that there is a calculation to show.
  auto results = [this] {
    auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
    scene.Load_Calculation(
        {.Variables = {"Copper", "75\u00B0C (167\u00B0F) NEC 310.15(B)16", std::string("100")}});
    Tap_Bar("Results");
  };
  // Each row leaves the application partway through one movement. Closing rows first wait for the
  // opening to finish, then start the close and wait 50 ms. A new row must end before its movement
  // does, or the press below would be an ordinary one.
  const std::vector<Row> rows = {
      {"results window opening", [&] { results(); stage.advance(100); }},
      {"results window closing",
       [&] {
         results();
         stage.advance(600);
         app->Header->Results_Window_Close();
         stage.advance(50);
       }},
      {"help window opening",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         Tap_Bar("Help");
         stage.advance(100);
       }},
      {"help window closing",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         Tap_Bar("Help");
         stage.advance(600);
         app->Header->Help_Window_Close();
         stage.advance(50);
       }},
      {"calculator opening",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         app->Calculator->Show_Calculator();
         stage.advance(50);
       }},
      {"calculator closing",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         app->Calculator->Show_Calculator();
         // The calculator gets 300 ms to open here, where the windows above get 600. Destroy then
         // starts the closing that the press has to fall into.
         stage.advance(300);
         app->Calculator->Destroy();
         stage.advance(50);
       }},
      {"selection list opening",
       [&] {
         Open(velmora::Calculation_Position::Conductor_Ampacity).Controls()[0].List->Show_Window();
         stage.advance(50);
       }},
      {"load window opening",
       [&] {
         Open(velmora::Calculation_Position::Conductor_Ampacity);
         F().Show_Load_Window();
         stage.advance(50);
       }},
      {"main menu opening on the home list",
       [&] {
         app->Header->Show_Main_Menu_Window();
         stage.advance(50);
       }},
      {"main menu closing on the home list",
       [&] {
         app->Header->Show_Main_Menu_Window();
         stage.advance(800);
         app->Header->Main_Menu_Window_Close();
         stage.advance(50);
       }},
      {"calculation scene entering",
       [&] {
         app->Scenes->set_variable("Calculation_Name", Name_Of(2));
         // The scene is changed directly so that the test can stop inside the slide: 100 of its
         // 250 ms have passed when the row ends. Calculation_Name is set beforehand, as the scene
         // being entered needs to know its calculation.
         F().Change_Scene(calc, {.effect = stage::Scene_Effect::slide_up, .time = 250,
                                 .params = {{"Name", Name_Of(2)}, {"Image", 3.0}}});
         stage.advance(100);
       }},
      {"home scene entering",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         // This first Back starts the 350 ms slide home, and the one sent by the loop arrives 100
         // ms into it. Were that second press acted on, it would raise the exit question on the
         // home list.
         Back();
         stage.advance(100);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // A fresh start for each row keeps windows, alerts and scenes of one row out of the next.
    Start(stage::Orientation::portrait);
    row.start_moving();
    // The name is read after the movement has begun, so rows that change scene compare with the
    // scene current at the press, not the one they came from.
    const std::string scene = app->Scenes->current_name();
    EXPECT_TRUE(Back());
    // The short wait catches a question that starts to appear at once. The 2000 ms further down
    // let the movement finish, which catches a press that was stored and acted on late.
    stage.advance(20);
    EXPECT_FALSE(F().Exit_Alert_Active);
    EXPECT_FALSE(F().User_Alert_Active || F().User_Alert_Transition);
    stage.advance(2000);
    EXPECT_FALSE(Ended());
    EXPECT_FALSE(F().Exit_Alert_Active);
    EXPECT_EQ(app->Scenes->current_name(), scene);
  }
}

// The presses come at 0, 60 and 120 ms. The first closes the window and the other two fall while
// it is still closing. If they counted, the second could go home and the third ask to leave, hence
// the check that the calculation is still current.
TEST_F(Dispatch, ThreeQuickBacksOnAnOpenResultsWindowNeverEndTheApplication) {
  auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
  scene.Load_Calculation({.Variables = {"Copper", "75\u00B0C (167\u00B0F) NEC 310.15(B)16", std::string("100")}});
  Tap_Bar("Results");
  stage.advance(600);
  ASSERT_TRUE(app->Header->Results_Window_Active);
  for (int i = 0; i < 3; ++i) {
    Back();
    stage.advance(60);
  }
  stage.advance(2000);
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(F().Exit_Alert_Active);
  EXPECT_FALSE(app->Header->Results_Window_Active);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
}

// A second Back while the question grows ends the application, so the same press while it shrinks
// after No must be told apart from it. The press is used up, and neither an exit nor a new
// question follows.
TEST_F(Dispatch, BackWhileTheDeclinedExitQuestionShrinksKeepsTheApplication) {
  Back();
  stage.advance(400);
  ASSERT_TRUE(Tap_Text("No"));
  stage.advance(50);  // still shrinking away
  EXPECT_TRUE(Back());
  stage.advance(1000);
  EXPECT_FALSE(Ended());
  EXPECT_FALSE(F().Exit_Alert_Active);
  // Settled again: back asks once more.
  Back();
  stage.advance(400);
  EXPECT_TRUE(F().Exit_Alert_Active);
}

// A reload enters the calculation scene again from itself. The previous scene must still be home
// afterwards and not the calculation, so that Back has a way out.
TEST_F(Dispatch, AfterASettingChangeBackInACalculationStillReturnsHome) {
  Open(velmora::Calculation_Position::Circular_Mils);
  F().Reload_Current_Scene();  // what a setting saved from the menu does
  stage.advance(1000 + 600);
  ASSERT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  EXPECT_EQ(app->Scenes->previous_name(), velmora::App::Home_Scene_Name);
  Back();
  stage.advance(500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_FALSE(F().Exit_Alert_Active);
}

// Back is pressed 100 ms into a 250 ms entry, and the test accepts either result: home again, or
// the calculation shown. What it holds fixed is that the help window and its stored mark agree
// with the scene reached.
TEST_F(Dispatch, BackWhileACalculationEntersLeavesNoHelpOverTheHomeListAndKeepsTheFirstHelp) {
  const int position = velmora::Calculation_Position::Circular_Mils;
  // The mark for the first help is stored under the calculation's number, not its place in the
  // list, so the entry is looked up by name to get that number.
  const auto* calculation = velmora::Find_Calculation(app->Data->Language_Text, Name_Of(position));
  ASSERT_NE(calculation, nullptr);
  app->Scenes->set_variable("Calculation_Name", Name_Of(position));
  F().Change_Scene(velmora::App::Calculation_Scene_Name,
                   {.effect = stage::Scene_Effect::slide_up, .time = 250,
                    .params = {{"Name", Name_Of(position)}, {"Image", 3.0}}});
  stage.advance(100);  // still sliding up
  Back();
  stage.advance(3000);
  // A window still on its way counts as shown, so help that is only sliding in over the home list
  // is caught as well.
  const bool help = app->Header->Help_Window_Active || app->Header->Help_Window_Transition;
  const int first_help = velmora::User_Settings::First_Help(app->Data->Settings, calculation->Calculation_Number);
  if (app->Scenes->current_name() == velmora::App::Home_Scene_Name) {
    EXPECT_FALSE(help);            // never over the home list
    EXPECT_EQ(first_help, 0);      // still due on the next entry
  } else {
    EXPECT_TRUE(help);             // the calculation arrived and showed its help once
    EXPECT_EQ(first_help, 1);
  }
}

}  // namespace
}  // namespace scene_test

namespace scene_test {
namespace {

// The platform name is set before Start, so each round runs as that system. Calls recorded during
// the start are cleared, which leaves those made by End_Application: one request_exit for Android,
// none for Linux, and an exit requested from the stage in both.
TEST_F(Dispatch, EndingTheApplicationAsksThePlatformOnlyOnAndroidAndWindows) {
  for (const std::string name : {"Android", "Windows", "Linux", "macOS", "iPhone OS", "Web"}) {
    SCOPED_TRACE(name);
    platform = name;
    Start(stage::Orientation::portrait);
    services.clear();
    F().End_Application();
    const bool asks = name == "Android" || name == "Windows";
    EXPECT_EQ(services.calls_of(stage::Service_Call::Kind::request_exit).size(), asks ? 1u : 0u);
    EXPECT_TRUE(stage.exit_requested());  // the run ends either way
  }
}

}  // namespace
}  // namespace scene_test
