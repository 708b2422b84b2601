// The main menu's secondary window: the values the settings list shows, the contact
// choices and their dimmed icons, the other applications' list, restoring the settings
// and the tutorials, and the layout of every view in both orientations.
#include <cmath>

#include "menu_fixture.h"
#include "velmora/app/header/main_menu.h"
#include "support/file_size_limit.h"

#include "velmora/core/user_settings.h"

namespace menu_test {
namespace {

using Kind = stage::Service_Call::Kind;

// Three stores are told apart here: the settings document, the Settings_Values_Shown map and the
// texts on the screen. Each step changes one of them and checks which of the others follow.
TEST_F(Menu, TheSettingsListShowsTheStoredValuesAndRedrawsThemOnRequestWhileShowing) {
  // Written before the view opens, so that the list is built from it. Language, Measurement and
  // Theme are left alone, and their expected values below are the defaults.
  D().Write_Settings([](velmora::Settings_Record& r) {
    r.Temperature = "Celsius";
    r.Code_Release = "NEC 2011";
  });
  Open_Menu();
  Open_View("Settings");
  EXPECT_EQ(Value_Shown("Language"), "English");
  EXPECT_EQ(Value_Shown("Code Release"), "NEC 2011");
  EXPECT_EQ(Value_Shown("Measurement"), "Standard");
  EXPECT_EQ(Value_Shown("Temperature"), "Celsius");
  EXPECT_EQ(Value_Shown("Theme"), "Dark");
  EXPECT_EQ(H().Settings_Values_Shown.at("Temperature"), "Celsius");
  EXPECT_EQ(H().Settings_Values_Shown.at("Language"), "English");

  // The document still says Celsius, so once Fahrenheit is on the screen it can only have come
  // from the map.
  H().Settings_Values_Shown["Temperature"] = "Fahrenheit";
  EXPECT_EQ(Value_Shown("Temperature"), "Celsius");  // until asked
  H().Refresh_Settings_Values();
  EXPECT_EQ(Value_Shown("Temperature"), "Fahrenheit");

  // Rotating rebuilds the list from the values shown, not from the document.
  Use_Screen(480, 320, stage::Orientation::landscape_left);
  EXPECT_EQ(Value_Shown("Temperature"), "Fahrenheit");

  // Touching the entry of the view that is already open closes it. 1000 ms outlasts the 350 ms and
  // 150 ms slides, so the window's objects are gone before the refresh is asked for.
  Touch("Settings");
  stage.advance(1000);
  H().Settings_Values_Shown["Theme"] = "Light";
  H().Refresh_Settings_Values();  // nothing left to redraw
  EXPECT_EQ(Window(), nullptr);
}

// One contact icon and what a tap on it must do: an active icon has full alpha and makes one
// service call, an inactive one has alpha 0.45 and makes none.
struct Contact_Case {
  const char* icon;
  bool active;
  Kind kind;
};

// The settings selection stands on the settings list: when the list closes under it, by
// itself or with the menu (as the calculator's opening closes the menu), it goes too,
// whether it is still waiting to slide in or already open.
TEST_F(Menu, TheSettingsSelectionGoesWithTheSettingsList) {
  // The lambdas below capture nothing, so they convert to this plain function pointer; the test
  // hands itself over as the Menu argument.
  struct Case {
    const char* what;
    void (*close)(Menu&);
  };
  const Case cases[] = {
      {"the menu closes", [](Menu& m) { m.H().Main_Menu_Window_Close(); }},
      {"the list closes", [](Menu& m) { m.app->Windows.Request_Close(velmora::window_name::Secondary_Window); }},
  };
  // Two ways of closing at two moments make four runs in one fixture. Each run has to end with
  // everything closed, because the next one starts with Open_Menu, whose press on the menu button
  // would close a menu left open.
  for (const auto& c : cases)
    for (double open_for : {50.0, 800.0}) {
      SCOPED_TRACE(std::string(c.what) + " after " + std::to_string(open_for));
      Open_Menu();
      Open_View("Settings");
      Tap(*Find("Main_Menu_Setting_Button_Temperature"));
      stage.advance(Entry_Press);
      // The flag is already up when the button's press animation ends, so the 50 ms case closes
      // the list while the selection is still on its way in.
      ASSERT_TRUE(H().Settings_Selection_Transition);
      stage.advance(open_for);
      c.close(*this);
      // Long enough for the selection, the list, its restore buttons and the panel to finish one
      // after another.
      stage.advance(3000);
      EXPECT_FALSE(H().Settings_Selection_Active);
      EXPECT_FALSE(H().Settings_Selection_Transition);
      EXPECT_EQ(Find("Settings_Selection_Window"), nullptr);
      EXPECT_EQ(Find("Settings_Selection_Window_Modal"), nullptr);
      EXPECT_FALSE(H().Main_Menu_Secondary_Window_Active);
      // When only the list was closed, the panel is still open and goes now. When the menu was
      // closed, this is a second call on a closed menu, which must leave it closed.
      H().Main_Menu_Window_Close();
      stage.advance(1000);
      EXPECT_TRUE(All_Closed());
    }
}

// The flags read while the settings list's restore buttons slide out after it (as the
// script driver's dump reads them every frame): the panel still follows once it has gone.
TEST_F(Menu, TheMenuClosesAfterItsSettingsListWhileTheFlagsAreReadEveryFrame) {
  Open_Menu();
  Open_View("Settings");
  // The menu button toggles: pressed while the menu is open, it starts the closing, with the
  // settings list going before the panel.
  Press_Menu_Button();
  // Advancing frame by frame puts a read of the flags between every two frames; one long advance
  // would have none. The result is dropped because only the reading matters.
  for (int frame = 0; frame < 120; ++frame) {
    (void)app->Flags().read();
    stage.advance(stage::Stage::frame_ms);
  }
  // Time for one more whole panel slide, 500 ms and 100 ms to spare, should the panel have started
  // late in the loop.
  stage.advance(Panel_Slide + 100);
  EXPECT_TRUE(All_Closed());
}

TEST_F(Menu, ContactIconsWithoutAnAddressAreDimmedAndInert) {
  // The addresses are set before the view opens, since the icons' dimming is decided by them.
  // Facebook alone is left empty.
  auto& p = *app->Properties;
  p.Contact_Email_To = "support@quorvane.example";
  p.Contact_Website_Link = "https://quorvane.example";
  p.Contact_Facebook_Link = "";
  p.Contact_Twitter_Link = "https://social.example/quorvane";
  Open_Menu();
  Open_View("Contact_Us");
  const Contact_Case cases[] = {
      {"Email", true, Kind::show_mail},
      {"Website", true, Kind::open_url},
      {"Facebook", false, Kind::open_url},
      {"Twitter", true, Kind::open_url},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.icon);
    auto* icon = Find(std::string("Main_Menu_Contact_") + c.icon);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->alpha, c.active ? 1.f : 0.45f);
    // Cleared for each icon, so that the count below belongs to this tap alone.
    services.clear();
    Tap(*icon);
    stage.advance(150);
    // Calls of every kind are counted, so an inert icon may not reach any service at all.
    EXPECT_EQ(services.calls().size(), c.active ? 1u : 0u);
    // After 150 ms the icon must stand at its normal scale again, whether or not the tap had an
    // effect.
    EXPECT_FLOAT_EQ(icon->x_scale, 1);
  }

  // The loop only counted calls. Here the whole mail request is compared, so a changed subject, a
  // filled body or a plain text flag fails as well.
  services.clear();
  Tap(*Find("Main_Menu_Contact_Email"));
  stage.advance(150);
  ASSERT_EQ(services.calls_of(Kind::show_mail).size(), 1u);
  EXPECT_EQ(services.calls_of(Kind::show_mail)[0].mail,
            (stage::Mail_Request{.to = "support@quorvane.example",
                                 .subject = "Electrical Velmora Support",
                                 .body = "",
                                 .is_html = true}));
  // The address must reach the service exactly as it was set in the properties.
  services.clear();
  Tap(*Find("Main_Menu_Contact_Twitter"));
  stage.advance(150);
  ASSERT_EQ(services.calls_of(Kind::open_url).size(), 1u);
  EXPECT_EQ(services.calls_of(Kind::open_url)[0].text, "https://social.example/quorvane");
}

// No address is set here, unlike in the test before, so the dimming follows from the properties
// the application comes with.
TEST_F(Menu, TheShippedSocialAddressesAreEmptySoTheirIconsShowDimmed) {
  Open_Menu();
  Open_View("Contact_Us");
  for (const char* icon : {"Facebook", "Twitter"}) {
    SCOPED_TRACE(icon);
    EXPECT_FLOAT_EQ(Find(std::string("Main_Menu_Contact_") + icon)->alpha, 0.45f);
    services.clear();
    Tap(*Find(std::string("Main_Menu_Contact_") + icon));
    stage.advance(150);
    EXPECT_TRUE(services.calls().empty());
  }
}

TEST_F(Menu, AnotherApplicationsRowOpensItsStorePage) {
  // The two entries differ in every field, so the store request shows which row was read. The list
  // is replaced before the view opens, as the table is built from it.
  D().Language_Text["More_Applications_List"] = nlohmann::json::array(
      {{{"Name", "First"}, {"Icon", 45}, {"Apple", "111111111"}, {"Android", "com.example.first"}},
       {{"Name", "Second"}, {"Icon", 46}, {"Apple", "222222222"}, {"Android", "com.example.second"}}});
  Open_Menu();
  Open_View("More_Applications");
  auto* table = Find_As<stage::Table_View>("Main_Menu_Applications_List");
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->row_count(), 2u);
  // Rows count from zero, so this is the height of the second one.
  EXPECT_FLOAT_EQ(table->row_height(1), 50);
  auto* second = Find_Text(table, "Second");
  ASSERT_NE(second, nullptr);

  services.clear();
  // The tap lands on the row's text and must still count as a tap on the row.
  Tap(*second);
  stage.advance(50);
  const auto pages = services.calls_of(Kind::show_store_page);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].store, (stage::Store_Request{.apple_id = "222222222",
                                                  .android_id = "com.example.second",
                                                  .supported_stores = {"google", "amazon"}}));

  // Rotating rebuilds the list.
  Use_Screen(480, 320, stage::Orientation::landscape_left);
  // The table is looked up again because rotating replaced it; the pointer from before must not be
  // used any more.
  table = Find_As<stage::Table_View>("Main_Menu_Applications_List");
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->row_count(), 2u);
  // The screen is 480 wide and the panel covers 120 of it, which leaves 360 for the list.
  EXPECT_FLOAT_EQ(table->view_width(), 360);
}

// Every test starts with the settings view open over settings that differ from the defaults. Ask
// brings up a restore button's question and Answer taps one of its buttons; a test calls them in
// that order.
class Restore : public Menu {
 protected:
  // Celsius, metric and the light theme chosen, as the settings window leaves them; the
  // other fields hold values restoring must keep.
  void SetUp() override {
    // The base set-up comes first, because everything below works through the application it
    // settles.
    Menu::SetUp();
    D().Write_Settings([](velmora::Settings_Record& r) {
      r.Temperature = "Celsius";
      r.Measurement = "Metric";
      r.Theme = "Light";
      r.Code_Release = "NEC 2011";
      r.Bender_Type = "Other Bender";
      // One help flag that is not zero: restoring the settings must keep it, and resetting the
      // tutorials must clear it. With all flags at zero neither would show.
      velmora::User_Settings::Set_First_Help(r, 40, 1);
    });
    // The colours and units in use are brought in line with the record, so that the tests start
    // light and metric and a return to the defaults can be seen.
    app->Properties->Colors = app->Properties->Load_Theme();
    D().Units = velmora::Derive_Units("Metric", "Celsius");
    Open_Menu();
    Open_View("Settings");
    // A fatal failure in SetUp keeps the test's body from running, so the tests may rely on the
    // view being open.
    ASSERT_EQ(Value_Shown("Theme"), "Light");
  }
  // The alert's flag must be up as soon as the press animation ends. A failed ASSERT leaves only
  // this helper, and the calling test goes on.
  void Ask(const std::string& button, const char* title) {
    Touch(button);
    ASSERT_TRUE(F().User_Alert_Active);
    // Zoomed in, and its dimmed area settled so that a tap on it counts.
    stage.advance(600);
    ASSERT_NE(Find_Text(app->Top_Layer.get(), title), nullptr);
  }
  // Taps without advancing the stage, so the caller can check what the answer does at once and
  // what it does only later.
  void Answer(const std::string& caption) {
    auto* button = Alert_Button(caption);
    ASSERT_NE(button, nullptr) << caption;
    Tap(*button);
  }
  // Loaded from the theme by name and not taken from the colours in use, which are what the tests
  // check.
  velmora::Color Dark(const char* key) { return app->Themes->Load_Named("Dark").Get(key); }
  // Turns a drawn object's colour into the theme's type, so that Near can compare the two.
  static velmora::Color Of(const stage::Color& c) { return {c.r, c.g, c.b, c.a}; }
  // Compares red, green and blue within a millionth, which absorbs float rounding; alpha is not
  // compared.
  static bool Near(const velmora::Color& a, const velmora::Color& b) {
    return std::fabs(a.Red - b.Red) < 1e-6 && std::fabs(a.Green - b.Green) < 1e-6 && std::fabs(a.Blue - b.Blue) < 1e-6;
  }
};

TEST_F(Restore, SettingsGoBackToTheDefaultsAndTheSceneIsRebuiltASecondLater) {
  // Read from the file and not from memory, so that the kept fields are compared as they were
  // stored.
  const auto before = Document();
  bool old_handler_ran = false;
  // Installed in the scene's name, so it must go when the scene goes. The flag would show a call
  // that still reached it.
  F().Current_Scene_Orientation_Handler.Install(Scene_Owner(), [&](const velmora::Orientation_Request&) {
    old_handler_ran = true;
    return true;
  });
  Ask("Restore_Settings", "Restore Settings");
  Answer("Yes");

  // No time has passed since the tap: the file must already be written when the tap returns.
  // Language is stored as the number 1, although the list shows it as English.
  auto after = Document();
  EXPECT_EQ(after["Language"], 1);
  EXPECT_EQ(after["Measurement"], "Standard");
  EXPECT_EQ(after["Code_Release"], "NEC 2023");
  EXPECT_EQ(after["Temperature"], "Fahrenheit");
  EXPECT_EQ(after["Theme"], "Dark");
  EXPECT_EQ(after["Bender_Type"], "Hand Bender");
  for (const char* kept : {"Accepted", "Whats_New_Number", "First_Help", "Toggle"}) {
    SCOPED_TRACE(kept);
    EXPECT_EQ(after[kept], before[kept]);
  }
  // The comparison above only proves that nothing changed; this proves that the kept flag is the 1
  // written in SetUp.
  EXPECT_EQ(velmora::User_Settings::First_Help(velmora::User_Settings::From_Json(after), 40), 1);
  // The record in memory and the file must agree, or a later write could bring old values back.
  EXPECT_EQ(D().Settings, velmora::User_Settings::From_Json(after));

  // Dark again at once: the header, the panel and the window.
  EXPECT_TRUE(Near(app->Properties->Colors.Get("Main_Menu_Background_Color"), Dark("Main_Menu_Background_Color")));
  // These checks read the fill and text colours of the objects on the screen, since new theme
  // colours alone would not prove that anything was redrawn.
  EXPECT_TRUE(Near(Of(Find_As<stage::Rect>("Main_Menu_Panel_Background")->fill), Dark("Main_Menu_Background_Color")));
  EXPECT_TRUE(Near(Of(Find_As<stage::Rect>("Main_Menu_Secondary_Window_Background")->fill),
                   Dark("Main_Menu_Second_Background_Color")));
  EXPECT_TRUE(Near(Of(Find_As<stage::Rect>("Settings_Button")->fill), Dark("Main_Menu_Button_Background_Color")));
  EXPECT_TRUE(Near(Of(Find_As<stage::Text>("Main_Menu_Setting_Label_Theme")->color), Dark("Main_Menu_Text_Color")));

  // The units are derived from the settings, so they have to change with them: Metric and Celsius
  // become inches and degrees Fahrenheit.
  EXPECT_EQ(D().Units.Measurement, "Standard");
  EXPECT_EQ(D().Units.Measurement_Small, "\"");
  EXPECT_EQ(D().Units.Temperature_Symbol, "\u00B0F");
  // Each value is checked both on the screen and in the map, because a rotation would redraw the
  // list from the map.
  for (auto [setting, value] : {std::pair{"Language", "English"}, std::pair{"Code Release", "NEC 2023"},
                                std::pair{"Measurement", "Standard"}, std::pair{"Temperature", "Fahrenheit"},
                                std::pair{"Theme", "Dark"}}) {
    EXPECT_EQ(Value_Shown(setting), value);
    EXPECT_EQ(H().Settings_Values_Shown.at(setting), value);
  }

  // The scene is taken away now and entered again 1000 ms later; its old layout
  // handler no longer runs.
  F().Current_Scene_Orientation_Handler({stage::Orientation::portrait});
  EXPECT_FALSE(old_handler_ran);
  EXPECT_EQ(Scene(), nullptr);
  // 950 ms is just short of the 1000 ms wait and the next 100 ms carry it to 1050, so the scene
  // must come back between the two checks.
  stage.advance(950);
  EXPECT_EQ(Scene(), nullptr);
  stage.advance(100);
  EXPECT_NE(Scene(), nullptr);
  // The menu with its settings view outlives the exchange of the scene under it, while the
  // question does not.
  stage.advance(1000);
  EXPECT_TRUE(H().Main_Menu_Active);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Active);
  EXPECT_EQ(View_Shown(), "Settings");
  EXPECT_FALSE(F().User_Alert_Active);
}

TEST_F(Restore, ResetTutorialsZeroesOnlyTheHelpFlagsAndReloadsNothing) {
  const auto before = Document();
  // Kept for its address: a scene taken away and entered again would be missing or, as a rule,
  // another object.
  auto* scene = Scene();
  Ask("Restore_First_Help", "Reset Tutorials");
  Answer("Yes");
  auto after = Document();
  ASSERT_TRUE(after["First_Help"].is_array());
  // The whole array is compared, all 217 entries, so flag 40 must have gone from 1 to 0 and the
  // length must be unchanged.
  EXPECT_EQ(after["First_Help"], nlohmann::json(std::vector<int>(217, 0)));
  // With the flags taken out of both documents, the rest is compared as a whole, and a change to
  // any other field fails.
  after.erase("First_Help");
  auto expected = before;
  expected.erase("First_Help");
  EXPECT_EQ(after, expected);
  // Longer than the 1000 ms after which restoring the settings enters the scene again, so a reload
  // started here would show.
  stage.advance(1500);
  EXPECT_EQ(Scene(), scene);
  EXPECT_EQ(Value_Shown("Theme"), "Light");
  EXPECT_EQ(D().Units.Temperature_Symbol, "\u00B0C");
}

// A device that refuses the write: the user is told once the question has gone, as the
// settings window's Save does.
TEST_F(Restore, ARefusedWriteIsReportedForBothRestoreButtons) {
  // Both buttons are tried in one run, so the second question also proves that a failed restore
  // leaves the menu usable.
  for (auto [button, title] : {std::pair{"Restore_Settings", "Restore Settings"},
                               std::pair{"Restore_First_Help", "Reset Tutorials"}}) {
    SCOPED_TRACE(button);
    Ask(button, title);
    {
      // The limit covers only the answer, during which the file is written. It ends with the
      // block, before the report is waited for.
      File_Size_Limit full_device(16);
      Answer("Yes");
    }
    // The question has to go before the report can come, so the report is looked for only after
    // 400 ms.
    stage.advance(400);
    EXPECT_NE(Find_Text(app->Top_Layer.get(), "Please Try Again"), nullptr);
    // The alert's message is drawn with a line break at its end, and the text looked for has to
    // carry it too.
    EXPECT_NE(Find_Text(app->Top_Layer.get(),
                        velmora::Language(*app, "Settings", "Alert_Message_Save_Failed") + "\n"),
              nullptr);
    // Dismissed, and the menu is still there to try again.
    ASSERT_NE(Alert_Button("OK"), nullptr);
    Tap(*Alert_Button("OK"));
    // Lets the report fade out, and also outlasts the 1000 ms after which a restore that had
    // worked would rebuild the scene.
    stage.advance(2000);
    EXPECT_FALSE(F().User_Alert_Active);
  }
}

TEST_F(Restore, CancelOrTheDimmedAreaChangesNothing) {
  struct Case {
    const char* button;
    const char* title;
    bool by_background;
  };
  const Case cases[] = {
      {"Restore_Settings", "Restore Settings", false},
      {"Restore_First_Help", "Reset Tutorials", false},
      {"Restore_Settings", "Restore Settings", true},
  };
  // Scene and document are noted once, before the loop, so that a small change in an early case
  // cannot become the measure for a later one.
  auto* scene = Scene();
  const auto before = Document();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.by_background ? " by the background" : " by Cancel"));
    Ask(c.button, c.title);
    // The point 5, 5 lies in the screen's corner, on the dimmed area and clear of the alert's
    // buttons.
    if (c.by_background) Tap(5, 5);
    else Answer("Cancel");
    // The dimmed area fades out for 500 ms and takes touches until it has gone.
    stage.advance(600);
    EXPECT_FALSE(F().User_Alert_Active);
    EXPECT_EQ(Document(), before);
  }
  // A scene change set off by the last case would come up to 1000 ms later, so the scene is
  // compared only after that.
  stage.advance(1500);
  EXPECT_EQ(Scene(), scene);
  EXPECT_EQ(D().Units.Temperature_Symbol, "\u00B0C");
  EXPECT_EQ(Value_Shown("Measurement"), "Metric");
}

// The places expected in one orientation. Portrait computes the icon's height and the labels'
// steps from the screen, so icon_y, value_below and the labels' y are read for landscape only, and
// icon_size is an upper bound in portrait.
struct Layout_Case {
  const char* what;
  int width, height;
  stage::Orientation orientation;
  // The tops are one button height and a gap of 1 apart: in landscape 31, 74, 117 and 160 with a
  // height of 42. The restore buttons carry the same step on, at 203 and 246.
  float button_top[4], button_height;
  float information_y;
  float restore_top[2];
  float icon_x, icon_y, icon_size, icon_alpha;
  stage::Point label[5];  // Language, Code Release, Measurement, Temperature, Theme
  float value_below;
  stage::Point contact[4];  // Email, Website, Facebook, Twitter
};

// Every label of the settings view keeps clear of the settings icon above it (where the
// icon is not a faded backdrop) and of every value button, and every button and label
// lies on the screen, on tall, 4:3 and wide screens, at the standard and the largest
// text size.
TEST_F(Menu, SettingsLabelsKeepClearOfTheIconAndTheButtons) {
  const char* settings[] = {"Language", "Code Release", "Measurement", "Temperature", "Theme", "Text Size"};
  struct Screen {
    int width, height;
    stage::Orientation orientation;
  };
  // Three shapes, 2:3, 3:4 and 9:16, each upright and turned; 1080x1920 and 270x480 share a shape
  // at different sizes.
  const Screen screens[] = {{320, 480, stage::Orientation::portrait},  {768, 1024, stage::Orientation::portrait},
                            {1080, 1920, stage::Orientation::portrait}, {270, 480, stage::Orientation::portrait},
                            {480, 320, stage::Orientation::landscape_left},
                            {1024, 768, stage::Orientation::landscape_left},
                            {1920, 1080, stage::Orientation::landscape_left},
                            {480, 270, stage::Orientation::landscape_left}};
  for (const char* size : {"Standard", "Largest"}) {
    SCOPED_TRACE(size);
    // Set in memory before the menu opens, so that the view is built in this size.
    app->Data->Settings.Text_Size = size;
    Open_Menu();
    Open_View("Settings");
    for (const auto& screen : screens) {
      SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
      Use_Screen(screen.width, screen.height, screen.orientation);
      auto* icon = Find("Main_Menu_Settings_Icon");
      ASSERT_NE(icon, nullptr);
      const auto vp = stage.viewport();
      // The visible part need not begin at 0, 0, so the box starts at the viewport's origin.
      const stage::Rect_F screen_box{vp.origin_x, vp.origin_y, vp.visible_width, vp.visible_height};
      for (const char* name : settings) {
        SCOPED_TRACE(name);
        auto* label_text = dynamic_cast<stage::Text*>(Find(std::string("Main_Menu_Setting_Label_") + name));
        ASSERT_NE(label_text, nullptr);
        const auto label = label_text->content_bounds();
        // A faded icon is a backdrop the labels may cross, and a hidden one cannot be in their
        // way.
        if (icon->alpha == 1 && icon->visible) {
          EXPECT_TRUE(label.intersect(icon->content_bounds()).empty());
        }
        // The label's own button is among these, so a label may not reach down into its own value
        // either.
        for (const char* other : settings) {
          const auto button = Find(std::string("Main_Menu_Setting_Button_") + other)->content_bounds();
          EXPECT_TRUE(label.intersect(button).empty()) << other;
        }
        const auto own = Find(std::string("Main_Menu_Setting_Button_") + name)->content_bounds();
        // Half a unit of rounding is allowed on each side: on a screen starting at 0, a left edge
        // of -0.4 passes and one of -0.6 fails.
        const auto inside = [&](const stage::Rect_F& box) {
          return box.x >= screen_box.x - 0.5f && box.y >= screen_box.y - 0.5f &&
                 box.right() <= screen_box.right() + 0.5f && box.bottom() <= screen_box.bottom() + 0.5f;
        };
        EXPECT_TRUE(inside(own));
        EXPECT_TRUE(inside(label));
        // Labels never shrink below the type of the standard size on the screens it holds them.
        if (std::string(size) == "Largest" && vp.visible_height >= 560) {
          EXPECT_GT(label_text->font_size(), 20.f);
        }
      }
    }
    // The next size needs a closed menu: Open_Menu would otherwise close this one, and the view
    // would not be built anew.
    H().Main_Menu_Window_Close();
    stage.advance(2000);
  }
}

// The panel's labels ("Contact Us", "Restore Settings") keep clear of the edge of the
// panel's shown part on every screen, in smaller type where they must.
TEST_F(Menu, ColumnLabelsKeepClearOfThePanelsEdge) {
  // Sizes are given upright; for landscape the loop swaps width and height.
  const std::pair<int, int> screens[] = {{320, 480}, {768, 1024}, {1536, 2048}, {1080, 1920}};
  Open_Menu();
  Open_View("Settings");
  for (const auto& [w, h] : screens)
    for (auto orientation : {stage::Orientation::portrait, stage::Orientation::landscape_left}) {
      const bool landscape = stage::is_landscape(orientation);
      SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + (landscape ? " landscape" : ""));
      Use_Screen(landscape ? h : w, landscape ? w : h, orientation);
      stage.advance(600);
      // The panel's background reaches beyond the screen's left side, so the edge is measured from
      // the visible origin and not from the panel's own bounds.
      const float edge = stage.viewport().origin_x + velmora::main_menu::Panel_Shown;
      for (const char* name : {"Settings", "Contact_Us", "More_Applications", "Rate_Us", "Restore_Settings",
                               "Restore_First_Help"}) {
        auto* button = dynamic_cast<stage::Group*>(Find(name));
        ASSERT_NE(button, nullptr) << name;
        const stage::Text* label = nullptr;
        // The label has no name to look for, so it is found by its type among the button's
        // children.
        for (const auto& child : button->children())
          if (auto* t = dynamic_cast<const stage::Text*>(child.get())) label = t;
        ASSERT_NE(label, nullptr) << name;
        // At least 4 units must stay free before the edge. The type may shrink for that, but not
        // below 10.
        EXPECT_LE(label->content_bounds().x + label->content_bounds().w, edge - 4) << name;
        EXPECT_GE(label->font_size(), 10) << name;
      }
    }
}

TEST_F(Menu, RotationLaysOutThePanelAndEveryViewInBothOrientations) {
  const Layout_Case cases[] = {
      {"landscape",
       480, 320, stage::Orientation::landscape_left,
       {31, 74, 117, 160}, 42, 305,
       {203, 246},
       300, 175, 200, 0.25f,
       {{210, 55.83f}, {210, 249.17f}, {390, 55.83f}, {390, 152.5f}, {210, 152.5f}},
       35,
       {{230, 105}, {230, 245}, {370, 105}, {370, 245}}},
      {"portrait",
       320, 480, stage::Orientation::portrait,
       {41, 92, 143, 194}, 50, 465,
       {245, 296},
       220, 110, 120, 1,
       {{220, 170}, {220, 231.67f}, {220, 293.33f}, {220, 355}, {220, 416.67f}},
       32,
       {{220, 95}, {220, 205}, {220, 315}, {220, 425}}},
  };
  const char* entries[] = {"Settings", "Contact_Us", "More_Applications", "Rate_Us"};
  const char* settings[] = {"Language", "Code Release", "Measurement", "Temperature", "Theme"};
  const char* contacts[] = {"Email", "Website", "Facebook", "Twitter"};
  // The table's numbers are rounded to two decimals, such as 55.83 for 55.8333, and this tolerance
  // absorbs that.
  constexpr float Near_Enough = 0.05f;

  Open_Menu();
  Open_View("Settings");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Use_Screen(c.width, c.height, c.orientation);
    EXPECT_FLOAT_EQ(Panel()->x, 0);
    const auto panel = Find("Main_Menu_Panel_Background")->content_bounds();
    // From -200 with a width of 320 the panel ends at 120, exactly where the window's background
    // begins.
    EXPECT_FLOAT_EQ(panel.x, -200);
    EXPECT_FLOAT_EQ(panel.y, c.button_top[0] - 1);
    EXPECT_FLOAT_EQ(panel.w, 320);
    EXPECT_FLOAT_EQ(panel.y + panel.h, static_cast<float>(c.height));
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(entries[i]);
      const auto b = Find(std::string(entries[i]) + "_Button")->content_bounds();
      // From -81 with a width of 200 a button ends at 119, one unit inside the panel's edge.
      EXPECT_FLOAT_EQ(b.x, -81);
      EXPECT_FLOAT_EQ(b.w, 200);
      EXPECT_FLOAT_EQ(b.y, c.button_top[i]);
      EXPECT_FLOAT_EQ(b.h, c.button_height);
    }
    EXPECT_NEAR(Centre(*Find("Main_Menu_Information")).y, c.information_y, 1);
    // The middle of the 120 units the panel shows.
    EXPECT_NEAR(Centre(*Find("Main_Menu_Information")).x, 60, 1);
    for (int i = 0; i < 2; ++i) {
      const auto b = Find(i == 0 ? "Restore_Settings_Button" : "Restore_First_Help_Button")->content_bounds();
      EXPECT_FLOAT_EQ(b.y, c.restore_top[i]);
      EXPECT_FLOAT_EQ(b.h, c.button_height);
      EXPECT_FLOAT_EQ(b.x, -81);
    }
    const auto window = Find("Main_Menu_Secondary_Window_Background")->content_bounds();
    EXPECT_FLOAT_EQ(window.x, 120);
    EXPECT_FLOAT_EQ(window.y, c.button_top[0] - 1);
    // The background may run past the right side of the screen, but it must not fall short of it.
    EXPECT_GE(window.x + window.w, static_cast<float>(c.width));

    auto* icon = Find("Main_Menu_Settings_Icon");
    EXPECT_NEAR(Centre(*icon).x, c.icon_x, Near_Enough);
    EXPECT_FLOAT_EQ(icon->alpha, c.icon_alpha);
    const bool portrait = !stage::is_landscape(c.orientation);
    if (!portrait) {
      EXPECT_NEAR(Centre(*icon).y, c.icon_y, Near_Enough);
      EXPECT_NEAR(icon->content_bounds().w, c.icon_size, Near_Enough);
    } else {
      // Portrait sizes the icon to the room the rows leave it, just under the header; a
      // screen as short as 4:3 leaves the six rows no room for it.
      const auto b = icon->content_bounds();
      const bool short_screen = stage.viewport().visible_height < 500;
      EXPECT_EQ(icon->visible, !short_screen);
      if (!short_screen) {
        EXPECT_NEAR(b.y, c.button_top[0] - 1 + 8, Near_Enough);
        EXPECT_GE(b.w, 60);
        EXPECT_LE(b.w, c.icon_size);
      }
    }
    // The first step is known at the second label, so steps are compared from the third label on.
    float last_step = 0;
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(settings[i]);
      auto* label = Find(std::string("Main_Menu_Setting_Label_") + settings[i]);
      auto* button = Find(std::string("Main_Menu_Setting_Button_") + settings[i]);
      EXPECT_NEAR(label->x, c.label[i].x, Near_Enough);
      EXPECT_NEAR(Centre(*button).x, c.label[i].x, Near_Enough);
      EXPECT_NEAR(button->content_bounds().w, 160, Near_Enough);
      if (!portrait) {
        EXPECT_NEAR(label->y, c.label[i].y, Near_Enough);
        // The button's centre lies 35 below the label's place: Language at 55.83 has its value at
        // 90.83.
        EXPECT_NEAR(Centre(*button).y, c.label[i].y + c.value_below, Near_Enough);
        continue;
      }
      // One column at equal steps, each label just above its own button.
      const auto l = label->content_bounds(), v = button->content_bounds();
      EXPECT_NEAR(v.y - l.bottom(), 2, 0.5);
      if (i > 0) {
        auto* above = Find(std::string("Main_Menu_Setting_Label_") + settings[i - 1]);
        const float step = label->y - above->y;
        if (i > 1) {
          EXPECT_NEAR(step, last_step, 0.01);
        }
        last_step = step;
      }
    }
  }

  // The contact view, opened in portrait and turned.
  Touch("Contact_Us");
  // Time for the settings view to slide away and the contact view to slide in after it.
  stage.advance(1200);
  ASSERT_EQ(View_Shown(), "Contact_Us");
  // The loop above ended in portrait, so landscape comes first here and both steps really turn the
  // screen.
  for (const auto* c : {&cases[0], &cases[1]}) {
    SCOPED_TRACE(c->what);
    Use_Screen(c->width, c->height, c->orientation);
    for (int i = 0; i < 4; ++i) {
      SCOPED_TRACE(contacts[i]);
      auto* icon = Find(std::string("Main_Menu_Contact_") + contacts[i]);
      EXPECT_NEAR(Centre(*icon).x, c->contact[i].x, Near_Enough);
      EXPECT_NEAR(Centre(*icon).y, c->contact[i].y, Near_Enough);
    }
  }
}

TEST_F(Menu, RotatingWhileTheViewSlidesInLetsItArriveInItsNewPlace) {
  Open_Menu();
  Touch("Settings");
  // 100 ms into the window's slide of 350 ms, so the rotation meets it halfway.
  stage.advance(100);
  Use_Screen(480, 320, stage::Orientation::landscape_left);
  EXPECT_TRUE(H().Main_Menu_Secondary_Window_Transition);
  // The restore buttons wait off the left side until the window has arrived, and rotating must not
  // bring them in early.
  EXPECT_FLOAT_EQ(Restore_Buttons()->x, -200);
  // A full window slide and a full restore slide, counted from the rotation, are enough even if
  // the slide starts over.
  stage.advance(Window_Slide + Restore_Slide);
  EXPECT_FLOAT_EQ(Window()->x, 0);
  EXPECT_FLOAT_EQ(Restore_Buttons()->x, 0);
  // 203 is the button's top in landscape; in portrait it would be 245, so the buttons arrived in
  // the new layout.
  EXPECT_FLOAT_EQ(Find("Restore_Settings_Button")->content_bounds().y, 203);
}

}  // namespace
}  // namespace menu_test
