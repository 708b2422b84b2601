/*
 * Drives a scroll view on a stage whose time comes from a manual clock, so drags, glides and
 * springs run the same way each time. Tests send touches and advance the stage; the view moves its
 * content and reports to a listener, which collects the events in one list for the whole test.
 * Position 0 shows the top and negative values move the content up. The time let pass between
 * touches matters as much as their distance, because it decides whether a release glides.
 */
#include "stage/widgets/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace stage;

namespace {

// A 320 x 400 view at y = 40 over a page of 1000 units: rest positions from -600 to 0.
class ScrollViewTest : public ::testing::Test {
 protected:
  // Declared before the stage, which is built from it; members are constructed in this order.
  Manual_Clock clock;
  Stage stage{clock};
  std::vector<Scroll_Event> events;
  Ref<Scroll_View> view;
  Ref<Rect> page;

  void SetUp() override { make_view({}); }

  void make_view(Scroll_View_Options o) {
    // A second call replaces the view made by SetUp, so two views do not compete for the same
    // touches. The events collected so far are kept.
    if (view) view->remove_self();
    o.top = 40;
    o.width = 320;
    o.height = 400;
    o.listener = [this](const Scroll_Event& e) { events.push_back(e); };
    view = stage.add<Scroll_View>(stage.root(), std::move(o));
    page = stage.new_rect(view->content(), 0, 0, 320, 1000);
    // With its anchor at the corner, the page covers y 0 to 1000 of the content, so its top on the
    // screen is 40 plus the content position.
    page->set_anchor(0, 0);
    page->has_fill = false;
  }

  std::vector<std::string> phases() const {
    std::vector<std::string> out;
    for (auto& e : events) out.push_back(scroll_phase_name(e.phase));
    return out;
  }

  // A finger from (x, y0) to (x, y1) in `steps` moves of one frame each; rests `rest_ms`
  // before lifting.
  void drag(float x, float y0, float y1, int steps = 4, double rest_ms = 200) {
    stage.touch(Touch_Phase::began, x, y0);
    for (int i = 1; i <= steps; ++i) {
      // Time passes before each move, so the moves carry distinct times from which a speed can be
      // worked out.
      stage.advance(Stage::frame_ms);
      stage.touch(Touch_Phase::moved, x, y0 + (y1 - y0) * i / steps);
    }
    // The default rest of 200 ms lets the speed die away before the finger lifts; a rest of 0
    // turns the drag into a flick.
    stage.advance(rest_ms);
    stage.touch(Touch_Phase::ended, x, y1);
  }

  // The page's top on the screen.
  float page_top() const { return page->content_bounds().y; }
};

}  // namespace

TEST_F(ScrollViewTest, DragMovesTheContentByTheFingersDistance) {
  drag(160, 400, 250);
  EXPECT_EQ(view->content_position(), -150);
  EXPECT_FLOAT_EQ(page_top(), 40 - 150);
  EXPECT_EQ(phases(), (std::vector<std::string>{"began", "moved", "moved", "moved", "moved", "ended", "stopped"}));
  // The first and last events are left out: "stopped" reports the motion, not a finger, and need
  // not carry a touch.
  for (size_t i = 1; i + 1 < events.size(); ++i) ASSERT_TRUE(events[i].touch.has_value());
  // Index 4 is the last "moved": "began" is 0 and the four moves are 1 to 4.
  EXPECT_EQ(events[4].content_position, -150);
  EXPECT_EQ(events[4].content_height, 1000);
  EXPECT_EQ(events[4].view_height, 400);

  // The finger rested before lifting, so nothing glides.
  stage.advance(2000);
  EXPECT_EQ(view->content_position(), -150);
  EXPECT_FALSE(view->is_moving());
}

TEST_F(ScrollViewTest, FlickGlidesOnThenStops) {
  drag(160, 400, 250, 3, /*rest_ms=*/0);  // 150 units in 50 ms
  ASSERT_TRUE(view->is_moving());
  const float released = view->content_position();
  EXPECT_EQ(released, -150);
  stage.advance(100);
  const float later = view->content_position();
  EXPECT_LT(later, released);
  EXPECT_EQ(events.back().phase, Scroll_Phase::momentum);
  EXPECT_LT(events.back().velocity, 0);

  stage.advance(6000);
  EXPECT_FALSE(view->is_moving());
  EXPECT_EQ(events.back().phase, Scroll_Phase::stopped);
  EXPECT_LT(view->content_position(), later);
  EXPECT_GE(view->content_position(), -600);
  const float rest = view->content_position();
  const size_t count = events.size();
  // Further frames on a resting view must neither shift it nor report anything.
  stage.advance(1000);
  EXPECT_EQ(view->content_position(), rest);
  EXPECT_EQ(events.size(), count);  // at rest, the view is silent
}

TEST_F(ScrollViewTest, PulledPastTheTopResistsAndSpringsBackToZero) {
  drag(160, 100, 300);  // 200 units down at the top
  // The last event is "ended". No "stopped" follows it yet, unlike after a drag within the range,
  // because the spring back has only begun.
  const float shown = events[events.size() - 2].content_position;  // the last "moved"
  EXPECT_GT(shown, 0);
  EXPECT_LT(shown, 200);
  EXPECT_EQ(events.back().phase, Scroll_Phase::ended);
  EXPECT_EQ(events.back().limit, Scroll_Limit::top);
  stage.advance(1000);
  EXPECT_EQ(view->content_position(), 0);
  EXPECT_FLOAT_EQ(page_top(), 40);
  EXPECT_EQ(events.back().phase, Scroll_Phase::stopped);
  EXPECT_EQ(events.back().content_position, 0);
}

TEST_F(ScrollViewTest, FlickIntoTheBottomReportsTheLimitOnceAndSettlesOnIt) {
  view->set_content_position(-500);
  // Leaves only the events of the drag and what follows it to be counted.
  events.clear();
  // From -500 the finger asks for -700, so the content passes the end at -600 while still held.
  // The limit must be reported once, not again as the content settles.
  drag(160, 400, 200, 3, 0);
  stage.advance(5000);
  EXPECT_EQ(view->content_position(), -600);
  int reached = 0;
  float deepest = 0;
  for (auto& e : events) {
    if (e.limit_reached) {
      ++reached;
      EXPECT_EQ(e.limit, Scroll_Limit::bottom);
    }
    deepest = std::min(deepest, e.content_position);
  }
  EXPECT_EQ(reached, 1);
  EXPECT_LT(deepest, -600);  // it overshot before settling
  EXPECT_EQ(events.back().phase, Scroll_Phase::stopped);
}

TEST_F(ScrollViewTest, DragHandedOverByAControlScrollsWithoutAJumpAndCancelsTheControl) {
  std::vector<std::string> log;
  auto button = stage.new_rect(view->content(), 160, 200, 200, 40);
  button->on_touch = [&](const Touch_Event& e) {
    log.push_back(touch_phase_name(e.phase));
    if (e.phase == Touch_Phase::began) stage.set_focus(button);
    // At y 230 the finger has moved 10 units and the button keeps it; at 220 it has moved 20, more
    // than 15, and the view takes over.
    if (e.phase == Touch_Phase::moved && std::abs(e.y - e.y_start) > 15) stage.hand_over(e, view);
    return true;
  };
  // The button is at y 200 in the page, 240 on the screen.
  stage.touch(Touch_Phase::began, 160, 240);
  stage.advance(Stage::frame_ms);
  stage.touch(Touch_Phase::moved, 160, 230);
  EXPECT_EQ(view->content_position(), 0);
  EXPECT_TRUE(events.empty());
  stage.advance(Stage::frame_ms);
  stage.touch(Touch_Phase::moved, 160, 220);  // 20 units: the button lets go
  // The cancel arrives during hand_over, while the button's handler is still inside its own
  // "moved" call, so a handler has to cope with being entered again.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "moved", "cancelled"}));
  EXPECT_EQ(stage.focus(), view.get());
  EXPECT_EQ(view->content_position(), 0);  // no jump at the hand-over
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].phase, Scroll_Phase::began);
  // The touch still reports where the finger first went down, though scrolling is measured from
  // the hand-over point.
  EXPECT_EQ(events[0].touch->y_start, 240);

  stage.advance(Stage::frame_ms);
  stage.touch(Touch_Phase::moved, 160, 120);
  // Measured from 220, where the view took over: 120 - 220 = -100. Measured from 240 it would be
  // -120, with a jump of 20.
  EXPECT_EQ(view->content_position(), -100);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, 120);
  EXPECT_EQ(view->content_position(), -100);
  EXPECT_EQ(log.size(), 4u);  // the button heard nothing more
}

TEST_F(ScrollViewTest, TapIsNotTakenSoControlsInsideAndObjectsBehindStillGetIt) {
  std::vector<std::string> log;
  // Behind the view: an object that wants taps.
  auto behind = stage.new_rect(stage.root(), 160, 240, 320, 480);
  behind->on_touch = [&](const Touch_Event& e) {
    log.push_back(std::string("behind:") + touch_phase_name(e.phase));
    return true;
  };
  // Added after the view, it would otherwise lie on top and get the touches first.
  behind->to_back();
  // Inside the content: a button.
  auto button = stage.new_rect(view->content(), 160, 100, 100, 40);
  button->on_touch = [&](const Touch_Event& e) {
    log.push_back(std::string("button:") + touch_phase_name(e.phase));
    return true;
  };

  stage.touch(Touch_Phase::began, 160, 300);  // empty content
  stage.advance(50);
  // 3 units across and 4 down are too little to start a drag, so the touch goes on to the object
  // behind.
  stage.touch(Touch_Phase::moved, 163, 304);  // a little jitter
  stage.touch(Touch_Phase::ended, 163, 304);
  stage.touch(Touch_Phase::began, 160, 140);  // the button, at 100 + 40 on the screen
  stage.touch(Touch_Phase::ended, 160, 140);
  EXPECT_EQ(log, (std::vector<std::string>{"behind:began", "behind:moved", "behind:ended", "button:began",
                                           "button:ended"}));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(view->content_position(), 0);
}

TEST_F(ScrollViewTest, DragFromEmptyContentTakesTheTouchFromObjectsBehind) {
  std::vector<std::string> log;
  auto behind = stage.new_rect(stage.root(), 160, 240, 320, 480);
  behind->on_touch = [&](const Touch_Event& e) {
    log.push_back(touch_phase_name(e.phase));
    return true;
  };
  behind->to_back();
  drag(160, 300, 200);
  EXPECT_EQ(view->content_position(), -100);
  // The first move is already 25 units, enough for the view to claim it. No "cancelled" is logged
  // here, as this object never took the focus.
  EXPECT_EQ(log, (std::vector<std::string>{"began"}));  // then the view took the touch
}

TEST_F(ScrollViewTest, FingerDownOnGlidingContentCatchesIt) {
  drag(160, 400, 250, 3, 0);
  stage.advance(100);
  ASSERT_TRUE(view->is_moving());
  const float at = view->content_position();
  // Taken at once, unlike a press on resting content, so the finger that stops a glide does not
  // also tap what lies beneath.
  EXPECT_TRUE(stage.touch(Touch_Phase::began, 160, 300));
  EXPECT_FALSE(view->is_moving());
  stage.advance(500);
  EXPECT_EQ(view->content_position(), at);
  stage.touch(Touch_Phase::ended, 160, 300);
  // Lifting the finger must not bring the old glide back.
  stage.advance(500);
  EXPECT_EQ(view->content_position(), at);
}

TEST_F(ScrollViewTest, ContentPositionIsClampedAndAnimatesExactlyOnTheClock) {
  view->set_content_position(-250);
  EXPECT_EQ(view->content_position(), -250);
  EXPECT_FLOAT_EQ(page_top(), 40 - 250);
  view->set_content_position(-5000);
  EXPECT_EQ(view->content_position(), -600);
  view->set_content_position(80);
  EXPECT_EQ(view->content_position(), 0);

  events.clear();
  view->scroll_to_y(-300, 250);
  stage.advance(125);
  EXPECT_LT(view->content_position(), 0);
  EXPECT_GT(view->content_position(), -300);
  // Brings the total to 325 ms, past the 250 asked for; the position must equal the target, not
  // land near it.
  stage.advance(200);
  EXPECT_EQ(view->content_position(), -300);
  EXPECT_EQ(events.back().phase, Scroll_Phase::stopped);
  EXPECT_EQ(events.front().phase, Scroll_Phase::momentum);
}

TEST_F(ScrollViewTest, PaddingAndScrollHeightSetTheRange) {
  Scroll_View_Options o;
  o.top_padding = 10;
  o.bottom_padding = 15;
  make_view(std::move(o));
  EXPECT_EQ(view->content_height(), 10 + 1000 + 15);
  EXPECT_FLOAT_EQ(page_top(), 40 + 10);
  view->scroll_to_bottom();
  // The range ends at view height less content height, here -625. The page's bottom is then at 40
  // - 625 + 10 + 1000 = 425, which is 15 above the view's lower edge at 440.
  EXPECT_EQ(view->content_position(), 400 - 1025);
  EXPECT_FLOAT_EQ(page->content_bounds().bottom(), 40 + 400 - 15);  // the bottom padding shows

  // The set height replaces the measured one, padding included: 400 - 500 gives a lowest position
  // of -100.
  view->set_scroll_height(500);
  EXPECT_EQ(view->content_height(), 500);
  view->scroll_to_bottom();
  EXPECT_EQ(view->content_position(), -100);

  // Content shorter than the view does not scroll: it springs back to the top.
  view->set_scroll_height(300);
  view->set_content_position(0);
  drag(160, 300, 200);
  stage.advance(1000);
  EXPECT_EQ(view->content_position(), 0);
}

TEST_F(ScrollViewTest, ResizeMovesClipAndPutsTheContentBackInRange) {
  view->scroll_to_bottom();
  view->set_size(480, 800);
  // The old position of -600 is out of range once the view is 800 high, since 800 - 1000 = -200.
  // At 1200 the view is taller than the page and just 0 remains.
  EXPECT_EQ(view->content_position(), -200);
  ASSERT_TRUE(view->clip.has_value());
  EXPECT_EQ(view->clip->w, 480);
  EXPECT_EQ(view->clip->h, 800);
  view->set_size(480, 1200);
  EXPECT_EQ(view->content_position(), 0);
}

TEST_F(ScrollViewTest, ContentOutsideTheClipIsNotTouched) {
  int hits = 0;
  // The view ends at y 440 on the screen. Scrolled by -200, the same object lies at 340 and can be
  // touched.
  auto below = stage.new_rect(view->content(), 160, 500, 100, 40);  // on screen at 540: outside
  below->on_touch = [&](const Touch_Event& e) {
    if (e.phase == Touch_Phase::began) ++hits;
    return true;
  };
  stage.touch(Touch_Phase::began, 160, 540);
  stage.touch(Touch_Phase::ended, 160, 540);
  EXPECT_EQ(hits, 0);
  view->set_content_position(-200);
  stage.touch(Touch_Phase::began, 160, 340);
  stage.touch(Touch_Phase::ended, 160, 340);
  EXPECT_EQ(hits, 1);
}

TEST_F(ScrollViewTest, RemovingTheViewWhileItGlidesIsSafe) {
  std::vector<Scroll_Event> seen;
  view->listener = [&](const Scroll_Event& e) {
    seen.push_back(e);
    // The view is removed from within its own callback, in the middle of a glide. Five events come
    // from the touch, so the ninth is the fourth "momentum".
    if (e.phase == Scroll_Phase::momentum && seen.size() > 8) e.target->remove_self();
  };
  drag(160, 400, 250, 3, 0);
  stage.advance(3000);
  EXPECT_FALSE(view.alive());
  const size_t count = seen.size();
  stage.advance(1000);
  EXPECT_EQ(seen.size(), count);
  // With the view and its content gone, nothing is left to take a touch.
  EXPECT_FALSE(stage.touch(Touch_Phase::began, 160, 300));
}

TEST_F(ScrollViewTest, IndicatorShowsOnlyWhileMovingAndCanBeHidden) {
  stage.touch(Touch_Phase::began, 160, 300);
  stage.touch(Touch_Phase::moved, 160, 200);
  EXPECT_TRUE(view->indicator()->visible);
  // Resting first means no glide follows, so the indicator goes as soon as the finger lifts.
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, 200);
  EXPECT_FALSE(view->indicator()->visible);

  Scroll_View_Options o;
  o.hide_indicator = true;
  make_view(std::move(o));
  stage.touch(Touch_Phase::began, 160, 300);
  stage.touch(Touch_Phase::moved, 160, 200);
  EXPECT_FALSE(view->indicator()->visible);
  stage.touch(Touch_Phase::ended, 160, 200);
}

TEST_F(ScrollViewTest, HorizontalScrollingIsOffUnlessAsked) {
  // At 900 the page is wider than the 320-unit view, so it is the option, not a lack of room, that
  // prevents sideways scrolling.
  page->w = 900;
  stage.touch(Touch_Phase::began, 300, 300);
  stage.touch(Touch_Phase::moved, 100, 300);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 100, 300);
  EXPECT_EQ(view->content_x(), 0);
  EXPECT_TRUE(events.empty());

  Scroll_View_Options o;
  o.horizontal_scroll = true;
  make_view(std::move(o));
  // Set again because make_view builds a new page of width 320.
  page->w = 900;
  stage.touch(Touch_Phase::began, 300, 300);
  stage.touch(Touch_Phase::moved, 100, 300);
  EXPECT_EQ(view->content_x(), -200);
  EXPECT_EQ(view->content_position(), 0);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 100, 300);
}

TEST_F(ScrollViewTest, DragWhoseTouchWasTakenAwayLetsGoAtTheNextTouch) {
  // Tiny and in the corner, it is not under the fingers used here and gets the touch through
  // set_focus alone.
  auto other = stage.new_rect(stage.root(), 0, 0, 1, 1);
  other->on_touch = [](const Touch_Event&) { return true; };
  stage.touch(Touch_Phase::began, 160, 300, /*id=*/0);
  stage.touch(Touch_Phase::moved, 160, 400, 0);  // pulled past the top
  ASSERT_TRUE(view->is_dragging());
  stage.set_focus(other, 0);  // someone else takes the finger; the view never hears the end
  stage.touch(Touch_Phase::ended, 160, 400, 0);
  // The view learns only from this new finger that its old drag is over. Without that it would
  // stay in the dragging state with its content stretched.
  stage.touch(Touch_Phase::began, 160, 300, /*id=*/1);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, 300, 1);
  EXPECT_FALSE(view->is_dragging());
  stage.advance(1000);
  EXPECT_EQ(view->content_position(), 0);  // the stretched content went back
}
