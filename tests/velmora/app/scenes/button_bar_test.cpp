// The calculation button bar: its slide, its layout, its taps and the Clear question.
#include "scene_fixture.h"
#include "velmora/core/user_settings.h"

namespace scene_test {
namespace {

using velmora::Calculation_Button_Bar;

// Opens the calculation scene through the base fixture and counts what the bar's buttons set off.
// Count_Hooks installs its counters for the current scene, so it must be called after that scene
// is there.
class Button_Bar : public Scene {
 public:
  // Counts the scene's Results and Clear hooks instead of running them.
  void Count_Hooks() {
    // The counter takes the place of the scene's own function, so a tap changes nothing but the
    // count.
    F().Results_Button_Function.Install(Scene_Owner(), [this] { ++results; return true; });
    F().Clear_Fields_Function.Install(Scene_Owner(), [this] { ++clears; return true; });
  }
  // Searches the bar's direct children only. An unknown name gives an empty rectangle, which then
  // fails the size checks.
  stage::Rect_F Bounds(const std::string& name) {
    for (const auto& child : Current().Button_Bar()->Object->children())
      if (child->name == name) return child->content_bounds();
    return {};
  }
  int results = 0, clears = 0;
};

TEST_F(Button_Bar, SlidesInAfterTheSceneAppearsAndSwallowsTapsMeanwhile) {
  // Its help already seen, so that nothing covers the bar.
  app->Data->Write_Settings([](velmora::Settings_Record& r) { velmora::User_Settings::Set_First_Help(r, 39, 1); });
  // Entered directly with no transition time, so that the test can look at the bar while it is
  // still sliding.
  F().Change_Scene(velmora::App::Calculation_Scene_Name,
                   {.time = 0, .params = {{"Name", Name_Of(3)}, {"Image", 3.0}}});
  stage.advance(20);
  auto& scene = Current();
  ASSERT_TRUE(scene.Button_Bar());
  EXPECT_TRUE(F().Calculation_Button_Bar_Transition);
  Count_Hooks();
  const auto bar = scene.Button_Bar()->Object.get();
  // y grows downwards, so a positive offset means the bar is still below its place; at rest it is
  // 0.
  EXPECT_GT(bar->y, 0.f);  // still below its place
  // A tap while it moves does nothing.
  const auto c = Bar_Button("Results");
  Tap(c.x, c.y);
  EXPECT_EQ(results, 0);
  stage.advance(500);
  EXPECT_FALSE(F().Calculation_Button_Bar_Transition);
  EXPECT_EQ(bar->y, 0.f);
  Tap_Bar("Results");
  EXPECT_EQ(results, 1);
}

TEST_F(Button_Bar, PortraitSpansTheWidthLandscapeIsACentredRowOfQuarterButtons) {
  Open(3);
  const auto& vp = stage.viewport();
  // Five buttons share the visible width: at 320 each is 64 wide, and the last one, with i at 4,
  // starts at 256.
  for (size_t i = 0; i < 5; ++i) {
    const auto b = Bounds(Calculation_Button_Bar::Button_Names[i]);
    EXPECT_NEAR(b.w, vp.visible_width / 5, 0.01);
    EXPECT_NEAR(b.h, 40, 0.01);
    EXPECT_NEAR(b.x, vp.origin_x + vp.visible_width / 5 * static_cast<float>(i), 0.01);
    EXPECT_NEAR(b.y + b.h, vp.origin_y + vp.visible_height, 0.01);
  }
  stage.rotate(stage::Orientation::landscape_left);
  const auto& lv = stage.viewport();
  const auto first = Bounds("Back"), last = Bounds("Results");
  // The width comes from the visible height: at 480x320 each button is 80 wide, the five take 400,
  // and 40 stay free on either side.
  EXPECT_NEAR(first.w, lv.visible_height / 4, 0.01);
  EXPECT_NEAR(first.h, 30, 0.01);
  EXPECT_NEAR(first.y + first.h, lv.origin_y + lv.visible_height, 0.01);
  // Centred, with the bar's background showing on both sides.
  EXPECT_NEAR(first.x - lv.origin_x, lv.origin_x + lv.visible_width - (last.x + last.w), 0.01);
  EXPECT_GT(first.x - lv.origin_x, 30.f);
}

TEST_F(Button_Bar, ATapRunsItsActionOnceAndADriftingTapRunsNothing) {
  Open(3);
  Count_Hooks();
  const auto c = Bar_Button("Results");
  struct Case {
    float dx, dy;
    int expected;
  };
  // A drift of 24 still counts as a tap, while 26 does not, in either direction and also
  // downwards; the limit lies between the two.
  for (const Case& t : {Case{0, 0, 1}, Case{24, 0, 1}, Case{30, 0, 0}, Case{0, 30, 0}, Case{-26, 0, 0}}) {
    results = 0;
    // The three phases are sent one by one, because the finger has to move between touching and
    // lifting.
    stage.touch(stage::Touch_Phase::began, c.x, c.y);
    stage.touch(stage::Touch_Phase::moved, c.x + t.dx, c.y + t.dy);
    stage.touch(stage::Touch_Phase::ended, c.x + t.dx, c.y + t.dy);
    EXPECT_EQ(results, t.expected) << "drift " << t.dx << "," << t.dy;
  }
}

TEST_F(Button_Bar, AButtonDisabledByNameDimsAndIgnoresTapsUntilEnabled) {
  // The names to disable are given with the scene, separated by a comma, and must hold from the
  // moment the bar appears.
  auto& scene = Open(3, "Results,Load");
  Count_Hooks();
  auto& bar = *scene.Button_Bar();
  EXPECT_FALSE(bar.Button_Enabled("Results"));
  EXPECT_FALSE(bar.Button_Enabled("Load"));
  EXPECT_TRUE(bar.Button_Enabled("Clear"));
  for (const auto& child : bar.Object->children())
    if (child->name == "Results") {
      EXPECT_FLOAT_EQ(child->alpha, 0.35f);
    }
  Tap_Bar("Results");
  EXPECT_EQ(results, 0);
  bar.Enable_Button({"Results"});
  Tap_Bar("Results");
  EXPECT_EQ(results, 1);
  // Only the first five names count.
  bar.Disable_Button({"Back", "Back", "Back", "Back", "Back", "Results"});
  // Results stands sixth, behind Back given five times, so it is passed over and stays enabled.
  EXPECT_TRUE(bar.Button_Enabled("Results"));
}

TEST_F(Button_Bar, ClearAsksFirstNoKeepsEverythingYesClearsOnce) {
  Open(3);
  Count_Hooks();
  Tap_Bar("Clear");
  stage.advance(400);
  ASSERT_TRUE(F().User_Alert_Active);
  // The alert draws its message with a line break at the end, so the text looked for needs one
  // too.
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Clear_Fields", "Message_Clear_Text") + "\n"));
  ASSERT_TRUE(Tap_Text("No"));
  stage.advance(600);
  EXPECT_EQ(clears, 0);
  EXPECT_FALSE(F().User_Alert_Active);

  // Asked again after No, which shows that the refused question left the button working.
  Tap_Bar("Clear");
  stage.advance(400);
  ASSERT_TRUE(Tap_Text("Yes"));
  stage.advance(400);
  // The hook must have run by the time the question is gone, and only once for both rounds
  // together.
  EXPECT_EQ(clears, 1);
  EXPECT_FALSE(F().User_Alert_Active);
}

TEST_F(Button_Bar, LoadOpensTheLoadWindowAndBackSlidesTheBarOutThenReturnsHome) {
  Open(3);
  Tap_Bar("Load");
  stage.advance(600);
  EXPECT_TRUE(F().Load_Calculation_Window_Active);
  ASSERT_TRUE(Tap_Text("Cancel"));
  stage.advance(510);
  // The window must have finished closing, not merely begun, before Back is tapped.
  EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);

  Tap_Bar("Back");
  // Back only starts the slide; the scene changes when the bar is out.
  EXPECT_TRUE(F().Calculation_Button_Bar_Transition);
  stage.advance(450);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  // The first 100 ms bring the time to 550, past the bar's slide, and the other 300 cover the
  // change to the home scene.
  stage.advance(100 + 300);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_FALSE(F().Calculation_Button_Bar_Transition);
}

}  // namespace
}  // namespace scene_test
