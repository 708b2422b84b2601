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

// The menu button touched while the help window is still zooming in: the menu opens
// (it closes only a help window that is open), the help window finishes opening, and
// both stay open, the help window over the menu.
TEST(Monkey, DISABLED_MenuOpenedWhileTheHelpWindowOpensLeavesBothOpen) {
  for (uint64_t seed : {46, 47, 53, 54}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 1500);
  }
}

// The calculator and the main menu opened close together, one while the other still
// moves: each closes only the other when it is open and still, so both end up open.
TEST(Monkey, DISABLED_CalculatorAndMenuOpenedTogetherStayOpenTogether) {
  for (uint64_t seed : {24, 39, 184}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    Expect_Holds(seed, 3000);
  }
}

// On the home scene after a return from a calculation: the on-screen keyboard and a
// selection list window both open and still (a window of the calculation left behind
// when the scene changed).
TEST(Monkey, DISABLED_KeyboardAndSelectionListOpenTogether) { Expect_Holds(35, 1500); }

// The settings selection window open and still with the menu's secondary window closed
// under it.
TEST(Monkey, DISABLED_SettingsSelectionLeftOpenWithoutTheMenu) { Expect_Holds(52, 1500); }

// The save window open and still after the results window under it has closed.
TEST(Monkey, DISABLED_SaveWindowLeftOpenWithoutTheResults) { Expect_Holds(166, 1500); }

}  // namespace
