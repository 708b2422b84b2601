// A bounded monkey run: a few seeds of random use, with every check of monkey.cpp
// after every step. Seeds that found a fault stay below as regression cases; the ones
// still failing are disabled, each with what it shows. A seed replays the same steps
// only as long as the screens it meets stay the same, so after a change to the windows
// a disabled seed may pass without the fault being mended: check the steps it prints.
#include <gtest/gtest.h>

#include "monkey.h"

namespace {

void Expect_Holds(uint64_t seed, long events) {
  const auto r = monkey::Run({.seed = seed, .events = events});
  std::string trail;
  for (const auto& step : r.trail) trail += "  " + step + "\n";
  EXPECT_EQ(r.failure, "") << trail;
  EXPECT_EQ(r.events, events);
}

TEST(Monkey, RandomUseKeepsEveryPromise) {
  for (uint64_t seed = 101; seed <= 106; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 1500);
  }
}

// The main menu and a calculation's help window both open and still, the help window
// over the menu. In seed 115 the menu button is touched while the first-time help is
// still opening: the menu closes only a help window that is open.
TEST(Monkey, DISABLED_MenuOpenedWhileTheHelpWindowOpensLeavesBothOpen) {
  for (uint64_t seed : {115, 149, 189}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 1500);
  }
}

// The calculator and the main menu opened close together, one while the other still
// moves: each closes the other only when it is open and still, so both end up open.
TEST(Monkey, DISABLED_CalculatorAndMenuOpenedTogetherStayOpenTogether) {
  for (uint64_t seed : {24, 38, 184}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 2500);
  }
}

// The save window open and still after the results window under it has closed. In
// seed 94 the results window is touched away while the save window zooms in over it.
TEST(Monkey, DISABLED_SaveWindowLeftOpenWithoutTheResults) {
  for (uint64_t seed : {8, 94, 126}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 2500);
  }
}

}  // namespace
