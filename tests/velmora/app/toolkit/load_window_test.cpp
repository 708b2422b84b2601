// The load window: the saved entries of the calculation on screen, choosing one, Edit
// mode and deleting, closing, and the document on the device throughout.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "stage/widgets/table_view.h"
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

using nlohmann::json;
using stage::Touch_Phase;

constexpr int Number = 37;
const char* Placeholder = "There are no calculations to load...";

json Entry(const std::string& name, json variables = json::array({"14 AWG", 30, "THHN"})) {
  return {{"Name", name}, {"Variables", std::move(variables)}};
}

class Load_Window_Test : public Toolkit {
 public:
  void SetUp() override {
    Toolkit::SetUp();
    Prepare();
  }
  // The calculation on screen and a recording load hook, as the calculation scene installs.
  void Prepare() {
    loads.clear();
    F().Load_Calculation_Reference_Data.Calculation_Number = Number;
    F().Load_Calculation_Function.Install(Scene_Owner(), [this](const velmora::Load_Calculation_Request& r) {
      loads.push_back(r.Variables);
      units.push_back(r.Temperature);
      return true;
    });
  }

  fs::path File() const { return documents / "Saved_Calculations.json"; }
  // A document of 200 slots with these entries in the slots given.
  void Write_Document(const std::vector<std::pair<int, json>>& slots) {
    json doc = json::array();
    for (int i = 0; i < 200; ++i) doc.push_back(json::array());
    for (auto& [number, entries] : slots) doc[number - 1] = entries;
    std::ofstream(File()) << doc.dump();
  }
  json Read_Document() {
    std::ifstream in(File());
    return json::parse(in, nullptr, false);
  }
  std::vector<std::string> Slot_Names(int number) {
    std::vector<std::string> names;
    const json doc = Read_Document();
    for (auto& e : doc[number - 1]) names.push_back(e["Name"]);
    return names;
  }

  void Open() {
    F().Show_Load_Window();
    stage.advance(510);
  }

  stage::Object* Find(const std::string& name, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    if (from->name == name) return from;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children())
        if (auto* found = Find(name, child.get())) return found;
    return nullptr;
  }
  int Count(const std::string& name, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    int n = from->name == name;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children()) n += Count(name, child.get());
    return n;
  }
  std::vector<stage::Text*> Texts(const std::string& text, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    std::vector<stage::Text*> out;
    if (auto* t = dynamic_cast<stage::Text*>(from); t && t->text() == text) out.push_back(t);
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children()) {
        auto more = Texts(text, child.get());
        out.insert(out.end(), more.begin(), more.end());
      }
    return out;
  }
  bool Window_Open() { return Find("Load_Window") != nullptr; }
  stage::Table_View* Table() { return dynamic_cast<stage::Table_View*>(Find("Load_Window_Table")); }
  stage::Text* Row_Text(size_t i) {
    auto row = Table()->row_view(i);
    return row ? dynamic_cast<stage::Text*>(Find("Load_Window_Row_Text", row.get())) : nullptr;
  }
  stage::Image* Delete_Symbol(size_t i) {
    auto row = Table()->row_view(i);
    return row ? dynamic_cast<stage::Image*>(Find("Load_Window_Delete", row.get())) : nullptr;
  }
  // What the rows show, in order, and how many show the delete symbol.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    auto* table = Table();
    for (size_t i = 0; table && i < table->row_count(); ++i)
      if (auto* t = Row_Text(i)) out.push_back(t->text());
    return out;
  }
  int Symbols() { return Count("Load_Window_Delete"); }
  void Tap_Row(size_t i, float x_in_row = 150) {
    auto row = Table()->row_view(i);
    ASSERT_TRUE(row) << "row " << i << " is not drawn";
    const auto b = row->content_bounds();
    Tap(b.x + x_in_row, b.y + b.h / 2);
  }
  void Tap_Button(const std::string& caption, stage::Object* from = nullptr) {
    auto texts = Texts(caption, from);
    ASSERT_EQ(texts.size(), 1u) << caption;
    Tap(*texts[0]);
  }
  bool Edit_Enabled() {
    auto texts = Texts("Edit");
    return texts.size() == 1 && texts[0]->parent()->alpha == 1;
  }
  // Touches the symbol down, lets the row slide away, then lifts the finger.
  void Delete_Row(size_t i) {
    auto* symbol = Delete_Symbol(i);
    ASSERT_TRUE(symbol) << "row " << i << " has no delete symbol";
    const auto c = Centre(*symbol);
    stage.touch(Touch_Phase::began, c.x, c.y);
    stage.advance(310);
    stage.touch(Touch_Phase::ended, c.x, c.y);
  }

  std::vector<velmora::Results_Array> loads;
  std::vector<std::string> units;  // the temperature unit each load was saved under
};

TEST_F(Load_Window_Test, WithNothingSavedThePlaceholderShowsEditIsDisabledAndNothingLoads) {
  struct Case {
    const char* what;
    std::function<void(Load_Window_Test&)> prepare;
  };
  const Case cases[] = {
      {"first use: no document", [](Load_Window_Test&) {}},
      {"an empty document", [](Load_Window_Test& t) { std::ofstream(t.File()) << "[]"; }},
      {"entries of another calculation only",
       [](Load_Window_Test& t) { t.Write_Document({{40, json::array({Entry("Other one")})}}); }},
      {"no calculation on screen",
       [](Load_Window_Test& t) {
         t.Write_Document({{Number, json::array({Entry("Kitchen")})}});
         t.F().Load_Calculation_Reference_Data.Calculation_Number = 0;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Prepare();
    c.prepare(*this);
    Open();
    ASSERT_TRUE(Window_Open());
    EXPECT_EQ(Rows(), (std::vector<std::string>{Placeholder}));
    EXPECT_FALSE(Edit_Enabled());
    // The document exists now, with its 200 slots.
    const json doc = Read_Document();
    ASSERT_TRUE(doc.is_array());
    EXPECT_EQ(doc.size(), 200u);

    Tap_Button("Edit");
    EXPECT_EQ(Symbols(), 0);
    Tap_Row(0);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(Window_Open());
    EXPECT_TRUE(F().Load_Calculation_Window_Active);
    EXPECT_FALSE(F().Load_Calculation_Window_Transition);
  }
  // The document made on first use holds nothing.
  Start(stage::Orientation::portrait);
  Prepare();
  Open();
  for (const auto& slot : Read_Document()) EXPECT_EQ(slot, json::array());
}

TEST_F(Load_Window_Test, SavedCalculationsThatCannotBeReadAreSaidNeverShownAsNothingSaved) {
  auto text = [this](const char* key) { return velmora::Language(*app, "Calculation_Save_Load", key); };
  struct Case {
    const char* what;
    std::function<void(Load_Window_Test&)> prepare;
    std::string row;  // what the single row says
  };
  const Case cases[] = {
      {"a half-written file", [](Load_Window_Test& t) { std::ofstream(t.File()) << "[[{\"Name\": \"Half wri"; },
       text("Unreadable_Saved_Values_1") + "Saved_Calculations.unreadable.json" + text("Unreadable_Saved_Values_2")},
      {"nested too deep",
       [](Load_Window_Test& t) { std::ofstream(t.File()) << std::string(100000, '[') << std::string(100000, ']'); },
       text("Unreadable_Saved_Values_1") + "Saved_Calculations.unreadable.json" + text("Unreadable_Saved_Values_2")},
      {"a folder in its place", [](Load_Window_Test& t) { fs::create_directory(t.File()); },
       text("Unreadable_Saved_Values_Left")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Prepare();
    c.prepare(*this);
    Open();
    ASSERT_TRUE(Window_Open());
    EXPECT_EQ(Rows(), (std::vector<std::string>{c.row}));
    EXPECT_FALSE(Edit_Enabled());
    Tap_Row(0);
    EXPECT_TRUE(loads.empty());
    EXPECT_TRUE(Window_Open());
  }
  EXPECT_NE(text("Unreadable_Saved_Values_1"), "");
  EXPECT_NE(text("Unreadable_Saved_Values_Left"), "");

  // Partly readable: the entries that could be read are offered, and an alert names the copy.
  Start(stage::Orientation::portrait);
  Prepare();
  Write_Document({{Number, json::array({Entry("Kitchen"), json{{"Name", 5}}})}});
  Open();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen"}));
  EXPECT_TRUE(F().User_Alert_Active || F().User_Alert_Transition);
  stage.advance(500);
  const auto texts = Texts(text("Partly_Unreadable_Saved_Values_1") + "Saved_Calculations.unreadable.json" +
                               text("Unreadable_Saved_Values_2") + "\n",
                           app->Top_Layer.get());
  EXPECT_EQ(texts.size(), 1u);
}

TEST_F(Load_Window_Test, EntriesShowInSavedOrderWithLongNamesShortened) {
  const std::string long_name(80, 'W');
  Write_Document({{Number, json::array({Entry("Zeta panel"), Entry("Alpha feeder"), Entry(long_name)})},
                  {38, json::array({Entry("Not this calculation")})}});
  Open();
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0], "Zeta panel");
  EXPECT_EQ(rows[1], "Alpha feeder");
  EXPECT_TRUE(rows[2].ends_with("...")) << rows[2];
  EXPECT_LT(rows[2].size(), long_name.size());
  EXPECT_TRUE(Edit_Enabled());
  EXPECT_TRUE(Texts("Not this calculation").empty());
  ASSERT_EQ(Texts("Load Calculation").size(), 1u);

  // Bold 12, 10 from the row's left; in Edit mode 40, beside the delete symbol.
  auto* text = Row_Text(0);
  ASSERT_TRUE(text);
  EXPECT_EQ(text->font_size(), 12);
  EXPECT_EQ(text->font(), velmora::Bold_Font(*app));
  const auto row0 = Table()->row_view(0)->content_bounds();
  EXPECT_FLOAT_EQ(text->content_bounds().x, row0.x + 10);
  EXPECT_EQ(Symbols(), 0);
  Tap_Button("Edit");
  EXPECT_EQ(Symbols(), 3);
  EXPECT_EQ(Rows(), rows);
  EXPECT_FLOAT_EQ(Row_Text(0)->content_bounds().x, row0.x + 40);
  auto* symbol = Delete_Symbol(1);
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->frame, 31);
  const auto s = symbol->content_bounds();
  const auto row1 = Table()->row_view(1)->content_bounds();
  EXPECT_FLOAT_EQ(s.w, 30);
  EXPECT_FLOAT_EQ(s.h, 30);
  EXPECT_FLOAT_EQ(s.x + s.w / 2, row1.x + 20);
  EXPECT_FLOAT_EQ(s.y + s.h / 2, row1.y + row1.h / 2);
  // The button keeps its caption; pressed again, the rows lose their symbols.
  Tap_Button("Edit");
  EXPECT_EQ(Symbols(), 0);
  EXPECT_FLOAT_EQ(Row_Text(0)->content_bounds().x, row0.x + 10);
}

TEST_F(Load_Window_Test, ChoosingAnEntryLoadsItsValuesNamesItAndCloses) {
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage", json::array({"1/0", 75.5, "", 3, true}))})}});
  const json before = Read_Document();
  Open();
  Tap_Row(1);
  ASSERT_EQ(loads.size(), 1u);
  const velmora::Results_Array expected{std::string("1/0"), 75.5, std::string(""), 3.0, std::string("true")};
  EXPECT_EQ(loads[0], expected);
  EXPECT_EQ(F().Last_File_Name, "Garage");
  EXPECT_TRUE(F().Load_Calculation_Window_Transition);
  // The hooks are back to doing nothing as soon as it closes.
  auto* window = app->Windows.Find(velmora::window_name::Load_Window);
  ASSERT_NE(window, nullptr);
  window->Request_Close();
  EXPECT_FALSE(window->Lay_Out);
  stage.rotate(stage::Orientation::landscape_left);
  Tap_Row(0);  // a second pick while it slides away
  EXPECT_EQ(loads.size(), 1u);
  stage.advance(510);
  EXPECT_FALSE(Window_Open());
  EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
  EXPECT_EQ(Read_Document(), before);  // loading changes nothing on the device
}

// A unit other than the two the application writes (an entry edited by hand) is
// unknown: the values are loaded as saved, unconverted, and the user is told.
TEST_F(Load_Window_Test, AnEntryHandsOnTheTemperatureUnitItWasSavedUnder) {
  json entries = json::array({Entry("Older entry")});
  const std::vector<std::pair<json, bool>> units_stored = {
      {"Celsius", false}, {"celsius", true}, {7, true}, {nullptr, true}, {"Kelvin", true}};  // as many as show
  for (const auto& [unit, told] : units_stored) {
    json entry = Entry("Unit " + unit.dump(), json::array({"Copper", 40}));
    entry["Temperature"] = unit;
    entries.push_back(entry);
  }
  Write_Document({{Number, entries}});
  const std::string notice =
      "The temperature unit this calculation was saved under could not be read, so its temperatures are loaded as "
      "they were saved, without conversion. Please check them.\n";
  for (size_t row = 0; row < entries.size(); ++row) {
    SCOPED_TRACE(entries[row].dump());
    const bool told = row > 0 && units_stored[row - 1].second;
    Open();
    Tap_Row(row);
    stage.advance(510);
    EXPECT_EQ(F().User_Alert_Active, told);
    if (!told) continue;
    stage.advance(400);
    auto* top = app->Top_Layer.get();
    EXPECT_EQ(Texts(notice, top).size(), 1u);
    Tap_Button("OK", top);
    stage.advance(600);
  }
  EXPECT_EQ(units, (std::vector<std::string>{"", "Celsius", "", "", "", ""}));
  EXPECT_EQ(loads.size(), entries.size());
}

TEST_F(Load_Window_Test, RowsAreNotChosenWhileTheWindowSlidesIn) {
  Write_Document({{Number, json::array({Entry("Kitchen")})}});
  F().Show_Load_Window();
  stage.advance(450);
  Tap_Row(0);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(F().Last_File_Name, "");
}

TEST_F(Load_Window_Test, ADragOverTheListScrollsItAndLoadsNothing) {
  json entries = json::array();
  for (int i = 0; i < 20; ++i) entries.push_back(Entry("Entry " + std::to_string(10 + i)));
  Write_Document({{Number, entries}});
  Open();
  auto* table = Table();
  ASSERT_TRUE(table);
  const auto b = table->content_bounds();
  const float x = b.x + 150, y = b.y + 150;
  stage.touch(Touch_Phase::began, x, y);
  for (float d = 10; d <= 60; d += 10) {
    stage.touch(Touch_Phase::moved, x, y - d);
    stage.advance(16);
  }
  stage.touch(Touch_Phase::ended, x, y - 60);
  stage.advance(2000);
  EXPECT_LT(table->content_position(), -20);
  EXPECT_TRUE(loads.empty());
  EXPECT_TRUE(F().Load_Calculation_Window_Active);
  // The bar beside the list followed it.
  auto* window = dynamic_cast<stage::Group*>(Find("Load_Window"));
  auto* bar = dynamic_cast<stage::Group*>(window->children().back().get());
  ASSERT_TRUE(bar && bar->size() == 2u);
  auto* track = dynamic_cast<stage::Rect*>(bar->child(0).get());
  auto* grip = dynamic_cast<stage::Rect*>(bar->child(1).get());
  EXPECT_TRUE(bar->visible);
  EXPECT_FLOAT_EQ(track->h, table->view_height());
  EXPECT_GT(grip->y, track->y);
}

TEST_F(Load_Window_Test, InEditModeATapOnARowLoadsNothing) {
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}});
  Open();
  Tap_Button("Edit");
  Tap_Row(0);
  Tap_Row(1, 250);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen", "Garage"}));
  EXPECT_EQ(Slot_Names(Number), (std::vector<std::string>{"Kitchen", "Garage"}));
  // Out of Edit mode the same tap loads.
  Tap_Button("Edit");
  Tap_Row(1);
  EXPECT_EQ(loads.size(), 1u);
  EXPECT_EQ(F().Last_File_Name, "Garage");
}

TEST_F(Load_Window_Test, DeletingWritesTheDocumentAtOnceAndTheLastLeavesThePlaceholder) {
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage"), Entry("Shop")})},
                  {40, json::array({Entry("Elsewhere")})}});
  Open();
  // Written by the save window after this one opened: a deletion keeps it.
  json doc = Read_Document();
  doc[41 - 1].push_back(Entry("Saved meanwhile"));
  std::ofstream(File()) << doc.dump();

  Tap_Button("Edit");
  auto row = Table()->row_view(1);
  const float x0 = row->x;
  const auto c = Centre(*Delete_Symbol(1));
  stage.touch(Touch_Phase::began, c.x, c.y);  // on the way down, no confirmation
  stage.advance(150);
  // Half way: 150 to the left, half faded, and the entry still stored.
  EXPECT_NEAR(row->x, x0 - 150, 6);
  EXPECT_NEAR(row->alpha, 0.5, 0.03);
  EXPECT_EQ(Slot_Names(Number).size(), 3u);
  stage.advance(160);
  stage.touch(Touch_Phase::ended, c.x, c.y);
  EXPECT_EQ(Slot_Names(Number), (std::vector<std::string>{"Kitchen", "Shop"}));
  EXPECT_EQ(Slot_Names(40), (std::vector<std::string>{"Elsewhere"}));
  EXPECT_EQ(Slot_Names(41), (std::vector<std::string>{"Saved meanwhile"}));
  EXPECT_EQ(Read_Document().size(), 200u);
  EXPECT_TRUE(loads.empty());
  // Still in Edit mode, rows rebuilt.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen", "Shop"}));
  EXPECT_EQ(Symbols(), 2);
  EXPECT_TRUE(Edit_Enabled());

  Delete_Row(0);
  Delete_Row(0);
  EXPECT_EQ(Slot_Names(Number), std::vector<std::string>{});
  EXPECT_EQ(Rows(), (std::vector<std::string>{Placeholder}));
  EXPECT_EQ(Symbols(), 0);
  EXPECT_FALSE(Edit_Enabled());
  Tap_Button("Edit");
  EXPECT_EQ(Symbols(), 0);
  Tap_Row(0);
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(F().Last_File_Name, "");
  EXPECT_TRUE(F().Load_Calculation_Window_Active);
  EXPECT_FALSE(F().Load_Calculation_Window_Transition);
}

TEST_F(Load_Window_Test, ADeletionStartedBeforeClosingIsStillWritten) {
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}});
  Open();
  Tap_Button("Edit");
  const auto c = Centre(*Delete_Symbol(0));
  stage.touch(Touch_Phase::began, c.x, c.y);
  stage.touch(Touch_Phase::ended, c.x, c.y);
  app->Windows.Request_Close(velmora::window_name::Load_Window);
  stage.advance(310);
  EXPECT_EQ(Slot_Names(Number), (std::vector<std::string>{"Garage"}));
  stage.advance(200);
  EXPECT_FALSE(Window_Open());
  EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
}

TEST_F(Load_Window_Test, ADeletionThatCannotBeSavedKeepsTheEntryAndSaysSo) {
  struct Case {
    const char* what;
    std::function<void(Load_Window_Test&)> break_device, repair;
  };
  const Case cases[] = {
      {"the documents folder is gone", [](Load_Window_Test& t) { fs::remove_all(t.documents); },
       [](Load_Window_Test& t) { fs::create_directories(t.documents); }},
      {"the document cannot be read",
       [](Load_Window_Test& t) {
         fs::remove(t.File());
         fs::create_directory(t.File());
       },
       [](Load_Window_Test& t) { fs::remove(t.File()); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Prepare();
    Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}, {40, json::array({Entry("Other")})}});
    Open();
    Tap_Button("Edit");
    c.break_device(*this);
    Delete_Row(0);
    // Shown as it is on the device: both entries, still editable, and an alert.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen", "Garage"}));
    EXPECT_EQ(Symbols(), 2);
    EXPECT_TRUE(F().User_Alert_Active);
    stage.advance(400);
    auto* top = app->Top_Layer.get();
    EXPECT_EQ(Texts("Please Try Again", top).size(), 1u);
    EXPECT_EQ(Texts("The calculation could not be deleted on this device. Nothing was changed; please try again.\n", top)
                  .size(),
              1u);
    EXPECT_TRUE(Window_Open());

    // Once the device can save again, the same deletion goes through, leaving the rest.
    c.repair(*this);
    if (!fs::exists(File()))
      Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}, {40, json::array({Entry("Other")})}});
    Tap_Button("OK", top);
    stage.advance(600);
    EXPECT_FALSE(F().User_Alert_Active);
    Delete_Row(0);
    EXPECT_EQ(Slot_Names(Number), (std::vector<std::string>{"Garage"}));
    EXPECT_EQ(Slot_Names(40), (std::vector<std::string>{"Other"}));
    EXPECT_EQ(Rows(), (std::vector<std::string>{"Garage"}));
  }
}

TEST_F(Load_Window_Test, ASecondOpenWhileOpenOrMovingIsIgnoredAndEditStartsOff) {
  Write_Document({{Number, json::array({Entry("Kitchen")})}});
  F().Show_Load_Window();
  stage.advance(200);
  F().Show_Load_Window();  // opening
  EXPECT_EQ(Count("Load_Window"), 1);
  stage.advance(310);
  EXPECT_TRUE(F().Load_Calculation_Window_Active);
  F().Show_Load_Window();  // open
  EXPECT_EQ(Count("Load_Window"), 1);
  Tap_Button("Edit");
  EXPECT_EQ(Symbols(), 1);
  Tap_Button("Cancel");
  stage.advance(200);
  F().Show_Load_Window();  // closing
  EXPECT_EQ(Count("Load_Window"), 1);
  stage.advance(310);
  EXPECT_EQ(Count("Load_Window"), 0);
  Open();
  EXPECT_EQ(Count("Load_Window"), 1);
  EXPECT_EQ(Symbols(), 0);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen"}));
}

TEST_F(Load_Window_Test, CancelBackgroundAndBackKeyCloseWithoutLoading) {
  Write_Document({{Number, json::array({Entry("Kitchen")})}});
  const std::vector<std::pair<const char*, std::function<void()>>> closers = {
      {"Cancel", [&] { Tap_Button("Cancel"); }},
      {"dimmed background", [&] { Tap(160, 60); }},  // above the panel
      {"back key", [&] { stage.key({.name = "back"}); }},
  };
  for (const auto& [what, close] : closers) {
    SCOPED_TRACE(what);
    Open();
    close();
    EXPECT_TRUE(F().Load_Calculation_Window_Transition);
    stage.advance(510);
    EXPECT_FALSE(Window_Open());
    EXPECT_FALSE(F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
  }
  EXPECT_TRUE(loads.empty());
  EXPECT_EQ(F().Last_File_Name, "");
  EXPECT_EQ(Slot_Names(Number), (std::vector<std::string>{"Kitchen"}));
}

TEST_F(Load_Window_Test, DeletingInEditModeKeepsTheListWhereItWasScrolled) {
  json entries = json::array();
  for (int i = 0; i < 20; ++i) entries.push_back(Entry("Entry " + std::to_string(i)));
  Write_Document({{Number, entries}});
  Open();
  Tap_Button("Edit");
  auto* table = Table();
  table->set_content_position(-200);
  stage.advance(100);
  ASSERT_FLOAT_EQ(table->content_position(), -200);
  // The second row in view.
  const size_t shown = static_cast<size_t>(200 / table->row_height(0)) + 1;
  Delete_Row(shown);
  EXPECT_EQ(Slot_Names(Number).size(), 19u);
  EXPECT_FLOAT_EQ(Table()->content_position(), -200);
  EXPECT_EQ(Symbols() > 0, true);  // still editing
}

// Turned while it slides in, the window arrives laid out for the new orientation, its
// buttons on screen.
TEST_F(Load_Window_Test, ARotationWhileItSlidesInLaysItOutForTheNewOrientation) {
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}});
  F().Show_Load_Window();
  stage.advance(100);
  stage.rotate(stage::Orientation::landscape_left);
  stage.advance(600);
  ASSERT_TRUE(F().Load_Calculation_Window_Active);
  const auto& vp = stage.viewport();
  auto* panel = dynamic_cast<stage::Group*>(Find("Load_Window"))->child(0).get();
  EXPECT_FLOAT_EQ(panel->content_bounds().x, 80);
  EXPECT_FLOAT_EQ(panel->content_bounds().w, 320);
  for (const char* caption : {"Cancel", "Edit"}) {
    const auto b = Texts(caption)[0]->parent()->child(0)->content_bounds();
    EXPECT_LE(b.bottom(), vp.origin_y + vp.visible_height) << caption;
    EXPECT_FLOAT_EQ(b.y + b.h / 2, 290) << caption;
  }
  // Its dimmed background covers the turned screen: nothing under it takes a touch.
  F().Show_Load_Window();
  EXPECT_EQ(Count("Load_Window"), 1);
}

TEST_F(Load_Window_Test, LayoutInPortraitAndLandscapeAndOnRotationWhileOpen) {
  struct Place {
    float left, width, top, band, buttons_y;
  };
  const Place portrait{0, 320, 480 / 3.5f, 40, 450}, landscape{80, 320, 0, 30, 290};
  auto check = [&](const Place& p) {
    auto* window = dynamic_cast<stage::Group*>(Find("Load_Window"));
    ASSERT_TRUE(window);
    EXPECT_FLOAT_EQ(window->y, 0);
    auto* panel = dynamic_cast<stage::Rect*>(window->child(0).get());
    auto* band = dynamic_cast<stage::Rect*>(window->child(1).get());
    ASSERT_TRUE(panel && band);
    EXPECT_FLOAT_EQ(panel->content_bounds().x, p.left);
    EXPECT_FLOAT_EQ(panel->content_bounds().w, p.width);
    EXPECT_FLOAT_EQ(panel->content_bounds().y, p.top);
    EXPECT_FLOAT_EQ(band->content_bounds().h, p.band);
    auto* table = Table();
    EXPECT_FLOAT_EQ(table->content_bounds().x, p.left);
    EXPECT_FLOAT_EQ(table->view_width(), p.width);
    EXPECT_FLOAT_EQ(table->content_bounds().y, p.top + p.band);
    EXPECT_FLOAT_EQ(table->content_bounds().y + table->view_height(), p.buttons_y - 30);
    EXPECT_FLOAT_EQ(table->row_view(0)->content_bounds().w, p.width);
    const auto cancel = Texts("Cancel")[0]->parent()->child(0)->content_bounds();
    const auto edit = Texts("Edit")[0]->parent()->child(0)->content_bounds();
    EXPECT_FLOAT_EQ(cancel.x + cancel.w / 2, p.left + p.width / 4);
    EXPECT_FLOAT_EQ(edit.x + edit.w / 2, p.left + 3 * p.width / 4);
    EXPECT_FLOAT_EQ(cancel.w, 110);
    EXPECT_FLOAT_EQ(edit.y + edit.h / 2, p.buttons_y);
    auto title = Texts("Load Calculation");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FLOAT_EQ(title[0]->content_bounds().y + title[0]->height() / 2, p.top + p.band / 2);
  };
  Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}});
  for (auto [start, place] : {std::pair{stage::Orientation::portrait, portrait},
                              std::pair{stage::Orientation::landscape_left, landscape}}) {
    SCOPED_TRACE(stage::orientation_name(start));
    Start(stage::Orientation::portrait);
    Prepare();
    Write_Document({{Number, json::array({Entry("Kitchen"), Entry("Garage")})}});
    stage.rotate(start);
    Open();
    check(place);
  }

  // Turned while open, in Edit mode: laid out anew, still editing, still working.
  Tap_Button("Edit");
  stage.rotate(stage::Orientation::portrait);
  check(portrait);
  EXPECT_EQ(Symbols(), 2);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"Kitchen", "Garage"}));
  Tap_Button("Edit");
  Tap_Row(1);
  ASSERT_EQ(loads.size(), 1u);
  EXPECT_EQ(F().Last_File_Name, "Garage");
}

}  // namespace
}  // namespace toolkit_test
