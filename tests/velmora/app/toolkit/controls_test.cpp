// The modal background and the common button.
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

using stage::Touch_Phase;

// A tap is tried in each stage of the background's life: fading in, fully shown, fading out and
// gone. The callback count and the count beneath are checked separately, because a tap during a
// fade must run no callback and still must not fall through.
TEST_F(Toolkit, ModalBackgroundSwallowsTouchesAndIgnoresTapsWhileFading) {
  int beneath = 0, taps = 0;
  auto under = stage.new_rect(*app->Top_Layer, 160, 300, 320, 100);
  // Counting the ended phase alone makes one tap add one, however many events it sends.
  under->on_touch = [&](const stage::Touch_Event& e) {
    if (e.phase == Touch_Phase::ended) ++beneath;
    return true;
  };
  auto background = F().Show_Modal_Background(
      {.Function = [&] { ++taps; }, .Display_Group = app->Top_Layer, .Name = "Dim", .Delay = 100, .Time = 500});
  ASSERT_TRUE(background->Object);
  EXPECT_EQ(background->Object->name, "Dim");
  // Both limits are read from the colour properties, so a change of palette does not break the
  // test.
  const float low = static_cast<float>(app->Properties->Colors.Alpha("Modal_Background_Alpha_Default"));
  const float high = static_cast<float>(app->Properties->Colors.Alpha("Modal_Background_Alpha_Active"));
  EXPECT_FLOAT_EQ(background->Object->alpha, low);

  stage.advance(550);  // still fading in (100 delay + 500)
  Tap(160, 300);
  EXPECT_EQ(taps, 0);
  EXPECT_EQ(beneath, 0);
  // 550 + 50 = 600 ms, exactly the delay plus the fade, so the full alpha is due now.
  stage.advance(50);
  EXPECT_FLOAT_EQ(background->Object->alpha, high);
  Tap(160, 300);
  EXPECT_EQ(taps, 1);
  EXPECT_EQ(beneath, 0);

  background->Destroy();
  stage.advance(300);
  Tap(160, 300);
  EXPECT_EQ(taps, 1);  // fading out
  EXPECT_TRUE(background->Object);
  stage.advance(300);
  EXPECT_FALSE(background->Object);  // removed at the end
  Tap(160, 300);
  EXPECT_EQ(beneath, 1);
  // Neither call has an expectation after it. The test passes here simply by getting through both
  // with the object already gone.
  background->Destroy();  // nothing left to destroy
  background->Change_Orientation();
}

// The header is 40 high in portrait and 30 in landscape, and only the background without
// Full_Screen starts below it. That one keeps the full height of 480 at y 40, so it runs 40 past
// the bottom edge.
TEST_F(Toolkit, ModalBackgroundLeavesTheHeaderFreeUnlessFullScreenAndRefitsAfterRotation) {
  auto below = F().Show_Modal_Background({.Display_Group = app->Top_Layer});
  auto full = F().Show_Modal_Background({.Full_Screen = true, .Display_Group = app->Top_Layer});
  // Bounds are read from the object on each call, so the same helper gives the new values after
  // rotation.
  auto box = [](const auto& b) { return b->Object->content_bounds(); };
  EXPECT_FLOAT_EQ(box(below).y, 40);
  EXPECT_FLOAT_EQ(box(full).y, 0);
  for (auto* b : {&below, &full}) {
    EXPECT_FLOAT_EQ(box(*b).x, 0);
    EXPECT_FLOAT_EQ(box(*b).w, 320);
    EXPECT_FLOAT_EQ(box(*b).h, 480);
  }
  stage.rotate(stage::Orientation::landscape_left);
  below->Change_Orientation();
  full->Change_Orientation();
  EXPECT_FLOAT_EQ(box(below).y, 30);
  EXPECT_FLOAT_EQ(box(full).y, 0);
  EXPECT_FLOAT_EQ(box(full).w, 480);
  EXPECT_FLOAT_EQ(box(full).h, 320);
}

// Puts a touch-counting rect under one button, so a test can tell whether a touch ran the button
// or went through it.
class Common_Button_Test : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    // Whatever lies beneath the button, as a window's panel does.
    beneath = stage.new_rect(*app->Top_Layer, 0, 0, 320, 480);
    // With the anchor at 0, 0 the position means the top left corner, so the rect covers the whole
    // portrait stage.
    beneath->set_anchor(0, 0);
    beneath->on_touch = [this](const stage::Touch_Event& e) {
      if (e.phase == Touch_Phase::ended) ++reached_beneath;
      return true;
    };
    button = F().Create_Common_Button(
        {.X = 160, .Y = 300, .Width = 80, .Caption = "Save", .Function = [this] { ++pressed; }, .Display_Group = app->Top_Layer});
  }
  // Sends the first point as began, the last as ended and those between as moved. Two points
  // therefore give a press and release with no move at all. The path must not be empty.
  void Drag(std::vector<stage::Point> path) {
    stage.touch(Touch_Phase::began, path.front().x, path.front().y);
    for (size_t i = 1; i + 1 < path.size(); ++i) stage.touch(Touch_Phase::moved, path[i].x, path[i].y);
    stage.touch(Touch_Phase::ended, path.back().x, path.back().y);
  }
  std::shared_ptr<velmora::Common_Button> button;
  stage::Ref<stage::Rect> beneath;
  int pressed = 0, reached_beneath = 0;
};

TEST_F(Common_Button_Test, IsDrawnAsSpecifiedAndShowsItsHoverColourWhilePressed) {
  // X and Y are the button's centre: 80 by 25 at 160, 300 covers x 120 to 200 and y 287.5 to
  // 312.5. The height of 25 is the default, as SetUp gives none.
  const auto b = button->Background->content_bounds();
  EXPECT_FLOAT_EQ(b.w, 80);
  EXPECT_FLOAT_EQ(b.h, 25);
  EXPECT_FLOAT_EQ(b.x + b.w / 2, 160);
  EXPECT_FLOAT_EQ(b.y + b.h / 2, 300);
  EXPECT_FLOAT_EQ(button->Background->stroke_width, 2);
  EXPECT_EQ(button->Caption->text(), "Save");
  EXPECT_EQ(button->Caption->font(), app->Properties->Application_Font_Name_Bold);
  EXPECT_FLOAT_EQ(button->Caption->font_size(), 18);
  EXPECT_FLOAT_EQ(button->Caption->y, 1);
  EXPECT_TRUE(button->Caption->embossed);

  const auto normal = velmora::To_Stage_Color(app->Properties->Colors.Get("Application_Button_Background"));
  const auto hover = velmora::To_Stage_Color(app->Properties->Colors.Get("Application_Button_Background_Hover"));
  stage.touch(Touch_Phase::began, 160, 300);
  EXPECT_EQ(button->Background->fill, hover);
  // Lifting 2 across and 4 down from the press still counts as a tap.
  stage.touch(Touch_Phase::ended, 162, 304);
  EXPECT_EQ(button->Background->fill, normal);
  EXPECT_EQ(pressed, 1);
}

TEST_F(Common_Button_Test, APressThatStraysTooFarIsAbandoned) {
  struct Case {
    const char* what;
    std::vector<stage::Point> path;
    int runs;
  };
  // 204 is already outside the drawn edge at 200 and still counts, so the sideways limit is not
  // the outline. Once a press has strayed too far, coming back does not revive it, and the release
  // point is judged even when no move came before it.
  const Case cases[] = {
      {"tap", {{160, 300}, {160, 300}}, 1},
      {"small wobble", {{160, 300}, {170, 310}, {165, 305}}, 1},
      {"44 sideways", {{160, 300}, {204, 300}, {204, 300}}, 1},
      {"50 sideways", {{160, 300}, {185, 300}, {210, 300}, {210, 300}}, 0},
      {"50 sideways and back", {{160, 300}, {210, 300}, {160, 300}, {160, 300}}, 0},
      {"16 down", {{160, 300}, {160, 316}, {160, 310}}, 0},
      {"released 50 sideways without a move", {{160, 300}, {210, 300}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    pressed = 0;
    Drag(c.path);
    EXPECT_EQ(pressed, c.runs);
    // Colour and focus must be restored whether the press ran or was abandoned, or the next case
    // would start from a button still held.
    EXPECT_EQ(button->Background->fill,
              velmora::To_Stage_Color(app->Properties->Colors.Get("Application_Button_Background")));
    EXPECT_EQ(stage.focus(), nullptr);
  }
}

TEST_F(Common_Button_Test, DisabledButtonsIgnoreTouchesUntilEnabled) {
  button->Disable();
  EXPECT_FLOAT_EQ(button->Object->alpha, 0.35f);
  Tap(160, 300);
  EXPECT_EQ(pressed, 0);
  EXPECT_EQ(reached_beneath, 1);  // the touch passes to what lies beneath
  button->Enable();
  EXPECT_FLOAT_EQ(button->Object->alpha, 1);
  Tap(160, 300);
  EXPECT_EQ(pressed, 1);
  // Disabled in the middle of a press: the release does nothing.
  stage.touch(Touch_Phase::began, 160, 300);
  // The press began while the button was enabled, so the check on disabling has to hold at release
  // too. The count stays at the 1 from the earlier tap.
  button->Disable();
  stage.touch(Touch_Phase::ended, 160, 300);
  EXPECT_EQ(pressed, 1);
}

TEST_F(Common_Button_Test, PropertiesAndCaptionAreRecordedInParameters) {
  // Only the fields given change. Height and X are left out and keep 25 and 160.
  button->Set_Properties({.Width = 120.f, .Y = 200.f});
  EXPECT_FLOAT_EQ(button->Parameters.Width, 120);
  EXPECT_FLOAT_EQ(button->Parameters.Height, 25);
  EXPECT_FLOAT_EQ(button->Parameters.X, 160);
  EXPECT_FLOAT_EQ(button->Parameters.Y, 200);
  const auto b = button->Background->content_bounds();
  EXPECT_FLOAT_EQ(b.w, 120);
  EXPECT_FLOAT_EQ(b.y + b.h / 2, 200);
  // At 120 wide the button spans x 100 to 220, while at 80 it ended at 200. This shows the touch
  // area grows with the drawing.
  Tap(215, 200);  // inside the wider button only
  EXPECT_EQ(pressed, 1);
  button->Set_Caption({.Text = "Cancel"});
  EXPECT_EQ(button->Caption->text(), "Cancel");
  EXPECT_EQ(button->Parameters.Caption, "Cancel");
}

}  // namespace
}  // namespace toolkit_test
