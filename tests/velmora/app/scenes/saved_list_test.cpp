// The list of every saved calculation, reached from the home list: newest first with each
// one's calculation and date, searched by name, a row opening its calculation with the
// values loaded.
#include <fstream>
#include <functional>
#include <iterator>

#include "scene_fixture.h"
#include "velmora/core/saved_calculations.h"

namespace scene_test {
namespace {

using nlohmann::json;

class Saved_List : public Scene {
 public:
  // Ampacity's inputs as a save writes them: copper, 75 °C, 150 A.
  static json Entry(const std::string& name, const char* saved) {
    json e = {{"Name", name}, {"Variables", json::array({"Copper", "75", "150", 78, 3, 1, "", ""})}};
    if (saved) e["Saved"] = saved;
    return e;
  }
  void Store(const json& by_number) {
    json doc = json::array();
    for (int i = 0; i < velmora::Saved_Calculations::Slot_Count; ++i) doc.push_back(json::array());
    for (const auto& [number, slot] : by_number.items()) doc[std::stoi(number) - 1] = slot;
    ASSERT_TRUE(velmora::Saved_Calculations::Save(*app->Save_Me, doc));
  }
  using Scene::Find;
  stage::Object* Find(const std::string& name) { return Find(&stage.root(), name); }
  void Open_List() {
    ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Home_Scene", "Saved_Button")));
    stage.advance(700);
    ASSERT_TRUE(F().Load_Calculation_Window_Active);
  }
  // The rows from the top: each entry's name, then its calculation and date.
  std::vector<std::string> Rows() {
    std::vector<std::string> read;
    for (const auto& p : stage::screen_parts(stage))
      if (p.role == stage::Screen_Part::Role::list_item) read.push_back(p.name);
    return read;
  }
  void Search(const std::string& text) {
    auto* field = dynamic_cast<stage::Text_Field*>(Find("Saved_List_Search"));
    ASSERT_TRUE(field);
    Tap(*field);
    ASSERT_EQ(stage.text_focus(), field);
    field->text.clear();
    stage.text_input(text);
    stage.advance(50);
  }
  std::string Ampacity() { return Name_Of(1); }
  std::string Read_Raw_Saved() {
    std::ifstream in(documents / "Saved_Calculations.json");
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(Saved_List, EveryEntryNewestFirstWithItsCalculationAndDateAndOlderOnesLast) {
  const int area = velmora::Calculation_Catalogue()[3].Calculation_Number;  // another calculation
  Store({{"37", json::array({Entry("Old shop panel", nullptr), Entry("Shop feeder", "2026-05-28T09:15:00-05:00")})},
         {std::to_string(area), json::array({Entry("Kitchen remodel", "2026-05-30T14:05:00-05:00")})}});
  const std::string before = Read_Raw_Saved();
  Open_List();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen remodel", Name_Of(4) + "  \u00B7  2026-05-30 14:05", "Shop feeder",
                                              Ampacity() + "  \u00B7  2026-05-28 09:15", "Old shop panel", Ampacity()}));
  EXPECT_EQ(Read_Raw_Saved(), before);  // reading it rewrote nothing

  // Searched by the entry's name or its calculation's, word by word.
  const std::vector<std::pair<std::string, std::vector<std::string>>> searches = {
      {"shop", {"Shop feeder", "Old shop panel"}},
      {"SHOP F", {"Shop feeder"}},
      {"kitchen", {"Kitchen remodel"}},
      {"ampacity", {"Shop feeder", "Old shop panel"}},
      {"panel old", {"Old shop panel"}},
      {"feed", {"Shop feeder"}},
      {"eeder", {}},  // words are matched from their start
  };
  for (const auto& [query, names] : searches) {
    SCOPED_TRACE(query);
    Search(query);
    std::vector<std::string> shown;
    const auto rows = Rows();
    for (size_t i = 0; i < rows.size(); i += 2) shown.push_back(rows[i]);
    EXPECT_EQ(shown, names);
    EXPECT_EQ(Text_Visible(velmora::Language(*app, "Home_Scene", "Saved_No_Match")), names.empty());
  }
  // Back closes it, and the keyboard with it.
  stage.key({.name = "back"});
  stage.advance(700);
  EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
  EXPECT_EQ(stage.text_focus(), nullptr);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
}

TEST_F(Saved_List, ARowOpensItsCalculationWithTheValuesLoaded) {
  Store({{"37", json::array({Entry("Pump feeder", "2026-05-28T09:15:00-05:00")})}});
  Open_List();
  Search("pump");
  ASSERT_TRUE(Tap_Text("Pump feeder"));
  stage.advance(1500);
  ASSERT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  if (app->Header->Help_Window_Active || app->Header->Help_Window_Transition) Close_Help();
  EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
  EXPECT_EQ(stage.text_focus(), nullptr);
  auto& scene = Current();
  ASSERT_TRUE(scene.Calculation());
  EXPECT_EQ(scene.Calculation()->Calculation_Number, 37);
  const auto values = scene.Values();
  ASSERT_GE(values.size(), 3u);
  EXPECT_EQ(velmora::Stored_Text(values[0]), "Copper");
  EXPECT_EQ(velmora::Stored_Text(values[2]), "150");
  EXPECT_EQ(F().Last_File_Name, "Pump feeder");  // a save from here proposes its name
  // As if chosen from the list: it comes first under Recent, and back goes home.
  stage.key({.name = "back"});
  stage.advance(1500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Home_Scene", "Recent_Heading")));
}

TEST_F(Saved_List, NothingSavedSaysSoAndTheListTurnsWithThePhone) {
  Open_List();
  EXPECT_TRUE(Rows().empty());
  EXPECT_TRUE(Text_Visible(velmora::Language(*app, "Calculation_Save_Load", "No_Saved_Values_Found")));
  stage.rotate(stage::Orientation::landscape_left);
  stage.advance(700);
  EXPECT_TRUE(F().Load_Calculation_Window_Active);
  EXPECT_TRUE(Find("Saved_List_Search"));
  stage.key({.name = "back"});
  stage.advance(700);
  EXPECT_FALSE(F().Load_Calculation_Window_Active);
}

}  // namespace
}  // namespace scene_test
