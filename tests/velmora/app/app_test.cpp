// The App's end: destroyed with windows open and moving, it leaves nothing scheduled and
// nothing in the tree, and the stage runs on without calling into what is gone.
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/scenes/scene_fixture.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"

namespace scene_test {
namespace {

class App_End : public Scene {};

TEST_F(App_End, DestroyedWithWindowsOpenAndMovingItLeavesNothingScheduled) {
  struct Row {
    const char* what;
    std::function<void()> open;
  };
  const std::vector<Row> rows = {
      {"the home list at start", [] {}},
      {"help and calculator moving",
       [&] {
         Enter(velmora::Calculation_Position::Circular_Mils);  // its help opens by itself
         app->Calculator->Show_Calculator();
         stage.advance(60);
       }},
      {"results, an alert, the load window",
       [&] {
         auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
         scene.Load_Calculation(
             {.Variables = {"Copper", "75\u00B0C (167\u00B0F) NEC 310.15(B)16", std::string("100")}});
         Tap_Bar("Results");
         stage.advance(100);
         F().Create_User_Alert({.Title = "Note", .Text = "Still zooming"});
         F().Show_Load_Window();
         stage.advance(30);
       }},
      {"a list window and a scroll bar following",
       [&] {
         Open(velmora::Calculation_Position::Conductor_Ampacity).Controls()[0].List->Show_Window();
         stage.advance(40);
       }},
      {"the keyboard with delete held",
       [&] {
         auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
         const auto input = scene.Controls()[2].Input;
         Tap(input->Parameters.X - 40, static_cast<float>(app->Header->Bottom_Of_Header) + input->Parameters.Y);
         stage.advance(500);
         app->Keyboard->Grab_Key_Input("7");
       }},
      {"the menu sliding in over a reload",
       [&] {
         Open(velmora::Calculation_Position::Circular_Mils);
         F().Reload_Current_Scene();
         app->Header->Show_Main_Menu_Window();
         stage.advance(120);
       }},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Start(stage::Orientation::portrait);
    row.open();
    app.reset();
    EXPECT_EQ(stage.pending_timers(), 0u);
    EXPECT_EQ(stage.root().size(), 0u);
    // The stage goes on: time, touches, keys and turns reach nothing of the App.
    stage.advance(5000);
    Tap(160, 240);
    stage.key({.name = "back"});
    stage.rotate(stage::Orientation::landscape_left);
    stage.rotate(stage::Orientation::portrait);
    stage.advance(1000);
  }
}

}  // namespace
}  // namespace scene_test
