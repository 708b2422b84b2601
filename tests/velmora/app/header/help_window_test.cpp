// The help window: which text it shows, its layout on every screen, the scene's move to
// the left, the text's insets, rotation, the dimmed area below the header and closing.
#include "windows_fixture.h"

namespace header_windows_test {
namespace {

constexpr float Near = 0.01f;

class Help_Window : public Windows {
 protected:
  stage::Object* Window() { return Find("Help_Window"); }
  stage::Object* Close_Button() {
    auto* text = Find_Text(Window(), "Close");
    return text ? static_cast<stage::Object*>(text->parent()) : nullptr;
  }
  bool Active() { return H().Help_Window_Active; }
  bool Moving() { return H().Help_Window_Transition; }
  void Open(std::string text = "Short help.") { H().Show_Help_Window({.Text = std::move(text)}); }
  static constexpr const char* Text_View = "Help_Window_Text";
};

TEST_F(Help_Window, ShowsTheGivenTextOrTheMainHelpAndDropsASecondRequest) {
  H().Help_Window_Main_Text = "CONDUCTOR AMPACITY:\n\nMain help.";
  H().Show_Help_Window({.Header = true});
  EXPECT_TRUE(Moving());
  EXPECT_EQ(Scrolling_Text(Text_View)->text(), "CONDUCTOR AMPACITY:\n\nMain help.");
  // A help icon tapped while the first help slides in, and again once it is open.
  for (double wait : {100.0, 500.0}) {
    stage.advance(wait);
    Open("Help of one input.");
    EXPECT_EQ(Scrolling_Text(Text_View)->text(), "CONDUCTOR AMPACITY:\n\nMain help.");
  }
  EXPECT_TRUE(Active());

  H().Help_Window_Close();
  stage.advance(1000);
  Open("Help of one input.");
  EXPECT_EQ(Scrolling_Text(Text_View)->text(), "Help of one input.");
  EXPECT_EQ(Find_Text(Window(), "CONDUCTOR AMPACITY:\n\nMain help."), nullptr);
}

TEST_F(Help_Window, SlidesInFromTheRightWhileTheSceneMovesLeft) {
  Open();
  ASSERT_NE(Window(), nullptr);
  EXPECT_FLOAT_EQ(Window()->x, 640);  // off the screen to the right
  EXPECT_FALSE(Active());
  stage.advance(120);
  EXPECT_LT(Scene()->x, 0);
  EXPECT_GT(Scene()->x, -200);
  stage.advance(140);
  EXPECT_FLOAT_EQ(Scene()->x, -200);
  EXPECT_TRUE(Moving());
  stage.advance(200);
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());
  EXPECT_FLOAT_EQ(Window()->x, 0);
  EXPECT_FLOAT_EQ(Scene()->x, -200);
  EXPECT_FLOAT_EQ(Scene()->y, 0);
}

struct Layout_Case {
  const char* what;
  int width, height;
  stage::Orientation orientation;
  stage::Rect_F body;
  float button_x, button_y;
  stage::Rect_F area;
  float scene_x;
};

TEST_F(Help_Window, LaysOutForEachScreenAndOrientation) {
  const auto L = stage::Orientation::landscape_left, P = stage::Orientation::portrait;
  const Layout_Case cases[] = {
      {"phone portrait", 320, 480, P, {120, 40, 320, 480}, 220, 452, {130, 50, 180, 382}, -200},
      {"phone landscape", 480, 320, L, {120, 30, 480, 320}, 300, 302, {130, 40, 340, 242}, -360},
      // The visible area starts 44.4 above the content area.
      {"tall portrait", 1080, 1920, P, {120, -4.444f, 320, 568.889f}, 220, 496.444f, {130, 5.556f, 180, 470.889f},
       -200},
      // It reaches 44.4 left of the content area, which the scene's move leaves out.
      {"wide landscape", 1920, 1080, L, {120, 30, 568.889f, 320}, 322.222f, 302, {130, 40, 384.444f, 242},
       -404.444f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Use_Screen(c.width, c.height, c.orientation);
    Open();
    stage.advance(500);
    ASSERT_TRUE(Active());
    const auto body = Find("Help_Window_Body")->content_bounds();
    EXPECT_NEAR(body.x, c.body.x, Near);
    EXPECT_NEAR(body.y, c.body.y, Near);
    EXPECT_NEAR(body.w, c.body.w, Near);
    EXPECT_NEAR(body.h, c.body.h, Near);
    auto* button = Close_Button();
    ASSERT_NE(button, nullptr);
    EXPECT_NEAR(button->x, c.button_x, Near);
    EXPECT_NEAR(button->y, c.button_y, Near);
    EXPECT_NEAR(button->width(), 150, Near);
    const auto area = Find("Help_Window_Text_Area")->content_bounds();
    EXPECT_NEAR(area.x, c.area.x, Near);
    EXPECT_NEAR(area.y, c.area.y, Near);
    EXPECT_NEAR(area.w, c.area.w, Near);
    EXPECT_NEAR(area.h, c.area.h, Near);
    EXPECT_NEAR(Scene()->x, c.scene_x, Near);
    // The dimmed area starts below the header bar.
    EXPECT_NEAR(Find("Help_Window_Background")->content_bounds().y, H().Bottom_Of_Header, Near);
  }
}

TEST_F(Help_Window, ShortTextSitsThreeInWithoutBarLongTextScrollsEightIn) {
  struct Case {
    const char* what;
    int lines;
    bool bar;
    float inset, wrap_trim;
  };
  const Case cases[] = {{"two lines", 2, false, 3, 8}, {"eighty lines", 80, true, 8, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Open(Lines(c.lines));
    stage.advance(500);
    EXPECT_EQ(Scroll_Bar_Shown(Text_View), c.bar);
    EXPECT_NEAR(Text_Inset(Text_View), c.inset, Near);
    const float area_width = Find("Help_Window_Text_Area")->content_bounds().w;
    EXPECT_NEAR(Scrolling_Text(Text_View)->wrap_width(), area_width - c.wrap_trim, Near);
    auto* view = Find_As<stage::Scroll_View>(Text_View);
    view->set_content_position(-100);
    EXPECT_EQ(view->content_position() == -100, c.bar);
  }
}

TEST_F(Help_Window, RotationReLaysTheWindowAndScrollsTheTextToItsTop) {
  Open(Lines(80));
  stage.advance(500);
  Find_As<stage::Scroll_View>(Text_View)->set_content_position(-200);
  stage.rotate(stage::Orientation::landscape_left);
  auto* view = Find_As<stage::Scroll_View>(Text_View);
  EXPECT_FLOAT_EQ(view->content_position(), 0);
  EXPECT_EQ(Scrolling_Text(Text_View)->text(), Lines(80));
  EXPECT_FLOAT_EQ(Find("Help_Window_Text_Area")->content_bounds().w, 340);
  EXPECT_FLOAT_EQ(Find("Help_Window_Body")->content_bounds().y, 30);
  EXPECT_FLOAT_EQ(Find("Help_Window_Background")->content_bounds().y, 30);
  EXPECT_FLOAT_EQ(Scene()->x, -360);
  EXPECT_TRUE(Active());
}

TEST_F(Help_Window, TheDimmedAreaClosesOnlyOnceFadedInAndTheHeaderBarStaysUsable) {
  Open();
  stage.advance(300);
  Tap(60, 300);  // left of the window, on the dimmed scene
  stage.advance(250);
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());

  // The menu button above the dimmed area still hears its touch; the window stays.
  Tap(20, 20);
  EXPECT_TRUE(F().Button_Animation_Running());
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());
  stage.advance(200);

  Tap(60, 300);
  EXPECT_TRUE(Moving());
  stage.advance(460);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Active());
  EXPECT_FALSE(Moving());
}

// A help request that comes while the main menu slides in or stands open (a Help button
// whose press ends after the menu button's) is dropped: the two never stand together.
// Once the menu has begun to close, help opens again.
TEST_F(Help_Window, IsRefusedWhileTheMainMenuOpensOrIsOpen) {
  Tap(*Find("Menu"));
  stage.advance(100);  // the menu button's press
  ASSERT_TRUE(H().Main_Menu_Transition);
  for (double wait : {0.0, 100.0, 600.0}) {
    SCOPED_TRACE(wait);
    stage.advance(wait);
    Open();
    EXPECT_FALSE(Moving());
    EXPECT_EQ(Window(), nullptr);
  }
  ASSERT_TRUE(H().Main_Menu_Active);
  stage.advance(600);
  EXPECT_FALSE(Active());

  H().Main_Menu_Window_Close();
  Open();
  EXPECT_TRUE(Moving());
  stage.advance(600);
  EXPECT_TRUE(Active());
  EXPECT_FALSE(H().Main_Menu_Active);
}

TEST_F(Help_Window, ClosingSlidesRightAndBringsTheSceneBackToExactlyZero) {
  for (auto orientation : {stage::Orientation::portrait, stage::Orientation::landscape_left}) {
    SCOPED_TRACE(stage::orientation_name(orientation));
    Start(stage::Orientation::portrait);
    if (stage::is_landscape(orientation)) Use_Screen(480, 320, orientation);
    Open();
    stage.advance(500);
    ASSERT_LT(Scene()->x, 0);
    Tap(*Close_Button());
    EXPECT_TRUE(Moving());
    const float open_x = Scene()->x;
    stage.advance(240);
    EXPECT_FLOAT_EQ(Scene()->x, open_x);  // the pause
    stage.advance(220);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(Moving());
    EXPECT_FALSE(Active());
    stage.advance(50);
    EXPECT_FLOAT_EQ(Scene()->x, 0);
    EXPECT_FLOAT_EQ(Scene()->y, 0);
  }
}

TEST_F(Help_Window, CloseDoesNothingWhileClosedOrAlreadyClosing) {
  H().Help_Window_Close();
  EXPECT_EQ(app->Windows.Find(velmora::window_name::Help_Window), nullptr);  // nothing to lay out while closed
  EXPECT_FALSE(Moving());
  EXPECT_EQ(Window(), nullptr);

  Open();
  stage.advance(100);  // closing cancels the opening moves
  H().Help_Window_Close();
  stage.advance(200);
  const float x = Window()->x;
  H().Help_Window_Close();
  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_FLOAT_EQ(Window()->x, x);
  EXPECT_FLOAT_EQ(Find("Help_Window_Body")->content_bounds().y, 40);  // not re-laid
  stage.advance(260);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Moving());
  stage.advance(100);
  EXPECT_FLOAT_EQ(Scene()->x, 0);
}

}  // namespace
}  // namespace header_windows_test
