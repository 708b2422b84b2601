// The main menu: opening over an open help window, the ways it closes, the entries that
// open, close and swap the secondary window's views, touches dropped while the window
// moves, Rate Us and the version line.
#include "menu_fixture.h"

namespace menu_test {
namespace {

using Kind = stage::Service_Call::Kind;

TEST_F(Menu, SlidesInFromTheLeftAndOpensOverAnOpenHelpWindowByClosingIt) {
  H().Show_Help_Window({.Text = "Some help."});
  stage.advance(600);
  ASSERT_TRUE(H().Help_Window_Active);

  Press_Menu_Button();
  EXPECT_TRUE(H().Help_Window_Transition);  // closing
  EXPECT_TRUE(H().Main_Menu_Transition);
  EXPECT_FALSE(H().Main_Menu_Active);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_FLOAT_EQ(Panel()->x, -320);  // one screen width off to the left
  stage.advance(250);
  EXPECT_GT(Panel()->x, -320);
  stage.advance(300);
  EXPECT_TRUE(H().Main_Menu_Active);
  EXPECT_FALSE(H().Main_Menu_Transition);
  EXPECT_FLOAT_EQ(Panel()->x, 0);
  EXPECT_FALSE(H().Help_Window_Active);
  EXPECT_FALSE(H().Help_Window_Transition);
  EXPECT_EQ(Find("Help_Window"), nullptr);
}

// The menu button touched while the help window still slides in: the help window goes
// as it does when open, and the menu ends alone on screen.
TEST_F(Menu, OpensOverAHelpWindowStillSlidingInByClosingIt) {
  for (double help_moving : {0.0, 100.0, 400.0}) {
    SCOPED_TRACE(help_moving);
    H().Show_Help_Window({.Text = "Some help."});
    stage.advance(help_moving);
    ASSERT_FALSE(H().Help_Window_Active);
    ASSERT_TRUE(H().Help_Window_Transition);

    Open_Menu();
    stage.advance(500);
    EXPECT_FALSE(H().Help_Window_Active);
    EXPECT_FALSE(H().Help_Window_Transition);
    EXPECT_EQ(Find("Help_Window"), nullptr);
    EXPECT_TRUE(H().Main_Menu_Active);
    H().Main_Menu_Window_Close();
    stage.advance(600);
    ASSERT_TRUE(All_Closed());
  }
}

struct Closer {
  const char* what;
  void (*close)(Menu&);
};

TEST_F(Menu, ClosesByTheMenuButtonTheDimmedAreaOrTheBackKey) {
  const Closer closers[] = {
      {"menu button", [](Menu& m) { m.Press_Menu_Button(); }},
      // Right of the panel, below the header.
      {"dimmed area", [](Menu& m) { m.Tap(250, 300); }},
      {"back key", [](Menu& m) { m.stage.key({.name = "back"}); }},
  };
  for (const auto& c : closers) {
    SCOPED_TRACE(c.what);
    Open_Menu();
    c.close(*this);
    EXPECT_TRUE(H().Main_Menu_Active);
    EXPECT_TRUE(H().Main_Menu_Transition);
    // A second request while it closes changes nothing.
    H().Main_Menu_Window_Close();
    stage.advance(400);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_LT(Panel()->x, -50);
    stage.advance(150);
    EXPECT_TRUE(All_Closed());
    EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  }
}

TEST_F(Menu, AnEntryTouchedTwiceOpensItsViewAndThenClosesIt) {
  Open_Menu();
  Touch("Settings");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  EXPECT_EQ(View_Shown(), "Settings");
  stage.advance(Window_Slide + 20);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_FLOAT_EQ(Window()->x, 0);

  Touch("Settings");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  stage.advance(Window_Slide + Restore_Slide + 20);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Transition);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Restore_Buttons(), nullptr);
  // The menu itself stays.
  EXPECT_TRUE(H().Main_Menu_Active);

  // Closed by its entry, the view opens again from it.
  Open_View("Settings");
  EXPECT_EQ(View_Shown(), "Settings");
}

TEST_F(Menu, AnotherEntryReplacesTheOpenViewOnceTheFirstHasSlidOut) {
  Open_Menu();
  Open_View("Settings");
  Touch("Contact_Us");
  // The settings view slides out to the right, then its restore buttons to the left.
  stage.advance(300);
  EXPECT_EQ(View_Shown(), "Settings");
  EXPECT_GT(Window()->x, 50);
  EXPECT_FLOAT_EQ(Restore_Buttons()->x, 0);
  stage.advance(Window_Slide - 300 + 120);
  EXPECT_EQ(Window(), nullptr);
  ASSERT_NE(Restore_Buttons(), nullptr);
  EXPECT_LT(Restore_Buttons()->x, -50);
  stage.advance(Restore_Slide - 120 + 20);
  EXPECT_EQ(Restore_Buttons(), nullptr);
  EXPECT_EQ(View_Shown(), "Contact_Us");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  stage.advance(Window_Slide + 20);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Transition);

  // Back to the settings: its restore buttons wait hidden until the view has arrived.
  Touch("Settings");
  stage.advance(Window_Slide + 20);
  ASSERT_EQ(View_Shown(), "Settings");
  ASSERT_NE(Restore_Buttons(), nullptr);
  EXPECT_FLOAT_EQ(Restore_Buttons()->x, -200);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  stage.advance(Window_Slide);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_LT(Restore_Buttons()->x, 0);
  EXPECT_GT(Restore_Buttons()->x, -200);
  stage.advance(Restore_Slide);
  EXPECT_FLOAT_EQ(Restore_Buttons()->x, 0);
}

TEST_F(Menu, EntryTouchesWhileTheWindowSlidesAreDropped) {
  Open_Menu();
  Touch("Settings");
  stage.advance(100);  // sliding in; the nudge ends 300 ms into the slide
  Touch("Contact_Us");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  stage.advance(Window_Slide);
  EXPECT_EQ(View_Shown(), "Settings");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Transition);

  // Sliding out: a touch on another entry opens nothing afterwards.
  Touch("Settings");
  stage.advance(100);
  Touch("Contact_Us");
  stage.advance(1000);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Transition);

  // The entry of the open view still closes it once it rests.
  Open_View("Contact_Us");
  Touch("Contact_Us");
  stage.advance(Window_Slide + 20);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Menu, ASecondTouchDuringAnEntrysNudgeIsDropped) {
  Open_Menu();
  Tap(*Find("Settings_Button"));
  stage.advance(100);
  Tap(*Find("Contact_Us_Button"));
  stage.advance(100 + Window_Slide + Restore_Slide + 50);
  EXPECT_EQ(View_Shown(), "Settings");
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
}

TEST_F(Menu, ClosingWithTheSettingsOpenSlidesThemOutBeforeThePanel) {
  Open_Menu();
  Open_View("Settings");
  Press_Menu_Button();
  EXPECT_TRUE(H().Main_Menu_Transition);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  stage.advance(300);
  EXPECT_GT(Window()->x, 50);
  EXPECT_FLOAT_EQ(Panel()->x, 0);
  stage.advance(Window_Slide - 300 + Restore_Slide + 20);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Restore_Buttons(), nullptr);
  EXPECT_FALSE(H().Main_Menu_Secondary_Window_Active);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_TRUE(H().Main_Menu_Transition);
  stage.advance(400);
  EXPECT_LT(Panel()->x, -50);
  stage.advance(150);
  EXPECT_TRUE(All_Closed());
  // The view last shown is remembered: its entry opens it again on the next visit.
  Open_Menu();
  Open_View("Settings");
}

TEST_F(Menu, ClosingWhileTheWindowSlidesInTakesBothAwayAndLeavesNoFlagSet) {
  // The menu button's own press takes 100 ms, so these close before the window arrives.
  const double waits[] = {0, 120, 240};
  for (double wait : waits) {
    SCOPED_TRACE(wait);
    Open_Menu();
    Touch("Contact_Us");
    stage.advance(wait);
    ASSERT_TRUE(H().Main_Menu_Secondary_Window_Transition);
    Press_Menu_Button();
    EXPECT_TRUE(H().Main_Menu_Transition);
    stage.advance(Panel_Slide + 20);
    EXPECT_TRUE(All_Closed());
    // Nothing of the window comes back later.
    stage.advance(1000);
    EXPECT_TRUE(All_Closed());
  }
}

TEST_F(Menu, ClosingDuringASwapOpensNoSecondView) {
  Open_Menu();
  Open_View("Settings");
  Touch("More_Applications");
  stage.advance(100);
  H().Main_Menu_Window_Close();
  stage.advance(2000);
  EXPECT_TRUE(All_Closed());
}

TEST_F(Menu, RateUsAsksForTheStorePageAndLeavesTheMenuOpen) {
  Open_Menu();
  services.clear();
  Touch("Rate_Us");
  const auto calls = services.calls_of(Kind::show_store_rating);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].store.apple_id, app->Global_Table.iOS_Store_Key);
  EXPECT_EQ(calls[0].store.supported_stores, (std::vector<std::string>{"google", "amazon"}));
  stage.advance(1000);
  EXPECT_TRUE(H().Main_Menu_Active);
  EXPECT_FALSE(H().Main_Menu_Transition);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Menu, RateUsWithNoStoreOfTheDevicesOwnSaysSo) {
  Open_Menu();
  services.set_result(Kind::show_store_rating, false);
  Touch("Rate_Us");
  stage.advance(1000);
  ASSERT_TRUE(app->Functions->User_Alert_Active);
  EXPECT_NE(Find_Text(app->Top_Layer.get(), "Rate Us"), nullptr);
  EXPECT_TRUE(H().Main_Menu_Active);
}

TEST_F(Menu, TheInformationLineEndsWithTheVersionAfterEveryLanguageLoad) {
  Open_Menu();
  auto* info = dynamic_cast<stage::Text*>(Find("Main_Menu_Information"));
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->text(), "\u00A9 Quorvane - Version 2.1.0");

  D().Language_Text["Main_Menu"]["Copyright_Information_Text"] = "Other words ";
  D().Language_Text["Main_Menu"]["Rate_Us_Button_Text"] = "Rate";
  H().Refresh_Menu_Text();
  EXPECT_EQ(info->text(), "Other words 2.1.0");
  EXPECT_NE(Find_Text(Panel(), "Rate"), nullptr);

  D().Load_Language_Text();
  H().Refresh_Menu_Text();
  EXPECT_EQ(info->text(), "\u00A9 Quorvane - Version 2.1.0");
  EXPECT_NE(Find_Text(Panel(), "Rate Us"), nullptr);
}

TEST_F(Menu, AnEntryPressDraggedAwayDoesNothing) {
  Open_Menu();
  auto c = Centre(*Find("Settings_Button"));
  stage.touch(stage::Touch_Phase::began, c.x, c.y);
  stage.touch(stage::Touch_Phase::moved, c.x, c.y + 20);
  stage.touch(stage::Touch_Phase::ended, c.x, c.y + 20);
  stage.advance(1000);
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
}  // namespace menu_test
