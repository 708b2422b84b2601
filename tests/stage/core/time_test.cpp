/*
 * Checks what time drives on a Stage: easing curves, transitions, timers, deferred work, and the
 * answers a host needs to decide whether to draw or sleep. The clock is manual, so time moves only
 * through advance(), which runs whatever falls due on the way before it returns. That lets the
 * tests state exact values and exact run counts. The idle tests also clear the request for a frame
 * with mark_drawn() before they look for a new one.
 */
#include <gtest/gtest.h>

#include <optional>

#include "stage/core/easing.h"
#include "stage/core/stage.h"

using namespace stage;

// The out-back value follows from 1 + (s + 1)(t - 1)^3 + s(t - 1)^2: at one half that is 1 -
// 0.3376975 + 0.425395 = 1.0876975.
TEST(Easing, EndsAndBackCurvesOvershoot) {
  for (Easing e : {Easing::linear, Easing::in_back, Easing::out_back, Easing::in_quad, Easing::out_quad,
                   Easing::in_out_quad}) {
    EXPECT_DOUBLE_EQ(ease(e, 0), 0);
    EXPECT_DOUBLE_EQ(ease(e, 1), 1);
  }
  EXPECT_DOUBLE_EQ(ease(Easing::linear, 0.25), 0.25);
  // in-back dips below the start before rising; out-back passes the end before settling.
  EXPECT_LT(ease(Easing::in_back, 0.3), 0);
  EXPECT_GT(ease(Easing::out_back, 0.7), 1);
  // Penner's s = 1.70158: out-back at one half.
  EXPECT_NEAR(ease(Easing::out_back, 0.5), 1.0876975, 1e-6);
}

class TimeTest : public ::testing::Test {
 protected:
  Manual_Clock clock;
  Stage stage{clock};
};

TEST_F(TimeTest, OutBackTransitionEndsExactlyAtItsValuesAndCompletesOnce) {
  auto r = stage.new_rect(stage.root(), 10, 20, 5, 5);
  int completions = 0;
  // Only the fields named here are animated; y_scale is left out and must still be 1 at the end.
  stage.transition_to(r, {.x = 110.f, .y = -40.f, .x_scale = 2.f, .alpha = 0.25f, .time = 500,
                          .easing = Easing::out_back, .on_complete = [&] { ++completions; }});
  stage.advance(250);
  // Halfway in time the curve stands at about 1.0877, so x is near 10 + 100 * 1.0877 = 118.8,
  // already beyond its target of 110.
  EXPECT_GT(r->x, 60);  // well past the linear midpoint
  EXPECT_EQ(completions, 0);
  stage.advance(250);
  // Compared exactly, without a tolerance: the end must be the requested value itself and not a
  // rounded result of the curve.
  EXPECT_EQ(r->x, 110.f);
  EXPECT_EQ(r->y, -40.f);
  EXPECT_EQ(r->x_scale, 2.f);
  EXPECT_EQ(r->y_scale, 1.f);
  EXPECT_EQ(r->alpha, 0.25f);
  EXPECT_EQ(completions, 1);
  stage.advance(1000);
  EXPECT_EQ(completions, 1);
}

TEST_F(TimeTest, DelayReadsStartValuesWhenTheTransitionBegins) {
  auto r = stage.new_rect(stage.root(), 0, 0, 5, 5);
  stage.transition_to(r, {.x = 100.f, .time = 100, .delay = 200});
  stage.advance(100);
  r->x = 50;  // moved by someone else before the transition starts
  stage.advance(150);
  // At 250 ms the transition is halfway through, having begun at 200 with x at 50, so x is 75. Had
  // the start value been read when the call was made, x would be 50.
  EXPECT_NEAR(r->x, 75, 0.01);
  stage.advance(50);
  EXPECT_EQ(r->x, 100);
}

TEST_F(TimeTest, CancelledTimersAndTransitionsNeverCallBack) {
  auto r = stage.new_rect(stage.root(), 0, 0, 5, 5);
  bool called = false;
  auto t = stage.timer(100, [&] { called = true; });
  auto tr = stage.transition_to(r, {.x = 10.f, .time = 100, .on_complete = [&] { called = true; }});
  stage.advance(50);
  stage.cancel_timer(t);
  stage.cancel_transition(tr);
  stage.advance(500);
  EXPECT_FALSE(called);
  // Halfway through its 100 ms when cancelled, the rect neither jumps to the end nor goes back to
  // the start.
  EXPECT_LT(r->x, 10);  // frozen where it was cancelled
}

TEST_F(TimeTest, TimersFireInTimeOrderAtTheirOwnTime) {
  std::vector<std::string> log;
  stage.timer(30, [&] { log.push_back("30@" + std::to_string(int(stage.now()))); });
  stage.timer(10, [&] {
    log.push_back("10@" + std::to_string(int(stage.now())));
    // Started from a callback: counts from the callback's own time.
    stage.timer(5, [&] { log.push_back("15@" + std::to_string(int(stage.now()))); });
  });
  int repeats = 0;
  auto rep = stage.timer(
      100, [&] { ++repeats; }, 0);
  // One step covers all three timers, yet each callback must see its own due time in now() rather
  // than 40.
  stage.advance(40);
  EXPECT_EQ(log, (std::vector<std::string>{"10@10", "15@15", "30@30"}));
  stage.advance(360);
  // 400 ms have passed in all, so the repeating timer ran at 100, 200, 300 and 400.
  EXPECT_EQ(repeats, 4);
  stage.cancel_timer(rep);
  stage.advance(1000);
  EXPECT_EQ(repeats, 4);
  int three = 0;
  stage.timer(
      10, [&] { ++three; }, 3);
  stage.advance(100);
  EXPECT_EQ(three, 3);
}

TEST_F(TimeTest, RemovingAnObjectCancelsItsTransitionsEvenFromItsOwnCallback) {
  auto group = stage.new_group(stage.root());
  auto child = stage.new_rect(*group, 0, 0, 5, 5);
  bool child_done = false;
  stage.transition_to(child, {.x = 10.f, .time = 300, .on_complete = [&] { child_done = true; }});
  auto self = stage.new_rect(stage.root(), 0, 0, 5, 5);
  int self_done = 0;
  stage.transition_to(self, {.alpha = 0.f, .time = 100, .on_complete = [&] {
                               ++self_done;
                               // The transition is still being finished when its object is
                               // removed, so the stage must not touch the object after the
                               // callback returns.
                               self->remove_self();  // the object goes away inside its own callback
                             }});
  stage.advance(100);
  EXPECT_EQ(self_done, 1);
  EXPECT_FALSE(self.alive());
  // The child is a third of the way through its 300 ms. Its transition must go with the group, or
  // its callback would run during the next advance.
  group->remove_self();
  EXPECT_FALSE(child.alive());
  stage.advance(500);
  EXPECT_FALSE(child_done);
}

TEST_F(TimeTest, DeferredWorkRunsAfterTheCallbackThatAskedForIt) {
  std::vector<std::string> log;
  stage.timer(10, [&] {
    stage.defer([&] { log.push_back("deferred"); });
    log.push_back("callback");
  });
  stage.advance(20);
  // The deferred work was asked for first but is logged second: it waits until the running
  // callback has returned.
  EXPECT_EQ(log, (std::vector<std::string>{"callback", "deferred"}));
}

// A timer bound to an owner never runs once the owner, or a group that holds it, has
// left the tree; one whose owner is still there runs as any other.
TEST_F(TimeTest, OwnedTimersEndWithTheirOwner) {
  struct Case {
    const char* what;
    int iterations;
    bool remove_group;  // the owner's group leaves rather than the owner
  };
  for (const Case c : {Case{"one-shot", 1, false}, Case{"repeating", 0, false}, Case{"held by a group", 3, true}}) {
    SCOPED_TRACE(c.what);
    auto group = stage.new_group(stage.root());
    auto owner = stage.new_rect(*group, 0, 0, 1, 1);
    int runs = 0;
    // At 150 ms each row has run once. The repeating timer and the one with three runs would be
    // due again at 200, after the owner has left.
    stage.timer(Ref<Object>(owner), 100, [&runs] { ++runs; }, c.iterations);
    stage.advance(150);
    EXPECT_EQ(runs, 1);  // still owned: it runs
    if (c.remove_group) group->remove_self();
    else owner->remove_self();
    // Counting the pending timers shows that they are dropped at the removal itself, not merely
    // skipped when they fall due.
    EXPECT_EQ(stage.pending_timers(), 0u);
    stage.advance(1000);
    EXPECT_EQ(runs, 1);
    // The Ref is false when the row has already removed the group; otherwise the group is cleared
    // away before the next row.
    if (group) group->remove_self();
  }
  // An owner already gone starts nothing.
  Ref<Object> gone;
  {
    auto r = stage.new_rect(stage.root(), 0, 0, 1, 1);
    gone = r;
    r->remove_self();
  }
  // An id of 0 stands for no timer started.
  EXPECT_EQ(stage.timer(gone, 10, [] { FAIL() << "ran without its owner"; }), 0u);
  stage.advance(100);
  // Unowned timers are untouched by removals.
  int free_runs = 0;
  stage.timer(50, [&free_runs] { ++free_runs; });
  stage.new_rect(stage.root(), 0, 0, 1, 1)->remove_self();
  stage.advance(100);
  EXPECT_EQ(free_runs, 1);
}

// Each entry of zooms() gives, per axis, the larger size of the start and end scale, for
// transitions that have begun and not yet ended. A caller can thus know the greatest planned size
// before it is reached.
TEST_F(TimeTest, ZoomsNameTheLargestScaleOfEveryMovingScale) {
  auto growing = stage.new_rect(stage.root(), 0, 0, 5, 5);
  growing->x_scale = growing->y_scale = 0.01f;
  stage.transition_to(growing, {.x_scale = 1.f, .y_scale = 1.f, .time = 300, .easing = Easing::out_back});
  auto shrinking = stage.new_rect(stage.root(), 0, 0, 5, 5);
  shrinking->y_scale = 0.75f;
  stage.transition_to(shrinking, {.x_scale = -0.5f, .time = 300});  // a flip, and one axis alone
  auto moving = stage.new_rect(stage.root(), 0, 0, 5, 5);
  stage.transition_to(moving, {.x = 100.f, .alpha = 0.5f, .time = 300});
  auto waiting = stage.new_rect(stage.root(), 0, 0, 5, 5);
  stage.transition_to(waiting, {.x_scale = 2.f, .y_scale = 2.f, .time = 100, .delay = 200});
  // Gives nothing when no running transition scales the object, which is how the checks below tell
  // a plain move from a zoom.
  auto reach = [&](const Object* o) -> std::optional<std::pair<float, float>> {
    for (const Stage::Zoom& z : stage.zooms())
      if (z.object == o) return std::pair{z.x_scale, z.y_scale};
    return std::nullopt;
  };
  stage.advance(100);
  EXPECT_EQ(reach(growing.get()), std::pair(1.f, 1.f));  // from 0.01 to 1, whatever it overshoots
  // From 1 to -0.5 the larger size is 1, the sign being ignored; the axis that is not animated
  // reports its present 0.75.
  EXPECT_EQ(reach(shrinking.get()), std::pair(1.f, 0.75f));
  EXPECT_FALSE(reach(moving.get()));
  EXPECT_FALSE(reach(waiting.get()));  // not begun
  stage.advance(150);
  // At 250 ms the delay of 200 is over, and the larger of 1 and 2 is named although the scale is
  // only halfway there.
  EXPECT_EQ(reach(waiting.get()), std::pair(2.f, 2.f));
  stage.advance(100);
  EXPECT_FALSE(reach(growing.get()));  // ended
  // At 350 ms the delayed zoom, which ended at 300, is gone as well.
  EXPECT_TRUE(stage.zooms().empty());
}

// The host asks after every update whether to draw, and whether it may sleep.
class IdleTest : public TimeTest {
 protected:
  // Draws what is pending, then moves time on: true when that time asked for a frame.
  bool frame_needed_after(double ms) {
    // Clears any earlier request, such as one from the setup, so that the answer speaks only for
    // the time that passes next.
    stage.mark_drawn();
    stage.advance(ms);
    return stage.needs_frame();
  }
};

TEST_F(IdleTest, NothingMovingNeedsNoFrame) {
  EXPECT_TRUE(stage.needs_frame());  // the first picture
  stage.new_rect(stage.root(), 10, 10, 5, 5);
  EXPECT_FALSE(frame_needed_after(5000));
  EXPECT_FALSE(stage.animating());
  // With no due time and nothing animating, a host may sleep until the next input.
  EXPECT_FALSE(stage.next_due());
}

TEST_F(IdleTest, ATransitionNeedsFramesUntilItsEndIsDrawn) {
  auto r = stage.new_rect(stage.root(), 0, 0, 5, 5);
  stage.mark_drawn();
  stage.transition_to(r, {.x = 100.f, .time = 100});
  // A transition without a delay counts as animating at once, before any time has passed.
  EXPECT_TRUE(stage.animating());
  EXPECT_TRUE(frame_needed_after(50));
  EXPECT_TRUE(stage.animating());
  // The step goes past the end at 100 ms. A frame is still needed, or the screen would keep the
  // picture from 50 ms.
  EXPECT_TRUE(frame_needed_after(60));  // the end, at x = 100
  EXPECT_EQ(r->x, 100.f);
  EXPECT_FALSE(stage.animating());
  EXPECT_FALSE(frame_needed_after(1000));
}

TEST_F(IdleTest, WaitingTimersAndDelaysNeedNoFrameUntilTheyAreDue) {
  auto r = stage.new_rect(stage.root(), 0, 0, 5, 5);
  stage.transition_to(r, {.alpha = 0.f, .time = 100, .delay = 300});
  stage.timer(200, [] {});
  // A transition still in its delay counts as waiting, not as animating, so a host can sleep
  // through the delay.
  EXPECT_FALSE(stage.animating());
  // The nearer of the timer at 200 and the transition's start at 300.
  EXPECT_EQ(stage.next_due(), 200);
  EXPECT_FALSE(frame_needed_after(199));
  EXPECT_TRUE(frame_needed_after(1));  // the timer ran
  EXPECT_EQ(stage.next_due(), 300);
  EXPECT_FALSE(frame_needed_after(99));
  EXPECT_TRUE(frame_needed_after(1));  // the fade began
  EXPECT_TRUE(stage.animating());
  // A running transition has no due time of its own; animating() is what keeps the host drawing.
  EXPECT_FALSE(stage.next_due());
}

TEST_F(IdleTest, InputAndFrameListenersNeedAFrame) {
  auto field = stage.new_text_field(stage.root(), 0, 0, 100, 20);
  // The order matters: typing and submit come after the row that gives the field the text focus,
  // so they find a field to act on.
  const std::vector<std::pair<const char*, std::function<void()>>> inputs = {
      {"touch", [&] { stage.touch(Touch_Phase::began, 5, 5); }},
      {"key", [&] { stage.key({"back", Key_Phase::down}); }},
      {"turn", [&] { stage.rotate(Orientation::landscape_left); }},
      {"text focus", [&] { stage.set_text_focus(field); }},
      {"typing", [&] { stage.text_input("a"); }},
      {"submit", [&] { stage.text_submit(); }},
      {"deferred work", [&] { stage.defer([] {}); stage.flush_deferred(); }},
      {"by hand", [&] { stage.invalidate(); }},
  };
  for (const auto& [name, input] : inputs) {
    stage.mark_drawn();
    input();
    EXPECT_TRUE(stage.needs_frame()) << name;
  }
  const auto id = stage.on_frame([](double) {});
  // A frame listener keeps the stage animating for as long as it is registered, even when nothing
  // in the tree moves.
  EXPECT_TRUE(stage.animating());
  EXPECT_TRUE(frame_needed_after(20));
  stage.remove_listener(id);
  EXPECT_FALSE(stage.animating());
  EXPECT_FALSE(frame_needed_after(20));
}
