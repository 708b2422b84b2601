// The scroll bar: its size, hiding, the grip's limits and following a released list.
#include "stage/widgets/scroll_view.h"
#include "stage/widgets/table_view.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

// A scrolling area whose numbers the test sets.
struct Fake_Area {
  // The defaults make the grip easy to work out: 300 visible of 1200 is a quarter, so it is 75
  // high on a 300 track. The 30 rows at 40 each give the same 1200. The offset is 0 at the top and
  // goes negative as the list scrolls down.
  float offset = 0, visible = 300, content = 1200;
  bool exists = true;
  int rows = 30;
  // The callbacks capture this object, so it must outlive the bar. A field changed later in a test
  // reaches the bar the next time it asks, with no need to rebuild it.
  velmora::Scroll_Area Area() {
    velmora::Scroll_Area a;
    a.Exists = [this] { return exists; };
    a.Offset = [this] { return offset; };
    a.Visible_Height = [this] { return visible; };
    a.Content_Height = [this] { return content; };
    a.Row_Count = [this] { return rows; };
    return a;
  }
};

class Scroll_Bar_Test : public Toolkit {
 protected:
  // Height and Y are filled in where the caller left them unset. The area, X and the display group
  // are overwritten whatever was passed.
  std::shared_ptr<velmora::Scroll_Bar> Make(velmora::Scroll_Bar_Parameters p = {}) {
    p.Scroll_View_Reference = area.Area();
    if (!p.Height) p.Height = 300;
    if (!p.Y) p.Y = 100;
    p.X = 315;
    p.Display_Group = app->Top_Layer;
    return F().Create_Scroll_Bar(p);
  }
  Fake_Area area;
};

TEST_F(Scroll_Bar_Test, GripIsTheVisibleShareOfTheTrackAndTheBarHidesWhenTheContentFits) {
  auto bar = Make();
  EXPECT_FLOAT_EQ(bar->Track->content_bounds().x, 315);
  EXPECT_FLOAT_EQ(bar->Track->content_bounds().y, 100);
  EXPECT_FLOAT_EQ(bar->Track->w, 5);
  EXPECT_FLOAT_EQ(bar->Track->h, 300);
  EXPECT_FLOAT_EQ(bar->Grip->h, 300.f / 1200 * 300);
  EXPECT_FLOAT_EQ(bar->Grip->w, 5);
  EXPECT_FLOAT_EQ(bar->Grip->y, 100);
  EXPECT_TRUE(bar->Get_Visibility());

  struct Case {
    const char* what;
    float content;
    bool table;
    int rows;
    std::optional<float> scroll_height;
    bool shown;
  };
  // The bar hides once the grip would be taller than the track less 25, here 275. Content of 300 *
  // 300 / 276 gives a grip of 276, so it hides; 400 gives 225, so it shows. An explicit scroll
  // height of 2000 wins over content of 200.
  const Case cases[] = {
      {"content shorter than the view", 200, false, 0, {}, false},
      {"grip just over track minus 25", 300 * 300 / 276.f, false, 0, {}, false},
      {"grip well below track minus 25", 400, false, 0, {}, true},
      {"table rows all fit", 0, true, 7, {}, false},  // 7 x 40 = 280
      {"table of many rows", 0, true, 30, {}, true},
      {"explicit scroll height", 200, false, 0, 2000.f, true},
      {"empty area", 0, false, 0, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    area.content = c.content;
    area.rows = c.rows;
    auto b = Make({.Tableview_Scroll = c.table, .Scroll_Height = c.scroll_height});
    EXPECT_EQ(b->Get_Visibility(), c.shown);
    EXPECT_LE(b->Grip->h, 300);
  }
  // The last case left the content at 0, so the 1200 can come from nowhere but the rows, 30 x 40.
  area.rows = 30;
  auto table = Make({.Tableview_Scroll = true});
  EXPECT_FLOAT_EQ(table->Content_Height(), 1200);
  EXPECT_FLOAT_EQ(table->Grip->h, 75);
}

TEST_F(Scroll_Bar_Test, GripFollowsTheOffsetAndStaysWithinItsLimits) {
  auto bar = Make();  // grip 75 high on a 300 track at y 100
  struct Case {
    float offset, grip_top;
  };
  // The grip's top is 100 + 300 * -offset / 1200, held between 100 and 325. An offset of -1100
  // would give 375 and stops at 325; 80 would give 80 and stops at 100.
  const Case cases[] = {
      {0, 100},                    // at the top
      {-400, 100 + 300 * 400.f / 1200},
      {-900, 100 + 300 - 75},      // at the end
      {-1100, 100 + 300 - 75},     // pushed past the end
      {80, 100},                   // pulled down past the top
      {-0.5f, 100 + 300 * 0.5f / 1200},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    area.offset = c.offset;
    bar->Move_Scroll_Bar("moved");
    EXPECT_FLOAT_EQ(bar->Grip->y, c.grip_top);
  }
  // No scroll event is sent here: Reload has to read the offset itself.
  area.offset = -400;
  bar->Reload();
  EXPECT_FLOAT_EQ(bar->Grip->y, 200);
}

TEST_F(Scroll_Bar_Test, AfterReleaseTheGripFollowsForFourHundredMillisecondsUnlessTouchedAgain) {
  auto bar = Make();
  bar->Move_Scroll_Bar("ended");
  EXPECT_TRUE(bar->Following());
  area.offset = -400;
  stage.advance(200);
  EXPECT_FLOAT_EQ(bar->Grip->y, 200);
  area.offset = -600;
  stage.advance(200);
  EXPECT_FLOAT_EQ(bar->Grip->y, 250);
  EXPECT_FALSE(bar->Following());
  // An offset of -800 would put the grip at 300, so staying at 250 shows that nothing reads the
  // offset any more.
  area.offset = -800;
  stage.advance(100);
  EXPECT_FLOAT_EQ(bar->Grip->y, 250);  // the follow-up is over

  bar->Move_Scroll_Bar("ended");
  bar->Move_Scroll_Bar("began");  // the finger is down again
  EXPECT_FALSE(bar->Following());

  bar->Move_Scroll_Bar("ended");
  area.exists = false;  // the list went away
  stage.advance(5);
  EXPECT_FALSE(bar->Following());
  bar->Destroy();
  EXPECT_FALSE(bar->Object);
  // A late event after Destroy has nothing left to move; the call just has to return.
  bar->Move_Scroll_Bar("moved");
}

TEST_F(Scroll_Bar_Test, FollowsARealListAfterAFlingUntilItComesToRest) {
  std::shared_ptr<velmora::Scroll_Bar> bar;
  // The window behind the list, so that the scene beneath hears nothing.
  auto panel = stage.new_rect(*app->Top_Layer, 0, 0, 320, 480);
  panel->set_anchor(0, 0);
  panel->on_touch = [](const stage::Touch_Event&) { return true; };
  auto view = stage::Scroll_View::create(*app->Top_Layer, {.left = 0, .top = 100, .width = 300, .height = 300});
  // The view has to exist before the bar that refers to it, so events may come while the bar is
  // still null.
  view->listener = [&](const stage::Scroll_Event& e) {
    if (bar) bar->Move_Scroll_Bar(e);
  };
  auto filler = stage.new_rect(view->content(), 0, 0, 300, 3000);
  filler->set_anchor(0, 0);
  bar = F().Create_Scroll_Bar({.Scroll_View_Reference = stage::Ref<stage::Scroll_View>(view),
                               .X = 315,
                               .Y = 100,
                               .Height = 300,
                               .Display_Group = app->Top_Layer});
  EXPECT_FLOAT_EQ(bar->Grip->h, 30);
  // A quick flick upwards.
  stage.touch(stage::Touch_Phase::began, 150, 350);
  // The clock advances between the moves because the fling takes its speed from them: 30 every 10
  // ms.
  for (int i = 1; i <= 5; ++i) {
    stage.advance(10);
    stage.touch(stage::Touch_Phase::moved, 150, 350 - 30.f * i);
  }
  stage.touch(stage::Touch_Phase::ended, 150, 200);
  stage.advance(5000);
  ASSERT_FALSE(view->is_moving());
  const float rest = view->content_position();
  ASSERT_LT(rest, -500);  // it glided well past where the finger left it
  // A rest at -600 would put the grip at 100 + 60 = 160. The furthest it can go is 370, the
  // track's end less the grip's 30.
  const float expected = std::max(100 + 300 * std::fabs(rest) / 3000, 100.f);
  EXPECT_NEAR(bar->Grip->y, std::min(expected, 100 + 300 - 30.f), 0.01);
}

}  // namespace
}  // namespace toolkit_test
