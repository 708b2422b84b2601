// The press tracker: what a press that leaves its slop and comes back does in each mode,
// and the focus it holds.
#include <gtest/gtest.h>

#include "stage/core/press.h"

using namespace stage;

// Plays the same four touches in every mode. The move to y = 130 is 30 units from the start, past
// the slop of 10, and the move back to y = 105 is only 5 units away.
TEST(Press_Tracker, LeavingAndComingBackInEachMode) {
  struct Row {
    const char* what;
    Press_Tracker::Leaving leaving;
    std::vector<Press_Step> steps;  // for: down, out, back, up
  };
  using S = Press_Step;
  const Row rows[] = {
      {"moving away ends the press", Press_Tracker::Leaving::ends_press, {S::pressed, S::left, S::none, S::none}},
      {"moving away only shows it up", Press_Tracker::Leaving::only_shows_up,
       {S::pressed, S::left, S::none, S::released_inside}},
      {"only the release counts", Press_Tracker::Leaving::ignored, {S::pressed, S::none, S::none, S::released_inside}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Manual_Clock clock;
    // The stage and the tracker are new for each row, so no focus or press carries over.
    Stage stage{clock};
    auto key = stage.new_rect(stage.root(), 100, 100, 50, 50);
    Press_Tracker press({.vertical = 10, .horizontal = 10}, row.leaving);
    auto event = [](Touch_Phase phase, float x, float y) {
      Touch_Event e;
      e.phase = phase;
      e.x = x;
      e.y = y;
      // The events are built by hand and never pass through stage.touch(), so the start point has
      // to be filled in here.
      e.x_start = e.y_start = 100;
      return e;
    };
    const Ref<Object> holder = key;
    std::vector<Press_Step> steps;
    steps.push_back(press.track(stage, holder, event(Touch_Phase::began, 100, 100)));
    // The tracker takes the focus itself on the first touch, so later moves would reach the holder
    // even outside its bounds.
    EXPECT_EQ(stage.focus(), key.get());
    steps.push_back(press.track(stage, holder, event(Touch_Phase::moved, 100, 130)));
    steps.push_back(press.track(stage, holder, event(Touch_Phase::moved, 100, 105)));
    steps.push_back(press.track(stage, holder, event(Touch_Phase::ended, 100, 105)));
    EXPECT_EQ(steps, row.steps);
    EXPECT_EQ(stage.focus(), nullptr);  // released either way
    EXPECT_FALSE(press.pressed());
  }
}
