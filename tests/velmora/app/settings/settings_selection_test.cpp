// The settings selection window: opening and layout, the marks, Save with its effects
// and the scene rebuild, the ways of closing without saving, rotation and a failed save.

#include <fstream>
#include <sstream>

#include "support/file_size_limit.h"
#include "velmora/app/scenes/scene_fixture.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/core/user_settings.h"
#include "velmora/reference/catalogue.h"

namespace settings_test {
namespace {

using velmora::Calculation_Position::Conductor_Ampacity;

const std::vector<std::string> Temperatures{"Fahrenheit", "Celsius"};

class Settings_Selection : public scene_test::Scene {
 public:
  void SetUp() override {
    Scene::SetUp();
    Show_Stored_Values();
  }

  // What the settings list shows for the stored record.
  void Show_Stored_Values() {
    const auto& r = app->Data->Settings;
    app->Header->Settings_Values_Shown = {{"Language", "English"},
                                          {"Code Release", r.Code_Release},
                                          {"Measurement", r.Measurement},
                                          {"Temperature", r.Temperature},
                                          {"Theme", r.Theme}};
  }

  // Opens the window for a setting as its value button would, and lets it settle.
  void Open_Window(const std::string& name, const std::vector<std::string>& list, const std::string& caption) {
    app->Header->Show_Settings_Selection_Window({.List = list, .Name = name, .Parameters = {.Caption = caption}});
    stage.advance(600);
  }
  void Open_Temperature() { Open_Window("Temperature", Temperatures, "Temperature"); }

  using Toolkit::Find;
  stage::Object* Find(const std::string& name) { return Find(app->Header_Group.get(), name); }
  stage::Group* Window() { return dynamic_cast<stage::Group*>(Find("Settings_Selection_Window")); }
  stage::Rect* Piece(const std::string& name) { return dynamic_cast<stage::Rect*>(Find(name)); }
  stage::Table_View* Table() { return dynamic_cast<stage::Table_View*>(Find("Settings_Selection_Table")); }

  // The rows that show the tick, by index.
  std::vector<size_t> Ticked() {
    std::vector<size_t> ticked;
    auto* table = Table();
    if (!table) return ticked;
    for (size_t i = 0; i < table->row_count(); ++i)
      if (auto view = table->row_view(i); view && Find(view.get(), "Settings_Selection_Tick")) ticked.push_back(i);
    return ticked;
  }
  stage::Point Row_Centre(size_t i) { return Centre(*Table()->row_view(i)); }
  void Tap_Row(size_t i) {
    const auto c = Row_Centre(i);
    Tap(c.x, c.y);
  }
  // A button of the window by its caption.
  stage::Group* Button(const std::string& caption) {
    auto* window = Window();
    if (!window) return nullptr;
    for (const auto& child : window->children()) {
      auto* g = dynamic_cast<stage::Group*>(child.get());
      if (!g) continue;
      for (const auto& piece : g->children())
        if (auto* t = dynamic_cast<stage::Text*>(piece.get()); t && t->text() == caption) return g;
    }
    return nullptr;
  }
  void Press(const std::string& caption) {
    auto* button = Button(caption);
    ASSERT_NE(button, nullptr) << caption;
    Tap(*button);
  }

  std::string Raw_Settings() {
    std::ifstream in(documents / "User_Settings.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  nlohmann::json Stored() { return nlohmann::json::parse(Raw_Settings(), nullptr, false); }
  bool Closed() { return !app->Header->Settings_Selection_Active && !app->Header->Settings_Selection_Transition; }

  // The message of the open alert, "" when none is open.
  std::string Alert_Text(float size) {
    auto* top = app->Top_Layer.get();
    if (!top || top->size() == 0 || !F().User_Alert_Active) return "";
    auto* window = dynamic_cast<stage::Group*>(top->children().back().get());
    for (const auto& child : window->children())
      if (auto* t = dynamic_cast<stage::Text*>(child.get()); t && t->font_size() == size) return t->text();
    return "";
  }
};

TEST_F(Settings_Selection, OpensFromAboveAfterItsDelayAndIgnoresASecondRequest) {
  auto& h = *app->Header;
  h.Show_Settings_Selection_Window({.List = Temperatures, .Name = "Temperature", .Parameters = {.Caption = "Temperature"}});
  EXPECT_TRUE(h.Settings_Selection_Transition);
  EXPECT_FALSE(h.Settings_Selection_Active);
  const float above = -stage.viewport().visible_height;
  ASSERT_NE(Window(), nullptr);
  EXPECT_FLOAT_EQ(Window()->y, above);
  stage.advance(190);
  EXPECT_FLOAT_EQ(Window()->y, above);  // still waiting out its delay
  // A request while it moves changes nothing.
  h.Show_Settings_Selection_Window({.List = {"NEC 2011", "NEC 2014"}, .Name = "Code Release", .Parameters = {.Caption = "Code"}});
  stage.advance(370);
  EXPECT_TRUE(h.Settings_Selection_Active);
  EXPECT_FALSE(h.Settings_Selection_Transition);
  EXPECT_FLOAT_EQ(Window()->y, 0);
  EXPECT_EQ(Table()->row_count(), 2u);
  auto* title = dynamic_cast<stage::Text*>(Find("Settings_Selection_Window_Title"));
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Temperature Selection");
  EXPECT_FLOAT_EQ(title->font_size(), 22);
  EXPECT_EQ(title->font(), velmora::Bold_Font(*app));
  // And once it is open.
  h.Show_Settings_Selection_Window({.List = {"NEC 2011", "NEC 2014"}, .Name = "Code Release", .Parameters = {.Caption = "Code"}});
  stage.advance(600);
  EXPECT_EQ(title->text(), "Temperature Selection");
}

TEST_F(Settings_Selection, IsLaidOutForEachOrientation) {
  struct Case {
    stage::Orientation orientation;
    float band_shown, title_below;
  };
  for (const Case& c : {Case{stage::Orientation::portrait, 40, 20}, Case{stage::Orientation::landscape_left, 30, 15}}) {
    const bool landscape = stage::is_landscape(c.orientation);
    SCOPED_TRACE(landscape ? "landscape" : "portrait");
    Start(c.orientation);
    Show_Stored_Values();
    Open_Temperature();
    const auto& vp = stage.viewport();
    const float top = vp.origin_y, W = vp.visible_width, H = vp.visible_height;
    const float width = landscape ? H : W;
    const float left = vp.origin_x + (W - width) / 2;
    const float bottom = landscape ? top + H : top + H / 2;

    auto* background = Piece("Settings_Selection_Window_Background");
    ASSERT_NE(background, nullptr);
    const auto b = background->content_bounds();
    EXPECT_FLOAT_EQ(b.x, left);
    EXPECT_FLOAT_EQ(b.w, width);
    EXPECT_FLOAT_EQ(b.y, top - 200);
    EXPECT_FLOAT_EQ(b.y + b.h, bottom);
    const auto band = Piece("Settings_Selection_Window_Header")->content_bounds();
    EXPECT_FLOAT_EQ(band.h, 150);
    EXPECT_FLOAT_EQ(band.y + band.h, top + c.band_shown);
    EXPECT_FLOAT_EQ(Centre(*Find("Settings_Selection_Window_Title")).y, top + c.title_below);

    // Cancel left, Save right, 28 above the background's lower edge.
    auto* cancel = Button("Cancel");
    auto* save = Button("Save");
    ASSERT_TRUE(cancel && save);
    const float third = vp.origin_x + W / 3, two_thirds = vp.origin_x + 2 * W / 3;
    const float buttons_y = bottom - 28;
    EXPECT_FLOAT_EQ(cancel->x, landscape ? third : third - 35);
    EXPECT_FLOAT_EQ(save->x, landscape ? two_thirds : two_thirds + 35);
    EXPECT_FLOAT_EQ(cancel->y, buttons_y);
    EXPECT_FLOAT_EQ(save->y, buttons_y);
    EXPECT_FLOAT_EQ(cancel->content_bounds().w, 100);

    // The list between the band and 30 above the buttons; the separator at its lower edge.
    auto* table = Table();
    EXPECT_FLOAT_EQ(table->y, top + c.band_shown);
    EXPECT_FLOAT_EQ(table->view_height(), buttons_y - 30 - (top + c.band_shown));
    const auto separator = Piece("Settings_Selection_Window_Separator")->content_bounds();
    EXPECT_FLOAT_EQ(separator.y, buttons_y - 30);
    EXPECT_FLOAT_EQ(separator.h, 2);
    EXPECT_FLOAT_EQ(separator.w, width);

    // Rows of 45, the tick's right edge 50 in from the row's right edge.
    EXPECT_FLOAT_EQ(table->row_height(0), 45);
    ASSERT_EQ(Ticked(), std::vector<size_t>{0});
    const auto tick = Find(table->row_view(0).get(), "Settings_Selection_Tick")->content_bounds();
    const auto row = table->row_view(0)->content_bounds();
    EXPECT_FLOAT_EQ(tick.w, 40);
    EXPECT_FLOAT_EQ(tick.x + tick.w, row.x + row.w - 50);
  }
}

TEST_F(Settings_Selection, TouchingARowMarksItAndOnlyIt) {
  Open_Window("Code Release", {"NEC 2014", "NEC 2017", "NEC 2020", "NEC 2023"}, "Code Release");
  ASSERT_EQ(Ticked(), std::vector<size_t>{3});  // the stored "NEC 2023"
  struct Step {
    size_t row;
    bool hold;  // a held finger marks the row when it is pressed, before it lifts
    size_t marked;
  };
  for (const Step& s : {Step{1, false, 1}, Step{0, false, 0}, Step{0, false, 0}, Step{1, true, 1}, Step{0, true, 0}}) {
    SCOPED_TRACE(testing::Message() << "row " << s.row << (s.hold ? " held" : " tapped"));
    const auto c = Row_Centre(s.row);
    stage.touch(stage::Touch_Phase::began, c.x, c.y);
    if (s.hold) {
      stage.advance(150);
      EXPECT_EQ(Ticked(), std::vector<size_t>{s.marked});
    }
    stage.touch(stage::Touch_Phase::ended, c.x, c.y);
    EXPECT_EQ(Ticked(), std::vector<size_t>{s.marked});
  }
}

TEST_F(Settings_Selection, SaveWithTheCurrentValueWritesTheDocumentAndRebuildsTheScene) {
  const std::string name = Name_Of(Conductor_Ampacity);
  app->Scenes->set_variable("Calculation_Name", name);
  app->Scenes->set_variable("Calculation_Image", 3.0);
  Open(Conductor_Ampacity);
  // Compact, as the store never writes it, so that a save shows.
  const std::string compact = Stored().dump();
  std::ofstream(documents / "User_Settings.json") << compact;
  const std::string before = Raw_Settings();
  ASSERT_EQ(before.find('\n'), std::string::npos);
  Open_Window("Code Release", {"NEC 2014", "NEC 2017", "NEC 2020", "NEC 2023"}, "Code Release");
  int scene_layouts = 0;
  F().Current_Scene_Orientation_Handler.Install(Scene_Owner(), [&](const velmora::Orientation_Request&) { return ++scene_layouts > 0; });

  Press("Save");
  // Stored again, laid out as the store writes it, with nothing else changed.
  EXPECT_NE(Raw_Settings(), before);
  EXPECT_EQ(Stored(), nlohmann::json::parse(before));
  EXPECT_EQ(app->Header->Settings_Values_Shown["Code Release"], "NEC 2023");
  // The scene is gone and its layout step no longer runs.
  EXPECT_EQ(app->Scenes->scene(velmora::App::Calculation_Scene_Name), nullptr);
  F().Current_Scene_Orientation_Handler({stage::Orientation::landscape_left});
  EXPECT_EQ(scene_layouts, 0);
  EXPECT_TRUE(app->Header->Settings_Selection_Transition);
  stage.advance(360);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(F().User_Alert_Active);  // stored: nothing to tell
  stage.advance(700);
  ASSERT_NE(app->Scenes->scene(velmora::App::Calculation_Scene_Name), nullptr);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  EXPECT_EQ(app->Header->Header_Title_Full_Text, name);
}

TEST_F(Settings_Selection, ClosingWithoutSaveWritesNothing) {
  struct Case {
    const char* way;
    std::function<void()> close;
  };
  const Case cases[] = {
      {"Cancel", [this] { Press("Cancel"); }},
      {"back key", [this] { stage.key({.name = "back"}); }},
      {"dimmed area", [this] {
         const auto& vp = stage.viewport();
         Tap(vp.origin_x + vp.visible_width / 2, vp.origin_y + vp.visible_height - 10);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    const std::string before = Raw_Settings();
    Open_Temperature();
    Tap_Row(1);  // a choice never saved
    ASSERT_EQ(Ticked(), std::vector<size_t>{1});
    c.close();
    EXPECT_TRUE(app->Header->Settings_Selection_Transition);
    stage.advance(400);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Raw_Settings(), before);
    EXPECT_EQ(app->Header->Settings_Values_Shown["Temperature"], "Fahrenheit");
    EXPECT_EQ(app->Data->Units.Temperature_Symbol, "\u00B0F");
    EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
    // Its close operation does nothing once it has gone.
    app->Header->Settings_Selection_Window_Close();
    EXPECT_TRUE(Closed());
    stage.advance(600);  // the dimmed background has faded away
  }
}

TEST_F(Settings_Selection, CelsiusChangesTheSymbolAtOnceAndTheRebuiltSceneShowsConvertedTemperatures) {
  app->Scenes->set_variable("Calculation_Name", Name_Of(Conductor_Ampacity));
  app->Scenes->set_variable("Calculation_Image", 3.0);
  Open(Conductor_Ampacity);
  ASSERT_EQ(Current().Controls()[3].Input->Shown_Text(), "78\u00B0F");
  Open_Temperature();
  Tap_Row(1);
  Press("Save");
  EXPECT_EQ(app->Data->Units.Temperature_Symbol, "\u00B0C");
  EXPECT_EQ(Stored()["Temperature"], "Celsius");
  EXPECT_EQ(app->Header->Settings_Values_Shown["Temperature"], "Celsius");
  stage.advance(1100);
  const auto& field = Current().Controls()[3].Input;
  EXPECT_EQ(field->Get_Selection(), velmora::Stored_Value(26.0));
  EXPECT_EQ(field->Shown_Text(), "26\u00B0C");
}

TEST_F(Settings_Selection, MetricChangesTheUnitsAndLanguageReloadsTheTextTable) {
  Open_Window("Measurement", {"Standard", "Metric"}, "Measurement");
  Tap_Row(1);
  Press("Save");
  EXPECT_EQ(app->Data->Units.Measurement, "Metric");
  EXPECT_DOUBLE_EQ(app->Data->Units.Measurement_Multiplier_Small, 2.54);
  EXPECT_EQ(Stored()["Measurement"], "Metric");
  stage.advance(1500);

  app->Data->Language_Text["Settings"]["Selection_Header_Text"] = "changed in memory";
  Open_Window("Language", {"English"}, "Language");
  Press("Save");
  EXPECT_EQ(Stored()["Language"], 1);
  EXPECT_EQ(velmora::Language(*app, "Settings", "Selection_Header_Text"), " Selection");
  stage.advance(1500);
}

TEST_F(Settings_Selection, SunlightStandsBesideDarkAndLightAndIsStored) {
  // The list as the settings show it, from the text table: its rows stand for the stored themes in order.
  std::vector<std::string> list;
  for (const auto& entry : app->Data->Language_Text["Settings"]["Lists"]["Settings_Theme_List"])
    list.push_back(entry.get<std::string>());
  ASSERT_EQ(list.size(), velmora::User_Settings::Choices("Theme").size());
  Open_Window("Theme", list, "Theme");
  Tap_Row(2);
  Press("Save");
  EXPECT_EQ(Stored()["Theme"], "Sunlight");
  const auto sunlight = app->Themes->Load_Named("Sunlight");
  EXPECT_EQ(app->Properties->Colors.Get("Header_Background_Color"), sunlight.Get("Header_Background_Color"));
  EXPECT_EQ(app->Properties->Colors.Alpha("Calculation_Logo_Alpha", -1), 0);
  stage.advance(1500);
}

TEST_F(Settings_Selection, TheLightThemeRecoloursTheWindowAtOnce) {
  const auto light = app->Themes->Load_Named("Light");
  ASSERT_NE(light.Get("Main_Menu_Selection_Window_Background_Color"),
            app->Properties->Colors.Get("Main_Menu_Selection_Window_Background_Color"));
  Open_Window("Theme", {"Dark", "Light"}, "Theme");
  ASSERT_EQ(Ticked(), std::vector<size_t>{0});
  Tap_Row(1);
  Press("Save");
  EXPECT_EQ(Stored()["Theme"], "Light");
  EXPECT_EQ(app->Header->Settings_Values_Shown["Theme"], "Light");
  EXPECT_EQ(app->Properties->Colors.Get("Application_Background"), light.Get("Application_Background"));
  for (const auto& [piece, key] : {std::pair{"Settings_Selection_Window_Background", "Main_Menu_Selection_Window_Background_Color"},
                                   std::pair{"Settings_Selection_Window_Header", "Main_Menu_Selection_Window_Header_Color"},
                                   std::pair{"Settings_Selection_Window_Separator", "Main_Menu_Selection_Window_Seperator_Color"}}) {
    SCOPED_TRACE(piece);
    ASSERT_NE(Piece(piece), nullptr);  // still on screen, closing
    const auto want = velmora::To_Stage_Color(light.Get(key));
    const auto got = Piece(piece)->fill;
    EXPECT_FLOAT_EQ(got.r, want.r);
    EXPECT_FLOAT_EQ(got.g, want.g);
    EXPECT_FLOAT_EQ(got.b, want.b);
  }
  stage.advance(1500);
}

TEST_F(Settings_Selection, RotationRebuildsTheListAndLosesAnUnsavedChoice) {
  Open_Temperature();
  auto* before = Table();
  Tap_Row(1);
  ASSERT_EQ(Ticked(), std::vector<size_t>{1});
  stage.rotate(stage::Orientation::landscape_left);
  ASSERT_NE(Table(), nullptr);
  EXPECT_NE(Table(), before);
  EXPECT_EQ(Ticked(), std::vector<size_t>{0});
  EXPECT_FLOAT_EQ(Window()->y, 0);
  EXPECT_FLOAT_EQ(Piece("Settings_Selection_Window_Background")->content_bounds().w, stage.viewport().visible_height);
  Press("Save");
  EXPECT_EQ(Stored()["Temperature"], "Fahrenheit");
  stage.advance(1500);
}

TEST_F(Settings_Selection, SaveWithNoRowMarkedStoresNothingAndJustCloses) {
  app->Header->Settings_Values_Shown.clear();
  const std::string before = Raw_Settings();
  Open_Temperature();
  EXPECT_TRUE(Ticked().empty());
  Press("Save");
  stage.advance(400);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Raw_Settings(), before);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_NE(app->Scenes->scene(velmora::App::Home_Scene_Name), nullptr);
}

// A setting that cannot be stored is still in force for this run, and the user is told
// it will not last.
TEST_F(Settings_Selection, AFailedSaveIsReportedAndTheChoiceAppliesForThisRun) {
  const std::string before = Raw_Settings();
  Open_Temperature();
  Tap_Row(1);
  {
    File_Size_Limit full_device(16);
    Press("Save");
  }
  EXPECT_EQ(Raw_Settings(), before);
  EXPECT_EQ(app->Data->Units.Temperature_Symbol, "\u00B0C");
  EXPECT_EQ(app->Header->Settings_Values_Shown["Temperature"], "Celsius");
  EXPECT_EQ(Alert_Text(16), "");  // told once the window has gone
  stage.advance(360);
  EXPECT_TRUE(Closed());
  EXPECT_EQ(Alert_Text(16), "Please Try Again");
  EXPECT_EQ(Alert_Text(12), velmora::Language(*app, "Settings", "Alert_Message_Save_Failed") + "\n");
  EXPECT_FALSE(velmora::Language(*app, "Settings", "Alert_Message_Save_Failed").empty());
  stage.advance(1500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
}

}  // namespace
}  // namespace settings_test
