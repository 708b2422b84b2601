// The alert: one at a time, its states and flags, its layout and its ways of closing.
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

using stage::Touch_Phase;
using velmora::User_Alert;

class Alert_Test : public Toolkit {
 public:
  // Opens a two-button alert that records what ran.
  std::shared_ptr<User_Alert> Two_Button_Alert(const std::string& text = "Leave the application?") {
    auto alert = F().Create_User_Alert({.Title = "Exit",
                                        .Text = text,
                                        .On_Complete = [this] { log.push_back("complete"); },
                                        .Buttons = {{"Yes", [this] { log.push_back("yes"); }},
                                                    {"No", [this] { log.push_back("no"); }}}});
    stage.advance(500);  // zoomed in, and the background has settled
    return alert;
  }
  bool Flags(bool active, bool transition) {
    return F().User_Alert_Active == active && F().User_Alert_Transition == transition;
  }
  size_t Windows() const { return app->Top_Layer->size(); }
  std::vector<std::string> log;
};

TEST_F(Alert_Test, RapidPressesShowOneAlertAndASecondOpensOnlyAfterTheFirstHasClosed) {
  auto raise = F().Create_Common_Button({.X = 160,
                                         .Y = 300,
                                         .Width = 80,
                                         .Caption = "Results",
                                         .Function = [this] { F().Create_User_Alert({.Title = "Please Try Again", .Text = "All inputs are required."}); },
                                         .Display_Group = app->Scene_Layer});
  const size_t before = Windows();
  Tap(160, 300);
  EXPECT_TRUE(Flags(true, true));
  EXPECT_EQ(Windows(), before + 1);
  // The dimmed background covers the button from now on; calls in code are refused too.
  Tap(160, 300);
  EXPECT_EQ(F().Create_User_Alert({.Text = "again"}), nullptr);
  stage.advance(100);
  EXPECT_EQ(F().Create_User_Alert({.Text = "again"}), nullptr);
  stage.advance(250);
  EXPECT_TRUE(Flags(true, false));
  EXPECT_EQ(F().Create_User_Alert({.Text = "again"}), nullptr);
  EXPECT_EQ(Windows(), before + 1);

  app->Windows.Request_Close(velmora::window_name::Alert);  // as the back key does
  EXPECT_TRUE(Flags(true, true));
  EXPECT_EQ(F().Create_User_Alert({.Text = "while closing"}), nullptr);
  stage.advance(349);
  EXPECT_EQ(Windows(), before + 1);
  stage.advance(1);
  EXPECT_TRUE(Flags(false, false));
  EXPECT_EQ(Windows(), before);
  EXPECT_NE(F().Create_User_Alert({.Text = "now"}), nullptr);
}

TEST_F(Alert_Test, OpensWithItsActiveFlagAtOnceAndZoomsIn) {
  auto alert = F().Create_User_Alert({.Text = "Saved."});
  ASSERT_TRUE(alert);
  EXPECT_TRUE(Flags(true, true));
  EXPECT_FLOAT_EQ(alert->Window->x_scale, 0.01f);
  stage.advance(175);
  EXPECT_GT(alert->Window->x_scale, 0.5f);
  stage.advance(175);
  EXPECT_FLOAT_EQ(alert->Window->x_scale, 1);
  EXPECT_FLOAT_EQ(alert->Window->y_scale, 1);
  EXPECT_TRUE(Flags(true, false));
  // The window is in the top layer, above the header group; its background in the header group.
  EXPECT_EQ(alert->Window->parent(), app->Top_Layer.get());
  EXPECT_EQ(alert->Background->Object->parent(), app->Header_Group.get());
  EXPECT_FLOAT_EQ(alert->Background->Object->content_bounds().y, 0);
  EXPECT_EQ(alert->Title->text(), " ");
  ASSERT_EQ(alert->Buttons.size(), 1u);
  EXPECT_EQ(alert->Buttons[0]->Caption->text(), "OK");
  EXPECT_EQ(alert->Message->text(), "Saved.\n");
}

TEST_F(Alert_Test, OkClosesItAndOnCompleteRunsOnceAfterTheFlagsAreDown) {
  int completed = 0;
  std::shared_ptr<User_Alert> second;
  auto alert = F().Create_User_Alert({.Text = "Saved.", .On_Complete = [&] {
                                        ++completed;
                                        EXPECT_FALSE(F().User_Alert_Active);
                                        EXPECT_FALSE(F().User_Alert_Transition);
                                        second = F().Create_User_Alert({.Text = "Next"});
                                      }});
  stage.advance(350);
  Tap(*alert->Buttons[0]->Background);
  EXPECT_TRUE(Flags(true, true));
  EXPECT_EQ(completed, 0);
  Tap(*alert->Buttons[0]->Background);  // a second press while it closes
  stage.advance(350);
  EXPECT_EQ(completed, 1);
  EXPECT_FALSE(alert->Window);
  // A second alert may be opened from the first one's completion.
  ASSERT_TRUE(second);
  EXPECT_TRUE(second->Window);
}

TEST_F(Alert_Test, TwoButtonAlertClosedWithoutItsButtonsRunsNeitherButRunsOnComplete) {
  struct Way {
    const char* what;
    std::function<void(Alert_Test&, User_Alert&)> close;
  };
  const Way ways[] = {
      {"X", [](Alert_Test& t, User_Alert& a) { t.Tap(*a.Close_Button); }},
      {"dimmed background", [](Alert_Test& t, User_Alert&) { t.Tap(10, 470); }},
      {"back key hook", [](Alert_Test& t, User_Alert&) { t.app->Windows.Request_Close(velmora::window_name::Alert); }},
      {"Destroy", [](Alert_Test&, User_Alert& a) { a.Destroy(); }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.what);
    log.clear();
    auto alert = Two_Button_Alert();
    ASSERT_TRUE(alert);
    way.close(*this, *alert);
    EXPECT_TRUE(Flags(true, true));
    stage.advance(350);
    EXPECT_TRUE(Flags(false, false));
    EXPECT_EQ(log, std::vector<std::string>{"complete"});
    EXPECT_FALSE(alert->Window);
    // The hooks are back at their defaults.
    EXPECT_EQ(app->Windows.Find(velmora::window_name::Alert), nullptr);
    EXPECT_FALSE(alert->Close);
    EXPECT_TRUE(Flags(false, false));
    stage.advance(600);  // the background's fade out
  }
}

TEST_F(Alert_Test, ButtonsRunTheirFunctionsAndCloseOnlyWhenTheyDestroyTheAlert) {
  auto alert = Two_Button_Alert();
  Tap(*alert->Buttons[0]->Background);
  Tap(*alert->Buttons[1]->Background);
  EXPECT_EQ(log, (std::vector<std::string>{"yes", "no"}));
  EXPECT_TRUE(Flags(true, false));
  EXPECT_EQ(alert->Buttons[0]->Caption->text(), "Yes");
  EXPECT_EQ(alert->Buttons[1]->Caption->text(), "No");
  alert->Destroy();
  stage.advance(350);
  log.clear();

  // A button that closes the alert, as the exit question's No does.
  auto question = F().Create_User_Alert({.Text = "Leave?",
                                         .On_Complete = [this] { log.push_back("complete"); },
                                         .Buttons = {{"Yes", [this] { log.push_back("yes"); }},
                                                     {"No", [this] {
                                                        log.push_back("no");
                                                        app->Windows.Request_Close(velmora::window_name::Alert);
                                                      }}}});
  stage.advance(350);
  Tap(*question->Buttons[1]->Background);
  EXPECT_TRUE(Flags(true, true));
  stage.advance(350);
  EXPECT_EQ(log, (std::vector<std::string>{"no", "complete"}));
  EXPECT_TRUE(Flags(false, false));
}

// Positions on the content area of the settled alert.
struct Alert_Geometry {
  stage::Rect_F panel, band;
  stage::Point title, x, button_left, button_right;
  float message_top = 0, message_height = 0;
};

Alert_Geometry Measure(const User_Alert& a) {
  auto centre = [](const stage::Object& o) {
    const auto b = o.content_bounds();
    return stage::Point{b.x + b.w / 2, b.y + b.h / 2};
  };
  return {a.Panel->content_bounds(),
          a.Band->content_bounds(),
          {a.Title->world_transform().tx, a.Title->world_transform().ty},
          {a.Close_Button->world_transform().tx, a.Close_Button->world_transform().ty},
          centre(*a.Buttons[0]->Background),
          centre(*a.Buttons[1]->Background),
          a.Message->content_bounds().y,
          a.Message->content_bounds().h};
}

void Expect_Laid_Out(const Alert_Geometry& g, float cx, float cy) {
  EXPECT_FLOAT_EQ(g.panel.w, 240);
  EXPECT_FLOAT_EQ(g.panel.h, g.message_height + 53);
  EXPECT_FLOAT_EQ(g.panel.x + g.panel.w / 2, cx);
  EXPECT_FLOAT_EQ(g.panel.y + g.panel.h / 2, cy);
  // The band on the panel's top edge, as wide as the panel.
  EXPECT_FLOAT_EQ(g.band.w, 240);
  EXPECT_FLOAT_EQ(g.band.h, 26);
  EXPECT_FLOAT_EQ(g.band.y + g.band.h / 2, g.panel.y);
  EXPECT_FLOAT_EQ(g.band.x, g.panel.x);
  EXPECT_FLOAT_EQ(g.title.x, cx);
  EXPECT_FLOAT_EQ(g.title.y, g.panel.y);
  EXPECT_FLOAT_EQ(g.x.x, g.panel.right() - 15);
  EXPECT_FLOAT_EQ(g.message_top, g.band.bottom() + 5);
  // Buttons 20 above the bottom edge, 55 either side of the centre.
  EXPECT_FLOAT_EQ(g.button_left.y, g.panel.bottom() - 20);
  EXPECT_FLOAT_EQ(g.button_right.y, g.panel.bottom() - 20);
  EXPECT_FLOAT_EQ(g.button_left.x, cx - 55);
  EXPECT_FLOAT_EQ(g.button_right.x, cx + 55);
}

TEST_F(Alert_Test, AMessageOfSeveralLinesGrowsThePanelByExactlyItsExtraHeight) {
  auto short_alert = Two_Button_Alert("One line.");
  const Alert_Geometry one = Measure(*short_alert);
  Expect_Laid_Out(one, 160, 240);
  short_alert->Destroy();
  stage.advance(350);

  auto long_alert = Two_Button_Alert(
      "A message long enough to wrap over several lines of the alert, so that the panel must grow to hold it.\nAnd "
      "one more line after a break.");
  const Alert_Geometry many = Measure(*long_alert);
  Expect_Laid_Out(many, 160, 240);
  const float extra = many.message_height - one.message_height;
  EXPECT_GT(extra, 2 * stage.fonts().line_height(app->Properties->Application_Font_Name, 12) - 0.01f);
  EXPECT_FLOAT_EQ(many.panel.h - one.panel.h, extra);
}

TEST_F(Alert_Test, RotatingWhileOpenKeepsItCentred) {
  auto alert = Two_Button_Alert();
  stage.rotate(stage::Orientation::landscape_left);
  Expect_Laid_Out(Measure(*alert), 240, 160);
  const auto dim = alert->Background->Object->content_bounds();
  EXPECT_FLOAT_EQ(dim.w, 480);
  EXPECT_FLOAT_EQ(dim.h, 320);
  stage.rotate(stage::Orientation::portrait);
  Expect_Laid_Out(Measure(*alert), 160, 240);
}

TEST_F(Alert_Test, ClosingDuringTheZoomInEndsClosedWithOneCompletion) {
  int completed = 0;
  auto alert = F().Create_User_Alert({.Text = "Saved.", .On_Complete = [&] { ++completed; }});
  stage.advance(100);
  alert->Destroy();
  stage.advance(300);
  EXPECT_TRUE(Flags(true, true));  // the opening's end must not clear the closing's flag
  stage.advance(50);
  EXPECT_TRUE(Flags(false, false));
  EXPECT_EQ(completed, 1);
  stage.advance(1000);
  EXPECT_EQ(completed, 1);
}

}  // namespace
}  // namespace toolkit_test
