// A window's life and the two flags read from it; the registry's order and layout.
#include "toolkit_fixture.h"
#include "velmora/app/toolkit/window.h"

namespace toolkit_test {
namespace {

using velmora::Window;
using velmora::Window_Life;

TEST_F(Toolkit, AWindowsFlagsFollowItsLife) {
  struct Row {
    const char* what;
    bool active_while_opening;
    std::function<void(Window&)> steps;
    Window_Life state;
    bool active, transition;
  };
  const Row rows[] = {
      {"never opened", false, [](Window&) {}, Window_Life::closed, false, false},
      {"opening", false, [](Window& w) { w.Opening(); }, Window_Life::opening, false, true},
      {"open", false, [](Window& w) { w.Opening(); w.Opened(); }, Window_Life::open, true, false},
      {"closing after open", false, [](Window& w) { w.Opening(); w.Opened(); w.Closing(); }, Window_Life::closing, true,
       true},
      {"closing while still opening", false, [](Window& w) { w.Opening(); w.Closing(); }, Window_Life::closing, false,
       true},
      {"closing, its panel gone", false,
       [](Window& w) {
         w.Opening();
         w.Opened();
         w.Closing();
         w.No_Longer_Active();
       },
       Window_Life::closing, false, true},
      {"closed", false, [](Window& w) { w.Opening(); w.Opened(); w.Closing(); w.Closed(); }, Window_Life::closed, false,
       false},
      {"a closing call on a closed window", false, [](Window& w) { w.Closing(); }, Window_Life::closed, false, false},
      {"asked for: counts as opening at once", false, [](Window& w) { w.Ask(); }, Window_Life::opening, false, true},
      {"asked for, then opened after all", false, [](Window& w) { w.Ask(); w.Opening(); w.Opened(); },
       Window_Life::open, true, false},
      {"asked for and withdrawn", false, [](Window& w) { w.Ask(); w.Withdraw_Ask(); }, Window_Life::closed, false,
       false},
      {"asked for and closed before it started", false, [](Window& w) { w.Ask(); w.Request_Close(); },
       Window_Life::closed, false, false},
      {"an ask of an open window changes nothing", false, [](Window& w) { w.Opening(); w.Opened(); w.Ask(); w.Withdraw_Ask(); },
       Window_Life::open, true, false},
      {"opened while only asked for: still waits", false, [](Window& w) { w.Ask(); w.Opened(); },
       Window_Life::opening, false, true},
      {"opened again after its closing began: still closing", false,
       [](Window& w) { w.Opening(); w.Opened(); w.Closing(); w.Opened(); }, Window_Life::closing, true, true},
      {"opened when closed: still closed", false, [](Window& w) { w.Opened(); }, Window_Life::closed, false, false},
      {"alert opening", true, [](Window& w) { w.Opening(); }, Window_Life::opening, true, true},
      {"alert closing while opening", true, [](Window& w) { w.Opening(); w.Closing(); }, Window_Life::closing, true,
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Window w(*app, "Test_Window", row.active_while_opening);
    row.steps(w);
    EXPECT_STREQ(velmora::Window_Life_Name(w.State()), velmora::Window_Life_Name(row.state));
    EXPECT_EQ(w.Active(), row.active);
    EXPECT_EQ(w.Transition(), row.transition);
  }
}

TEST_F(Toolkit, TheRegistryHoldsTheWindowsOnScreenMostRecentlyOpenedFirstAndLaysThemOut) {
  auto& windows = app->Windows;
  // Settled on the home scene: its list is the one window on screen.
  for (const char* name : {"User_Alert", "User_List", "Load_Calculation_Window", "Keyboard", "Calculator", "Main_Menu",
                           "Main_Menu_Secondary_Window", "Settings_Selection", "Help_Window", "Results_Window",
                           "Save_Calculation_Window", "User_Agreement"})
    EXPECT_EQ(windows.Find(name), nullptr) << name;
  ASSERT_EQ(windows.Front_To_Back().size(), 1u);
  EXPECT_EQ(windows.Front_To_Back()[0]->Name, "Scene_Selection_Window");

  std::vector<std::string> laid_out;
  Window back(*app, "Back"), front(*app, "Front"), shut(*app, "Shut"), asked(*app, "Asked");
  for (Window* w : {&back, &front, &shut, &asked})
    w->Lay_Out = [&laid_out, w](const velmora::Orientation_Request&) {
      laid_out.push_back(w->Name);
      return true;
    };
  back.Opening();
  front.Opening();
  front.Opened();
  EXPECT_EQ(windows.Front_To_Back().size(), 3u);
  EXPECT_EQ(windows.Front_To_Back()[0], &front);
  EXPECT_EQ(windows.Front_To_Back()[1], &back);
  EXPECT_EQ(windows.Find("Shut"), nullptr);
  asked.Ask();  // counts from its ask on
  EXPECT_EQ(windows.Front_To_Back()[0], &asked);
  asked.Withdraw_Ask();
  windows.Lay_Out_Every_Window({stage::Orientation::landscape_left});
  // Back to front, and only those on screen.
  std::erase_if(laid_out, [](const std::string& name) { return name == "Scene_Selection_Window"; });
  EXPECT_EQ(laid_out, (std::vector<std::string>{"Back", "Front"}));
  front.Closing();
  front.Closed();  // a closed window forgets its layout and leaves the registry
  EXPECT_FALSE(front.Lay_Out);
  EXPECT_EQ(windows.Find("Front"), nullptr);
  {
    Window brief(*app, "Brief");
    brief.Opening();
    EXPECT_EQ(windows.Find("Brief"), &brief);
  }
  EXPECT_EQ(windows.Find("Brief"), nullptr);  // and so does one that no longer exists
}

// A window bound to the group it stands in goes with it, as a timer bound to an owner
// does: what waited for its closing never runs.
TEST_F(Toolkit, AWindowGoesWithItsDisplayGroup) {
  auto& windows = app->Windows;
  auto holder = stage.new_group(stage.root());
  auto group = stage.new_group(*holder);
  Window w(*app, "Bound");
  w.Bind(group);
  int waited = 0;
  w.Opening();
  w.After_Closing([&] { ++waited; });
  EXPECT_EQ(windows.State("Bound"), Window_Life::opening);
  holder->remove_self();
  EXPECT_EQ(windows.State("Bound"), Window_Life::closed);
  EXPECT_EQ(w.State(), Window_Life::closed);
  EXPECT_EQ(waited, 0);
}

// Its animations in and out are wired to its life by one helper each.
TEST_F(Toolkit, AWindowsAnimationsOpenAndCloseIt) {
  auto w = std::make_shared<Window>(*app, "Animated");
  auto piece = stage.new_rect(stage.root(), 0, 0, 10, 10);
  std::vector<std::string> order;
  w->Opening();
  w->Animate_In(piece, {.x = 100.f, .time = 300, .on_complete = [&] { order.push_back("in"); }});
  stage.advance(150);
  EXPECT_EQ(w->State(), Window_Life::opening);
  stage.advance(200);
  EXPECT_EQ(w->State(), Window_Life::open);
  w->Close = [] {};
  w->Animate_Out(piece, {.x = 0.f, .time = 300, .on_complete = [&] { order.push_back("out"); }},
                 [&] { order.push_back(velmora::Window_Life_Name(w->State())); });
  EXPECT_EQ(w->State(), Window_Life::closing);
  EXPECT_FALSE(w->Close);  // a second close leaves it alone
  stage.advance(350);
  EXPECT_EQ(order, (std::vector<std::string>{"in", "out", "closed"}));

  // Closed while its animation in still runs: never open.
  auto v = std::make_shared<Window>(*app, "Interrupted");
  v->Opening();
  const auto in = v->Animate_In(piece, {.x = 100.f, .time = 300});
  stage.cancel_transition(in);
  v->Animate_Out(piece, {.x = 0.f, .time = 100});
  stage.advance(400);
  EXPECT_EQ(v->State(), Window_Life::closed);
}

// What waits for a window's closing runs once, when it has gone; never when the window
// could not be closed or went with what it stood on.
TEST_F(Toolkit, WhatWaitsForAClosingRunsOnceTheWindowHasGone) {
  struct Row {
    const char* what;
    bool can_close;
    bool discarded;  // torn down instead of closing
    int runs;
  };
  const Row rows[] = {
      {"closed by its own closing", true, false, 1},
      {"nothing to close", false, false, 0},
      {"gone with what it stood on", true, true, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Window w(*app, "Test_Window");
    w.Opening();
    w.Opened();
    int closes = 0;
    if (row.can_close)
      w.Close = [&] {
        ++closes;
        w.Closing();
        w.Close = nullptr;
      };
    int runs = 0;
    w.Request_Close([&] { ++runs; });
    w.Request_Close([&] { ++runs; });  // closing already: this one is dropped
    EXPECT_EQ(closes, row.can_close ? 1 : 0);
    EXPECT_EQ(runs, 0);  // not before it has gone
    if (row.discarded) w.Discarded();
    else w.Closed();
    EXPECT_EQ(runs, row.runs);
    w.Opening();
    w.Closed();  // a later closing runs nothing left over
    EXPECT_EQ(runs, row.runs);
  }
  // What waits without closing it runs only for an owner still on the stage.
  Window w(*app, "Test_Window");
  w.Opening();
  auto stays = stage.new_group(*app->Scene_Layer), leaves = stage.new_group(*app->Scene_Layer);
  std::vector<std::string> ran;
  w.When_Closed(stage::Ref<stage::Object>(stays), [&] { ran.push_back("stays"); });
  w.When_Closed(stage::Ref<stage::Object>(leaves), [&] { ran.push_back("leaves"); });
  leaves->remove_self();
  EXPECT_TRUE(ran.empty());
  w.Closed();
  EXPECT_EQ(ran, std::vector<std::string>{"stays"});
}

}  // namespace
}  // namespace toolkit_test
