// The application from launch to the home scene, driven headless on the manual clock.
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "stage/host/headless_host.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/functions.h"
#include "velmora/core/user_settings.h"

namespace fs = std::filesystem;

namespace {

class StartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Of this process too: the plain and the sanitizer builds (and other checkouts) run
    // the same tests at the same time.
    documents = fs::temp_directory_path() /
                ("velmora-start-" + std::to_string(::getpid()) + "-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(documents);
    fs::create_directories(documents);
  }
  void TearDown() override {
    host.reset();
    storage.reset();
    fs::remove_all(documents);
  }
  void Write_Settings(const nlohmann::json& record) { std::ofstream(documents / "User_Settings.json") << record.dump(); }
  nlohmann::json Read_Settings() {
    std::ifstream in(documents / "User_Settings.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  nlohmann::json Accepted_Settings(double whats_new) {
    return {{"Toggle", false}, {"Accepted", true}, {"Language", 1}, {"Measurement", "Standard"},
            {"Code_Release", "NEC 2014"}, {"Temperature", "Fahrenheit"}, {"Theme", "Dark"},
            {"Whats_New_Number", whats_new}, {"Bender_Type", "Hand Bender"},
            {"First_Help", std::vector<int>(217, 0)}};
  }
  void Start(stage::Orientation orientation = stage::Orientation::portrait) {
    host = std::make_unique<stage::Headless_Host>(
        stage::Headless_Options{.width = 1080, .height = 1920, .orientation = orientation, .documents = documents});
    ASSERT_TRUE(host->start([this](stage::App_Context& c) {
      storage = std::make_unique<stage::storage>(c.documents);
      auto made = std::make_shared<velmora::App>(velmora::App_Environment{
          .Stage = c.stage, .Services = c.services, .System = c.system, .Storage = *storage, .Flags = &c.flags});
      app = made.get();
      return made;
    }));
  }
  // Whether a text on screen holds `part` (a long message is wrapped over lines).
  bool Text_Shown(const std::string& part) {
    for (const auto& t : host->visible_texts())
      if (t.content.find(part) != std::string::npos) return true;
    return false;
  }
  bool Flag(const std::string& name) {
    for (auto& [n, v] : host->flags().read())
      if (n == name) return v;
    ADD_FAILURE() << "no flag " << name;
    return false;
  }
  fs::path documents;
  std::unique_ptr<stage::storage> storage;
  std::unique_ptr<stage::Headless_Host> host;
  velmora::App* app = nullptr;
};

const char* Whats_New_Title = "What's New";

}  // namespace

TEST_F(StartTest, FirstStartShowsTermsAndTheNoticeOnlyASecondAfterAccepting) {
  Start();
  // The defaults are on disk at once, laid out with line breaks and tabs.
  auto settings = Read_Settings();
  ASSERT_TRUE(settings.is_object());
  EXPECT_EQ(settings["Accepted"], false);
  EXPECT_EQ(settings["Whats_New_Number"], 0);
  {
    std::ifstream in(documents / "User_Settings.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(text.find("\n\t"), std::string::npos);
  }
  EXPECT_TRUE(Flag("Block_Touches"));
  EXPECT_TRUE(Flag("User_Agreement_Transition"));
  host->advance(250 + 450);
  EXPECT_TRUE(Flag("User_Agreement_Active"));
  EXPECT_FALSE(Flag("User_Agreement_Transition"));
  host->advance(2000);
  // The home scene waits for the terms: no list yet, and no notice.
  EXPECT_FALSE(Flag("Scene_Selection_Window_Transition"));
  EXPECT_FALSE(Flag("Scene_Selection_Window_Active"));
  EXPECT_FALSE(host->text_visible(Whats_New_Title));
  EXPECT_FALSE(host->text_visible("Conductor Ampacity"));

  ASSERT_TRUE(host->tap_text("Accept"));
  settings = Read_Settings();
  EXPECT_EQ(settings["Accepted"], true);
  EXPECT_EQ(settings["Whats_New_Number"], 2000);
  host->advance(990);
  EXPECT_FALSE(host->text_visible(Whats_New_Title));
  host->advance(20);
  EXPECT_TRUE(Flag("User_Alert_Active"));
  EXPECT_FALSE(Flag("User_Agreement_Active"));
  host->advance(400);
  EXPECT_TRUE(host->text_visible(Whats_New_Title));
  // The list was offered once the terms window had gone.
  EXPECT_TRUE(Flag("Scene_Selection_Window_Active"));
  EXPECT_TRUE(Flag("Block_Touches"));
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(400);
  EXPECT_FALSE(Flag("Block_Touches"));
  EXPECT_FALSE(Flag("User_Alert_Active"));
}

TEST_F(StartTest, DeclineEndsTheAppWithoutWriting) {
  Start();
  const auto before = Read_Settings();
  host->advance(800);
  ASSERT_TRUE(host->tap_text("Decline"));
  EXPECT_TRUE(host->ended());
  EXPECT_EQ(Read_Settings(), before);
}

TEST_F(StartTest, AcceptedWithThisNumberShowsNoNoticeAndTheButtonsRespond) {
  Write_Settings(Accepted_Settings(2000));
  Start();
  EXPECT_FALSE(Flag("Block_Touches"));
  EXPECT_FALSE(Flag("User_Agreement_Transition"));
  host->advance(3000);
  EXPECT_FALSE(host->text_visible(Whats_New_Title));
  EXPECT_TRUE(Flag("Scene_Selection_Window_Active"));
  EXPECT_FALSE(Flag("Block_Touches"));
  for (const char* name : {"Conductor Ampacity", "Motor Full-Load Current", "Circular Mils"})
    EXPECT_TRUE(host->text_visible(name)) << name;
  // The header's buttons respond at once: the menu button's press animation runs.
  host->tap(20, app->Header->Bottom_Of_Header - 20);
  EXPECT_TRUE(app->Functions->Button_Animation_Running());
}

TEST_F(StartTest, AnotherNumberShowsTheNoticeAfter1500msAndStoresTheNumberFirst) {
  Write_Settings(Accepted_Settings(1500));
  Start();
  EXPECT_TRUE(Flag("Block_Touches"));
  EXPECT_EQ(Read_Settings()["Whats_New_Number"], 2000);  // stored before it is shown
  host->advance(1490);
  EXPECT_FALSE(Flag("User_Alert_Active"));
  host->advance(20);
  EXPECT_TRUE(Flag("User_Alert_Active"));
}

// The first start with editions says which edition answers now: a stored "NEC 2011",
// always answered from 2014, becomes "NEC 2014" and stays there; a stored 2014 stays.
TEST_F(StartTest, TheEditionsNoticeNamesTheEditionTheAnswersNowUse) {
  for (const char* stored : {"NEC 2011", "NEC 2014"}) {
    SCOPED_TRACE(stored);
    auto record = Accepted_Settings(1999);
    record["Code_Release"] = stored;
    Write_Settings(record);
    Start();
    EXPECT_EQ(Read_Settings()["Code_Release"], "NEC 2014");
    host->advance(1510);
    EXPECT_TRUE(host->text_visible(Whats_New_Title));
    std::string notice;
    for (const auto& t : host->visible_texts()) notice += t.content + " ";
    EXPECT_NE(notice.find("follow NEC 2014"), std::string::npos) << notice;
    EXPECT_NE(notice.find("Code Release"), std::string::npos) << notice;
    host.reset();
    app = nullptr;
  }
}

TEST_F(StartTest, ToggleTrueResetsToTheDefaultsAndAsksForTheTermsAgain) {
  auto record = Accepted_Settings(2000);
  record["Toggle"] = true;
  record["Theme"] = "Light";
  Write_Settings(record);
  Start();
  auto settings = Read_Settings();
  EXPECT_EQ(settings["Accepted"], false);
  EXPECT_EQ(settings["Theme"], "Dark");
  EXPECT_TRUE(Flag("User_Agreement_Transition"));
}

// A setting the application never writes goes back to its default alone, and the user
// is told once, after start, with where the file as it was has been kept.
TEST_F(StartTest, AnUnusableSettingIsSetBackAndToldOnceAfterStart) {
  auto record = Accepted_Settings(1500);  // the What's New notice is due as well
  record["Temperature"] = "Kelvin";
  record["Theme"] = "Light";
  Write_Settings(record);
  Start();
  EXPECT_EQ(app->Data->Units.Temperature, "Fahrenheit");
  EXPECT_TRUE(Flag("Block_Touches"));
  host->advance(990);
  EXPECT_FALSE(Flag("User_Alert_Active"));
  host->advance(400);
  EXPECT_TRUE(Text_Shown("Some settings could not be read and have been set back to their original values: "
                         "temperature. The file as it was has been kept as User_Settings.unreadable.json."));
  const auto settings = Read_Settings();
  EXPECT_EQ(settings["Temperature"], "Fahrenheit");
  EXPECT_EQ(settings["Theme"], "Light");  // the rest is kept
  EXPECT_EQ(settings["Accepted"], true);
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(1000);
  // Then the notice, which releases the header's buttons when it goes.
  EXPECT_TRUE(host->text_visible(Whats_New_Title));
  EXPECT_TRUE(Flag("Block_Touches"));
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(1000);
  EXPECT_FALSE(Flag("Block_Touches"));
  EXPECT_FALSE(Flag("User_Alert_Active"));

  // Told once: the next start finds the record whole.
  host.reset();
  Start();
  host->advance(3000);
  EXPECT_FALSE(Flag("User_Alert_Active"));
}

TEST_F(StartTest, AnUnreadableSettingsFileIsToldOverTheTerms) {
  std::ofstream(documents / "User_Settings.json") << "{\"Accepted\":true,";
  Start();
  host->advance(1400);
  EXPECT_TRUE(Text_Shown("The settings could not be read and have been set back to their original values"));
  EXPECT_TRUE(Flag("User_Agreement_Active"));
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(1000);
  ASSERT_TRUE(host->tap_text("Accept"));
  host->advance(2000);
  EXPECT_TRUE(velmora::User_Settings::From_Json(Read_Settings()).Accepted);
}

TEST_F(StartTest, LandscapeStartLaysTheHeaderOutThirtyHigh) {
  Write_Settings(Accepted_Settings(2000));
  Start(stage::Orientation::landscape_left);
  host->advance(20);
  EXPECT_EQ(app->Header->Header_Height, 30);
  EXPECT_EQ(app->Functions->Current_Orientation, stage::Orientation::landscape_left);
  host->advance(2000);
  EXPECT_TRUE(host->text_visible("Conductor Ampacity"));
  host->rotate(stage::Orientation::portrait);
  EXPECT_EQ(app->Header->Header_Height, 40);
  EXPECT_TRUE(host->text_visible("Conductor Ampacity"));
}

TEST_F(StartTest, ChoosingARowOpensTheCalculationAfterTheWindowHasSlidAway) {
  Write_Settings(Accepted_Settings(2000));
  Start();
  host->advance(2000);
  ASSERT_TRUE(Flag("Scene_Selection_Window_Active"));
  ASSERT_TRUE(host->tap_text("Circular Mils"));
  // A second row touched while the window slides away does nothing more.
  host->tap_text("Conductor Area");
  EXPECT_TRUE(Flag("Scene_Selection_Window_Transition"));
  host->advance(340);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  host->advance(20 + 250);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  EXPECT_EQ(stage::value_or<std::string>(app->Scenes->variable("Calculation_Name"), ""), "Circular Mils");
  EXPECT_EQ(stage::value_or<double>(app->Scenes->variable("Calculation_Image"), 0), 3);
  host->advance(1200);
  EXPECT_EQ(app->Header->Header_Title_Full_Text, "Circular Mils");
  EXPECT_EQ(app->Scenes->scene(velmora::App::Home_Scene_Name), nullptr);  // released once the new scene is up
  EXPECT_FALSE(Flag("Scene_Selection_Window_Active"));
  EXPECT_FALSE(Flag("Scene_Selection_Window_Transition"));
}

TEST_F(StartTest, HeaderTitleMovesOutAndBackTruncatedAndIsRetruncatedOnRotation) {
  Write_Settings(Accepted_Settings(2000));
  Start();
  host->advance(2000);
  auto& header = *app->Header;
  const std::string long_title = "Overhead Conductor Clearances Above Roofs And Final Grade";
  header.Set_Header_Text({long_title});
  host->advance(250);
  EXPECT_LT(header.Header_Title->y, header.Bottom_Of_Header - 20);  // on its way out of sight
  host->advance(250 + 100 + 500);
  const float centre = app->Stage.viewport().origin_y + 20;
  EXPECT_FLOAT_EQ(header.Header_Title->y, centre);
  const std::string shown = header.Header_Title->text();
  EXPECT_EQ(shown.substr(shown.size() - 3), "...");
  EXPECT_LE(header.Header_Title->width(), app->Stage.viewport().visible_width - 100);
  EXPECT_EQ(header.Header_Title_Full_Text, long_title);
  host->rotate(stage::Orientation::landscape_left);
  // Wider screen and a smaller size in landscape: more of the full text fits.
  EXPECT_GT(header.Header_Title->text().size(), shown.size());
  header.Set_Header_Text({"Box Fill"});
  host->advance(1200);
  EXPECT_EQ(header.Header_Title->text(), "Box Fill");
  header.Set_Header_Text({});  // no text: nothing happens
  host->advance(1200);
  EXPECT_EQ(header.Header_Title->text(), "Box Fill");
}

TEST_F(StartTest, TouchesOnTheBarNeverReachTheScene) {
  Write_Settings(Accepted_Settings(2000));
  Start();
  host->advance(2000);
  bool reached = false;
  auto* view = app->Scenes->view(velmora::App::Home_Scene_Name);
  ASSERT_NE(view, nullptr);
  auto probe = app->Stage.new_rect(*view, 160, app->Header->Bottom_Of_Header - 20, 320, 40);
  probe->on_touch = [&](const stage::Touch_Event&) { return reached = true; };
  host->tap(160, app->Header->Bottom_Of_Header - 20);
  EXPECT_FALSE(reached);
  EXPECT_FALSE(app->Functions->Button_Animation_Running());
}

TEST_F(StartTest, TermsAcceptedOnADeviceThatCannotStoreThemStayAcceptedForTheRun) {
  // A documents folder that can be neither read nor written: a file stands in its place.
  fs::remove_all(documents);
  std::ofstream(documents) << "not a folder";
  Start();
  host->advance(800);
  ASSERT_TRUE(host->tap_text("Accept"));
  host->advance(1500);
  // The refused write is told, then the notice waits its turn.
  EXPECT_TRUE(Text_Shown("Your acceptance could not be saved on this device"));
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(1000);
  if (host->text_visible(Whats_New_Title)) {
    ASSERT_TRUE(host->tap_text("OK"));
    host->advance(1000);  // the alert and its dimmed background gone
  }
  EXPECT_TRUE(app->Data->Settings.Accepted);

  // Opening a calculation marks its help as seen: a second write the device refuses, told too.
  ASSERT_TRUE(host->tap_text("Conductor Ampacity"));
  host->advance(1500);
  EXPECT_TRUE(Text_Shown("That this help was shown could not be saved on this device"));
  ASSERT_TRUE(host->tap_text("OK"));
  host->advance(1000);
  ASSERT_TRUE(Flag("Help_Window_Active"));
  app->Header->Help_Window_Close();
  host->advance(800);
  EXPECT_TRUE(app->Data->Settings.Accepted);
  EXPECT_EQ(velmora::User_Settings::First_Help(app->Data->Settings, 37), 1);

  // The header's menu button still opens the menu.
  host->tap(20, app->Header->Bottom_Of_Header - 20);
  host->advance(1000);
  EXPECT_TRUE(Flag("Main_Menu_Active"));
  app->Header->Main_Menu_Window_Close();
  host->advance(1000);

  // Entered again, the calculation knows from this run that its help has been seen.
  app->Functions->Change_Scene(velmora::App::Home_Scene_Name, {.time = 0});
  host->advance(1500);
  ASSERT_TRUE(host->tap_text("Conductor Ampacity"));
  host->advance(1500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  EXPECT_FALSE(Flag("Help_Window_Active") || Flag("Help_Window_Transition"));
  fs::remove(documents);
}

// The home list waits for the terms to go without waking the app: nothing is drawn or
// scheduled while the terms stand still, and the list comes once they are accepted.
TEST_F(StartTest, NothingIsDrawnOrScheduledWhileTheTermsWait) {
  Start();
  auto frames_in = [&](double ms) {
    const int before = host->frames_drawn();
    for (int i = 0; i < static_cast<int>(ms / stage::Stage::frame_ms); ++i) host->frame();
    return host->frames_drawn() - before;
  };
  EXPECT_GT(frames_in(2000), 10);  // the terms slide in
  ASSERT_TRUE(app->Header->User_Agreement_Active);
  EXPECT_EQ(frames_in(2000), 0);
  EXPECT_FALSE(host->stage().next_due());
  ASSERT_TRUE(host->tap_text("Accept"));
  frames_in(3000);
  EXPECT_TRUE(host->text_visible("Circular Mils"));
}

TEST_F(StartTest, NothingIsDrawnWhileNothingMoves) {
  Write_Settings(Accepted_Settings(2000));
  Start();
  auto frames_in = [&](double ms) {
    const int before = host->frames_drawn();
    for (int i = 0; i < static_cast<int>(ms / stage::Stage::frame_ms); ++i) host->frame();
    return host->frames_drawn() - before;
  };
  EXPECT_GT(frames_in(1000), 10);  // the home list slides in
  frames_in(3000);                 // and settles
  EXPECT_EQ(frames_in(2000), 0);
  // A tap on a row draws while the scene changes, then the new scene stands still too.
  ASSERT_TRUE(host->tap_text("Circular Mils"));
  EXPECT_GT(frames_in(1000), 10);
  frames_in(5000);
  EXPECT_EQ(frames_in(2000), 0);
  // Turning draws again once, at the least.
  host->rotate(stage::Orientation::landscape_left);
  EXPECT_GT(frames_in(1000), 0);
  frames_in(3000);
  EXPECT_EQ(frames_in(2000), 0);
}
