// The Save Calculation window: its zoom and layout, the name field, the save action with
// its trimming, refusals and overwrite question, a failed write, the ways of closing
// without saving, and rotation.
#include <fstream>
#include <sstream>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/file_size_limit.h"
#include "velmora/core/saved_calculations.h"
#include "velmora/reference/values.h"
#include "windows_fixture.h"

namespace header_windows_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
constexpr float Near = 0.01f;
constexpr int Number = 39;

// The moment every save of these tests is made at, unless a test moves it.
constexpr std::int64_t Moment = 1780297200;  // 2026-06-01 07:00:00 UTC
constexpr const char* Moment_Stamp = "2026-06-01T02:00:00-05:00";

class Save_Window : public Windows {
 public:
  void SetUp() override {
    Windows::SetUp();
    Fix_Calendar(Moment);
  }
  void Restart(stage::Orientation orientation) {
    Start(orientation);
    Fix_Calendar(Moment);
  }
  void Fix_Calendar(std::int64_t at) {
    app->Calendar = [at] { return stage::Calendar_Time{at, -300}; };
  }

  velmora::Results_Window_Request Request(velmora::Results_Array values = Values()) {
    return {.Header_Text = "Equipment Grounding Conductor Results",
            .Results_Text = "Results: 10 AWG",
            .Calculation_Number = Number,
            .Results_Array = std::move(values)};
  }
  static velmora::Results_Array Values() { return {std::string("60 A"), 40.0, std::string("Copper")}; }

  // Opens the window and waits for the zoom to end.
  void Open(velmora::Results_Array values = Values()) {
    H().Show_Save_Calculation_Window(Request(std::move(values)));
    stage.advance(400);
  }
  stage::Object* Window() { return Find("Save_Calculation_Window"); }
  stage::Text_Field* Field() { return Find_As<stage::Text_Field>("Save_Calculation_Window_Field"); }
  stage::Object* Button(const std::string& caption) {
    auto* text = Find_Text(Window(), caption);
    return text ? static_cast<stage::Object*>(text->parent()) : nullptr;
  }
  bool Active() { return H().Save_Calculation_Window_Active; }
  bool Moving() { return H().Save_Calculation_Window_Transition; }

  // Replaces what the field holds by typing, as the platform's keyboard does.
  void Type(const std::string& name) {
    ASSERT_NE(Field(), nullptr);
    ASSERT_EQ(stage.text_focus(), Field());
    Field()->text.clear();
    stage.text_input(name);
  }
  void Press_Save() {
    ASSERT_NE(Button("Save"), nullptr);
    Tap(*Button("Save"));
  }
  void Save_As(const std::string& name) {
    Type(name);
    Press_Save();
    stage.advance(400);  // the alert has zoomed in
  }

  // The alert on screen, if any: its title and message.
  std::string Alert_Title() {
    auto* top = app->Top_Layer.get();
    if (!top || top->size() == 0 || !F().User_Alert_Active) return "";
    auto* window = dynamic_cast<stage::Group*>(top->children().back().get());
    for (const auto& child : window->children())
      if (auto* t = dynamic_cast<stage::Text*>(child.get()); t && t->font_size() == 16) return t->text();
    return "";
  }
  bool Alert_Says(const std::string& key) {
    return Find_Text(app->Top_Layer.get(), velmora::Language(*app, "Calculation_Save_Load", key) + "\n") != nullptr;
  }
  // Presses a button of the alert and lets it close.
  void Answer(const std::string& caption) {
    auto* text = Find_Text(app->Top_Layer.get(), caption);
    ASSERT_NE(text, nullptr) << caption;
    Tap(*text->parent());
    stage.advance(400);
  }
  std::string Text(const char* section, const char* key) { return velmora::Language(*app, section, key); }

  bool Has_Document() { return fs::exists(documents / "Saved_Calculations.json"); }
  json Document() {
    std::ifstream in(documents / "Saved_Calculations.json");
    return json::parse(in, nullptr, false);
  }
  std::string Raw_Document() {
    std::ifstream in(documents / "Saved_Calculations.json");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  json Slot(int number = Number) { return Document()[number - 1]; }
  // A document already on the device.
  void Store(const json& slots_by_number) {
    json doc = json::array();
    for (int i = 0; i < velmora::Saved_Calculations::Slot_Count; ++i) doc.push_back(json::array());
    for (const auto& [number, slot] : slots_by_number.items()) doc[std::stoi(number) - 1] = slot;
    ASSERT_TRUE(velmora::Saved_Calculations::Save(*app->Save_Me, doc));
  }
  static json Entry(const std::string& name, json variables) { return {{"Name", name}, {"Variables", variables}}; }
  // As a save of these tests writes it.
  static json Saved_Entry(const std::string& name, json variables) {
    json entry = Entry(name, std::move(variables));
    entry["Saved"] = Moment_Stamp;
    return entry;
  }

  // Turns the device: the App's windows are laid out anew.
  void Rotate(stage::Orientation orientation) { stage.rotate(orientation); }
};

TEST_F(Save_Window, ZoomsInAndOnlyThenOffersTheLastNameInAFocusedField) {
  F().Last_File_Name = "Kitchen Feeder";
  H().Show_Save_Calculation_Window(Request());
  ASSERT_NE(Window(), nullptr);
  EXPECT_TRUE(Moving());
  EXPECT_FALSE(Active());
  EXPECT_FLOAT_EQ(Window()->x_scale, 0.01f);
  EXPECT_EQ(Field(), nullptr);
  stage.advance(200);
  EXPECT_GT(Window()->x_scale, 0.01f);
  EXPECT_EQ(Field(), nullptr);  // a platform field would not zoom with the window
  // Asked again while it zooms: still one window.
  H().Show_Save_Calculation_Window(Request());
  stage.advance(200);
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());
  EXPECT_FLOAT_EQ(Window()->x_scale, 1);
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->text, "Kitchen Feeder");
  EXPECT_EQ(stage.text_focus(), Field());
  // Asked again while open: still one window.
  H().Show_Save_Calculation_Window(Request());
  stage.advance(400);
  int windows = 0;
  for (const auto& child : app->Header_Group->children()) windows += child->name == "Save_Calculation_Window";
  EXPECT_EQ(windows, 1);
}

TEST_F(Save_Window, LaysOutAtTheCentreInPortraitAndHigherInLandscape) {
  struct Case {
    const char* what;
    stage::Orientation orientation;
    float centre_x, centre_y;
  };
  const Case cases[] = {{"portrait", stage::Orientation::portrait, 160, 240},
                        {"landscape", stage::Orientation::landscape_left, 240, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(c.orientation);
    Open();
    const float x = c.centre_x, y = c.centre_y;
    auto box = [&](const std::string& name) { return Find(name)->content_bounds(); };
    const auto body = box("Save_Calculation_Window_Body");
    EXPECT_NEAR(body.x, x - 120, Near);
    EXPECT_NEAR(body.y, y - 62.5f, Near);
    EXPECT_NEAR(body.w, 240, Near);
    EXPECT_NEAR(body.h, 125, Near);
    const auto strip = box("Save_Calculation_Window_Header");
    EXPECT_NEAR(strip.y, body.y, Near);
    EXPECT_NEAR(strip.h, 26, Near);
    EXPECT_NEAR(strip.w, 240, Near);
    EXPECT_NEAR(Centre(*Find("Save_Calculation_Window_Title")).x, x, 1);
    EXPECT_NEAR(Centre(*Find("Save_Calculation_Window_Close_Mark")).x, x + 105, 1);
    EXPECT_EQ(Find_As<stage::Text>("Save_Calculation_Window_Title")->text(), "Save Calculation");
    EXPECT_EQ(Find_As<stage::Text>("Save_Calculation_Window_Prompt")->text(), "Calculation Save Name:");
    EXPECT_NEAR(Find("Save_Calculation_Window_Prompt")->y + Window()->y, y - 25, Near);
    const auto field = box("Save_Calculation_Window_Field");
    EXPECT_NEAR(field.x, x - 90, Near);
    EXPECT_NEAR(field.y, y - 12.5f, Near);
    EXPECT_NEAR(field.w, 180, Near);
    EXPECT_NEAR(field.h, 25, Near);
    for (auto [caption, dx] : {std::pair{"Save", -55.f}, std::pair{"Close", 55.f}}) {
      ASSERT_NE(Button(caption), nullptr) << caption;
      const auto b = Button(caption)->content_bounds();
      EXPECT_NEAR(b.x + b.w / 2, x + dx, Near) << caption;
      EXPECT_NEAR(b.y + b.h / 2, y + 62.5f - 20, 1) << caption;
      EXPECT_NEAR(b.w, 80, 1) << caption;
    }
  }
}

TEST_F(Save_Window, TheFirstSaveMakesTheDocumentAndClosesOnlyTheSaveWindow) {
  // The whole road: from the results window's Save to the closed save window.
  ASSERT_FALSE(Has_Document());
  H().Show_Results_Window(Request());
  stage.advance(500);
  auto* results_save = Find_Text(Find("Results_Window"), "Save");
  ASSERT_NE(results_save, nullptr);
  Tap(*results_save->parent());
  stage.advance(400);
  ASSERT_TRUE(Active());

  Save_As("Pump Feeder");
  EXPECT_EQ(Alert_Title(), "Save Successful");
  EXPECT_NE(Find_Text(app->Top_Layer.get(), Text("Calculation_Save_Load", "Alert_Message_Save_Successful_1") +
                                                "Pump Feeder" +
                                                Text("Calculation_Save_Load", "Alert_Message_Save_Successful_2") + "\n"),
            nullptr);
  EXPECT_FALSE(Field()->visible);  // it would show through the alert
  EXPECT_EQ(F().Last_File_Name, "Pump Feeder");
  const json doc = Document();
  ASSERT_TRUE(doc.is_array());
  EXPECT_EQ(doc.size(), 200u);
  for (size_t i = 0; i < doc.size(); ++i)
    if (i != Number - 1) {
      EXPECT_EQ(doc[i], json::array()) << i;
    }
  // Numbers stay numbers.
  EXPECT_EQ(Slot(), json::array({Saved_Entry("Pump Feeder", json::array({"60 A", 40, "Copper"}))}));
  EXPECT_TRUE(Slot()[0]["Variables"][1].is_number());

  EXPECT_TRUE(Active());  // the window waits for the alert
  Answer("OK");
  EXPECT_TRUE(Moving());
  stage.advance(400);
  EXPECT_FALSE(Active());
  EXPECT_FALSE(Moving());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_TRUE(H().Results_Window_Active);

  // The next opening proposes the name just saved.
  Open();
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->text, "Pump Feeder");
}

TEST_F(Save_Window, TrimsBlanksAndRefusesNamesOfThreeBytesOrFewer) {
  struct Case {
    const char* typed;
    const char* kept;  // what the field shows and, when saved, the stored name
    bool saved;
  };
  const Case cases[] = {
      {"  Pump Feeder  ", "Pump Feeder", true},
      {"abc", "abc", false},
      {"abcd", "abcd", true},
      {"     ", "", false},
      {"  ab  ", "ab", false},
      {" a b ", "a b", false},
      {"\tab\t", "ab", false},                 // tabs and line breaks at the ends go too
      {"\tabcd\n", "abcd", true},
      {"a\tb\nc", "a\tb\nc", true},            // blanks inside stay
      {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", true},  // two letters, four bytes
      {"\xC3\xA9" "a", "\xC3\xA9" "a", false},        // two letters, three bytes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("typed \"") + c.typed + "\"");
    Restart(stage::Orientation::portrait);
    F().Last_File_Name = "Before";
    Open();
    Save_As(c.typed);
    ASSERT_NE(Field(), nullptr);
    EXPECT_EQ(Field()->text, c.kept);
    EXPECT_FALSE(Field()->visible);
    if (c.saved) {
      EXPECT_EQ(Alert_Title(), "Save Successful");
      EXPECT_EQ(Slot(), json::array({Saved_Entry(c.kept, json::array({"60 A", 40, "Copper"}))}));
      EXPECT_EQ(F().Last_File_Name, c.kept);
      continue;
    }
    EXPECT_EQ(Alert_Title(), "Please Try Again");
    EXPECT_TRUE(Alert_Says("Alert_Message_Not_Enough_Characters"));
    EXPECT_EQ(Slot(), json::array());
    EXPECT_EQ(F().Last_File_Name, "Before");
    Answer("OK");
    // Back for another name.
    EXPECT_TRUE(Active());
    EXPECT_TRUE(Field()->visible);
    EXPECT_EQ(Field()->text, c.kept);
  }
}

TEST_F(Save_Window, ANameLongerThanTheLimitIsRefusedAndTheLimitIsSaidInTheWindow) {
  constexpr size_t limit = velmora::Saved_Calculations::Longest_Name;
  static_assert(limit == 60);
  std::string letters;  // two bytes each: the limit counts characters
  for (size_t i = 0; i < limit; ++i) letters += "\u00E9";
  struct Case {
    std::string typed;
    bool saved;
  };
  const Case cases[] = {
      {std::string(limit, 'a'), true},
      {std::string(limit + 1, 'a'), false},
      {"  " + std::string(limit, 'b') + "  ", true},  // spaces trimmed first
      {letters, true},
      {letters + "\u00E9", false},
      {std::string(10000, 'c'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.typed.size()) + " bytes");
    Restart(stage::Orientation::portrait);
    Open();
    // The window says the limit, between the name field and the buttons.
    auto* said = Find_As<stage::Text>("Save_Calculation_Window_Limit");
    ASSERT_NE(said, nullptr);
    EXPECT_EQ(said->text(), Text("Calculation_Save_Load", "Save_Window_Limit_Text_1") + std::to_string(limit) +
                                Text("Calculation_Save_Load", "Save_Window_Limit_Text_2"));
    const auto b = said->content_bounds();
    EXPECT_GE(b.y, Field()->content_bounds().y + Field()->content_bounds().h);
    EXPECT_LE(b.y + b.h, Button("Save")->content_bounds().y);

    Save_As(c.typed);
    if (c.saved) {
      EXPECT_EQ(Alert_Title(), "Save Successful");
      EXPECT_EQ(Slot().size(), 1u);
      continue;
    }
    EXPECT_EQ(Alert_Title(), "Please Try Again");
    EXPECT_NE(Find_Text(app->Top_Layer.get(), Text("Calculation_Save_Load", "Alert_Message_Too_Many_Characters_1") +
                                                  "60" +
                                                  Text("Calculation_Save_Load", "Alert_Message_Too_Many_Characters_2") +
                                                  "\n"),
              nullptr);
    EXPECT_EQ(Slot(), json::array());
    Answer("OK");
    EXPECT_EQ(Field()->text, c.typed);  // kept for the user to shorten
  }
}

TEST_F(Save_Window, AnExistingNameIsOverwrittenInPlaceOnlyAfterYes) {
  const json others = json::array({Entry("Shop", json::array({"20 A"})), Entry("Pump Feeder", json::array({"15 A", 1})), Entry("Yard", json::array({7}))});
  const json elsewhere = json::array({Entry("Pump Feeder", json::array({"other"}))});
  Store({{std::to_string(Number), others}, {"40", elsewhere}});
  F().Last_File_Name = "Before";
  Open();
  Save_As("Pump Feeder");
  EXPECT_EQ(Alert_Title(), "Please Try Again");
  EXPECT_TRUE(Alert_Says("Alert_Message_Existing_Name_Found"));
  EXPECT_FALSE(Field()->visible);
  Tap(*Find_Text(app->Top_Layer.get(), "Yes")->parent());
  stage.advance(450);
  EXPECT_EQ(Slot(), others);  // not yet: the question is still going
  EXPECT_FALSE(Field()->visible);
  stage.advance(100);
  stage.advance(400);
  EXPECT_EQ(Alert_Title(), "Save Successful");
  json expected = others;
  expected[1]["Variables"] = json::array({"60 A", 40, "Copper"});
  expected[1]["Saved"] = Moment_Stamp;
  EXPECT_EQ(Slot(), expected);
  EXPECT_EQ(Slot(40), elsewhere);
  EXPECT_EQ(F().Last_File_Name, "Pump Feeder");
  Answer("OK");
  stage.advance(400);
  EXPECT_EQ(Window(), nullptr);
}

// The moment of saving comes from the app's calendar; an overwrite is a new save of the
// entry's values, so it takes the new moment (an entry older than the field gains one).
TEST_F(Save_Window, ASaveRecordsItsMomentAndAnOverwriteRecordsTheNewOne) {
  Store({{std::to_string(Number), json::array({Entry("Old Feeder", json::array({"15 A"}))})}});
  Fix_Calendar(Moment + 3600 + 59);
  Open();
  Save_As("New Feeder");
  Answer("OK");
  stage.advance(400);
  EXPECT_EQ(Slot()[1]["Saved"], "2026-06-01T03:00:59-05:00");
  for (const char* name : {"New Feeder", "Old Feeder"}) {
    SCOPED_TRACE(name);
    Fix_Calendar(Moment + 86400);
    Open();
    Save_As(name);
    Answer("Yes");
    stage.advance(1000);
    ASSERT_EQ(Alert_Title(), "Save Successful");
    Answer("OK");
    stage.advance(400);
  }
  ASSERT_EQ(Slot().size(), 2u);
  json overwritten = Entry("Old Feeder", json::array({"60 A", 40, "Copper"}));
  overwritten["Saved"] = "2026-06-02T02:00:00-05:00";
  EXPECT_EQ(Slot()[0], overwritten);  // in its place
  EXPECT_EQ(Slot()[1]["Saved"], "2026-06-02T02:00:00-05:00");
}

// Bytes that are no text are refused at the field: stored, they would come back as
// other characters and the same name saved again would be a second entry.
TEST_F(Save_Window, ANameThatIsNotTextIsRefused) {
  for (const std::string& typed : {std::string("Panel \xFF B"), std::string("Caf\xC3"), std::string("\xC0\xAF\xC0\xAF")}) {
    SCOPED_TRACE(typed);
    Restart(stage::Orientation::portrait);
    Open();
    Save_As(typed);
    EXPECT_EQ(Alert_Title(), "Please Try Again");
    EXPECT_TRUE(Alert_Says("Alert_Message_Name_Not_Text"));
    EXPECT_EQ(Slot(), json::array());
    Answer("OK");
    EXPECT_TRUE(Active());
  }
}

// The same name typed another way (its accent as a separate mark, a tab after it) is the
// same entry: saving asks to overwrite it instead of adding a second.
TEST_F(Save_Window, TheSameNameTypedAnotherWayAsksToOverwrite) {
  const json saved = json::array({Entry("Caf\xC3\xA9 feeder", json::array({"15 A"}))});
  Store({{std::to_string(Number), saved}});
  Open();
  Save_As("Cafe\xCC\x81 feeder\t");
  EXPECT_TRUE(Alert_Says("Alert_Message_Existing_Name_Found"));
  Tap(*Find_Text(app->Top_Layer.get(), "Yes")->parent());
  stage.advance(1000);
  EXPECT_EQ(Alert_Title(), "Save Successful");
  ASSERT_EQ(Slot().size(), 1u);
  EXPECT_EQ(Slot()[0]["Name"], "Caf\xC3\xA9 feeder");
  EXPECT_EQ(Slot()[0]["Variables"], json::array({"60 A", 40, "Copper"}));
  // A new name is stored in its composed form.
  Answer("OK");
  stage.advance(400);
  Open();
  Save_As(" Re\xCC\x81sume\xCC\x81 ");
  EXPECT_EQ(Alert_Title(), "Save Successful");
  EXPECT_EQ(Slot()[1]["Name"], "R\xC3\xA9sum\xC3\xA9");
}

TEST_F(Save_Window, NoToTheQuestionSavesNothingAndKeepsTheWindow) {
  Store({{std::to_string(Number), json::array({Entry("Pump Feeder", json::array({"15 A"}))})}});
  const std::string before = Raw_Document();
  Open();
  Save_As("  Pump Feeder ");
  ASSERT_EQ(Alert_Title(), "Please Try Again");
  Answer("No");
  stage.advance(700);
  EXPECT_EQ(Raw_Document(), before);
  EXPECT_TRUE(Active());
  EXPECT_TRUE(Field()->visible);
  EXPECT_EQ(Field()->text, "Pump Feeder");
  EXPECT_EQ(F().Last_File_Name, "");
  EXPECT_FALSE(F().User_Alert_Active);
}

TEST_F(Save_Window, OtherLetterCaseOrAnotherCalculationDoesNotConflict) {
  Store({{std::to_string(Number), json::array({Entry("Pump Feeder", json::array({"15 A"}))})},
         {"40", json::array({Entry("Yard Light", json::array({"20 A"}))})}});
  for (const char* name : {"pump feeder", "Yard Light"}) {
    SCOPED_TRACE(name);
    Open();
    Save_As(name);
    EXPECT_EQ(Alert_Title(), "Save Successful");
    Answer("OK");
    stage.advance(400);
    EXPECT_FALSE(Active());
  }
  EXPECT_EQ(Slot(), json::array({Entry("Pump Feeder", json::array({"15 A"})), Saved_Entry("pump feeder", json::array({"60 A", 40, "Copper"})),
                                 Saved_Entry("Yard Light", json::array({"60 A", 40, "Copper"}))}));
  EXPECT_EQ(Slot(40), json::array({Entry("Yard Light", json::array({"20 A"}))}));
}

// An entry records the edition it was worked under; the values load under any edition.
TEST_F(Save_Window, AnEntryRecordsTheEditionItWasWorkedUnder) {
  auto request = Request();
  request.Edition = "NEC 2017";
  H().Show_Save_Calculation_Window(request);
  stage.advance(400);
  Save_As("Roof Feeder");
  Answer("OK");
  stage.advance(400);
  json recorded = Saved_Entry("Roof Feeder", json::array({"60 A", 40, "Copper"}));
  recorded["Edition"] = "NEC 2017";
  EXPECT_EQ(Slot().back(), recorded);
}

TEST_F(Save_Window, AnEntryRecordsTheTemperatureUnitOfItsValues) {
  auto request = Request();
  request.Temperature = "Celsius";
  Store({{std::to_string(Number), json::array({Entry("Old Feeder", json::array({"15 A"}))})}});
  H().Show_Save_Calculation_Window(request);
  stage.advance(400);
  Save_As("New Feeder");
  Answer("OK");
  stage.advance(400);
  json recorded = Saved_Entry("New Feeder", json::array({"60 A", 40, "Copper"}));
  recorded["Temperature"] = "Celsius";
  EXPECT_EQ(Slot()[1], recorded);

  // Overwritten under the other unit, the entry takes that unit along with the values.
  request.Temperature = "Fahrenheit";
  H().Show_Save_Calculation_Window(request);
  stage.advance(400);
  Save_As("New Feeder");
  Answer("Yes");
  stage.advance(1000);
  EXPECT_EQ(Slot()[1]["Temperature"], "Fahrenheit");
  EXPECT_FALSE(Slot()[1].contains("Edition"));  // a request that names no edition records none
  Answer("OK");
  stage.advance(400);

  // Overwritten under another edition, the entry records the edition it now was worked under.
  request.Edition = "NEC 2020";
  H().Show_Save_Calculation_Window(request);
  stage.advance(400);
  Save_As("New Feeder");
  Answer("Yes");
  stage.advance(1000);
  EXPECT_EQ(Slot()[1]["Edition"], "NEC 2020");
  Answer("OK");
  stage.advance(400);

  // Values without a temperature record none, and overwriting them drops an old unit.
  H().Show_Save_Calculation_Window(Request());
  stage.advance(400);
  Save_As("New Feeder");
  Answer("Yes");
  stage.advance(1000);
  EXPECT_FALSE(Slot()[1].contains("Temperature"));
  EXPECT_EQ(Slot()[0], Entry("Old Feeder", json::array({"15 A"})));
}

TEST_F(Save_Window, ASaveOverAnUnreadableDocumentSaysWhereItWasKept) {
  std::ofstream(documents / "Saved_Calculations.json") << "[[{\"Name\": \"Half wri";
  Open();
  Save_As("Pump Feeder");
  EXPECT_EQ(Alert_Title(), "Save Successful");
  const std::string said = Text("Calculation_Save_Load", "Alert_Message_Save_Successful_1") + "Pump Feeder" +
                           Text("Calculation_Save_Load", "Alert_Message_Save_Successful_2") + "\n\n" +
                           Text("Calculation_Save_Load", "Unreadable_Saved_Values_1") +
                           "Saved_Calculations.unreadable.json" +
                           Text("Calculation_Save_Load", "Unreadable_Saved_Values_2") + "\n";
  EXPECT_NE(Find_Text(app->Top_Layer.get(), said), nullptr);
  EXPECT_EQ(Slot(), json::array({Saved_Entry("Pump Feeder", json::array({"60 A", 40, "Copper"}))}));
  std::ifstream kept(documents / "Saved_Calculations.unreadable.json");
  std::stringstream bytes;
  bytes << kept.rdbuf();
  EXPECT_EQ(bytes.str(), "[[{\"Name\": \"Half wri");
}

TEST_F(Save_Window, TheReturnKeySavesAsTheSaveButtonDoes) {
  Open();
  Type("  Service Drop ");
  stage.text_submit();
  EXPECT_EQ(stage.text_focus(), nullptr);  // the device keyboard goes away
  stage.advance(400);
  EXPECT_EQ(Alert_Title(), "Save Successful");
  EXPECT_EQ(Field()->text, "Service Drop");
  EXPECT_EQ(Slot(), json::array({Saved_Entry("Service Drop", json::array({"60 A", 40, "Copper"}))}));
  EXPECT_EQ(F().Last_File_Name, "Service Drop");
}

// A device that cannot take the document must not be reported as a saved calculation.
TEST_F(Save_Window, AFailedWriteIsReportedAndKeepsTheWindowOpen) {
  enum class On_Device { nothing, document };
  struct Case {
    const char* what;
    On_Device before;
    const char* name;
    rlim_t limit;  // the largest file the device still takes
  };
  const Case cases[] = {
      {"first save, no document", On_Device::nothing, "Pump Feeder", 64},
      {"new entry", On_Device::document, "New Feeder", 64},
      {"overwrite after Yes", On_Device::document, "Pump Feeder", 64},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(stage::Orientation::portrait);
    if (c.before == On_Device::document)
      Store({{std::to_string(Number), json::array({Entry("Pump Feeder", json::array({"15 A"}))})}});
    const std::string before = Raw_Document();
    F().Last_File_Name = "Before";
    Open();
    {
      File_Size_Limit full_device(c.limit);
      Save_As(c.name);
      if (Alert_Title() == "Please Try Again" && Alert_Says("Alert_Message_Existing_Name_Found")) {
        Answer("Yes");
        stage.advance(500);
      }
    }
    EXPECT_EQ(Alert_Title(), "Please Try Again");
    EXPECT_TRUE(Alert_Says("Alert_Message_Save_Failed"));
    // Unchanged; a first read may leave an empty file, as the store does.
    if (c.before == On_Device::nothing) {
      EXPECT_EQ(Raw_Document().find_first_not_of(" \t\r\n"), std::string::npos);
    } else {
      EXPECT_EQ(Raw_Document(), before);
    }
    EXPECT_EQ(F().Last_File_Name, "Before");
    Answer("OK");
    stage.advance(400);
    EXPECT_TRUE(Active());
    ASSERT_NE(Field(), nullptr);
    EXPECT_TRUE(Field()->visible);
    EXPECT_EQ(Field()->text, c.name);
  }
  EXPECT_EQ(Text("Calculation_Save_Load", "Alert_Message_Save_Failed"),
            "The calculation could not be saved on this device. Nothing was changed; please try again.");
}

TEST_F(Save_Window, ClosingAnyOtherWayStoresNothing) {
  struct Case {
    const char* what;
    std::function<void(Save_Window&)> close;
  };
  const Case cases[] = {
      {"Close button", [](Save_Window& t) { t.Tap(*t.Button("Close")); }},
      {"close mark", [](Save_Window& t) { t.Tap(*t.Find("Save_Calculation_Window_Close_Mark")); }},
      {"dimmed background", [](Save_Window& t) { t.Tap(20, 460); }},
      {"back key", [](Save_Window& t) { t.stage.key({.name = "back"}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(stage::Orientation::portrait);
    Open();
    stage.advance(200);  // the background has faded in
    Type("Pump Feeder");
    c.close(*this);
    EXPECT_TRUE(Moving());
    EXPECT_EQ(Field(), nullptr);  // gone at once, with the device keyboard
    EXPECT_EQ(stage.text_focus(), nullptr);
    // Closing twice, or a turn of the device, changes nothing now.
    H().Save_Calculation_Window_Close();
    Rotate(stage::Orientation::landscape_left);
    stage.advance(400);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Moving());
    stage.advance(200);  // the dimmed background has faded out
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Moving());
    EXPECT_EQ(Window(), nullptr);
    EXPECT_EQ(Find("Save_Calculation_Window_Background"), nullptr);
    EXPECT_FALSE(Has_Document());
    EXPECT_EQ(F().Last_File_Name, "");
  }
}

TEST_F(Save_Window, ClosingZoomsTowardsTheContentCentre) {
  Restart(stage::Orientation::landscape_left);
  Open();
  Tap(*Button("Close"));
  stage.advance(340);
  ASSERT_NE(Window(), nullptr);
  EXPECT_NEAR(Window()->x, 240, 1);
  EXPECT_GT(Window()->y, 140);  // from 80 to the centre at 160
  EXPECT_LT(Window()->x_scale, 0.2f);
  stage.advance(20);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Save_Window, ARotationMakesTheFieldAnewWithItsText) {
  Open();
  Type("Pump Fee");
  stage::Ref<stage::Text_Field> old(std::static_pointer_cast<stage::Text_Field>(Field()->shared_from_this()));
  Rotate(stage::Orientation::landscape_left);
  EXPECT_FALSE(old.alive());
  ASSERT_NE(Field(), nullptr);
  EXPECT_EQ(Field()->text, "Pump Fee");
  EXPECT_EQ(stage.text_focus(), Field());
  EXPECT_NEAR(Centre(*Field()).x, 240, Near);
  EXPECT_NEAR(Centre(*Field()).y, 80, Near);
  EXPECT_NEAR(Centre(*Find("Save_Calculation_Window_Body")).y, 80, Near);
  // It keeps its return key.
  stage.text_input("der");
  stage.text_submit();
  stage.advance(400);
  EXPECT_EQ(Alert_Title(), "Save Successful");
  EXPECT_EQ(Slot()[0]["Name"], "Pump Feeder");
}

TEST_F(Save_Window, ARotationUnderAnAlertKeepsTheFieldHiddenUntilItCloses) {
  Open();
  Save_As("ab");
  ASSERT_EQ(Alert_Title(), "Please Try Again");
  Rotate(stage::Orientation::landscape_left);
  ASSERT_NE(Field(), nullptr);
  EXPECT_FALSE(Field()->visible);
  EXPECT_EQ(stage.text_focus(), nullptr);
  EXPECT_EQ(Field()->text, "ab");
  Answer("OK");
  EXPECT_TRUE(Field()->visible);
  EXPECT_EQ(stage.text_focus(), Field());
  EXPECT_NEAR(Centre(*Field()).y, 80, Near);
}

TEST_F(Save_Window, ARotationDuringTheZoomIsFollowedOnArrival) {
  H().Show_Save_Calculation_Window(Request());
  stage.advance(100);
  Rotate(stage::Orientation::landscape_left);  // the results window leaves a moving window alone
  stage.advance(300);
  ASSERT_TRUE(Active());
  EXPECT_NEAR(Centre(*Find("Save_Calculation_Window_Body")).x, 240, Near);
  EXPECT_NEAR(Centre(*Find("Save_Calculation_Window_Body")).y, 80, Near);
  EXPECT_NEAR(Centre(*Field()).y, 80, Near);
}


// Something in the saved calculations' place that can be neither read nor kept aside:
// the user is told what stands there, offered to move it aside, and can save after that.
TEST_F(Save_Window, ABlockedDocumentIsToldAndCanBeMovedAsideToSaveAgain) {
  struct Case {
    const char* what;
    const char* told;  // the text for what stands there
    std::function<void(const fs::path&)> block;
    rlim_t limit;  // the largest file the device still takes
  };
  const Case cases[] = {
      {"a folder", "Blocked_By_Folder", [](const fs::path& p) { fs::create_directories(p / "inside"); }, RLIM_INFINITY},
      {"a pipe", "Blocked_By_Pipe", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }, RLIM_INFINITY},
      // Unreadable, and too big for a copy on a device that takes a new document.
      {"a file with no room for its copy", "Blocked_By_File",
       [](const fs::path& p) { std::ofstream(p) << "saved by hand: " << std::string(20000, 'x'); }, 12000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Restart(stage::Orientation::portrait);
    const fs::path place = documents / "Saved_Calculations.json";
    fs::remove_all(place);
    c.block(place);
    const std::string kind_before = fs::is_directory(place) ? "folder" : fs::is_fifo(place) ? "pipe" : "file";
    File_Size_Limit device(c.limit);
    Open();
    Save_As("Pump Feeder");
    EXPECT_EQ(Alert_Title(), "Saving Is Blocked");
    EXPECT_NE(Find_Text(app->Top_Layer.get(),
                        Text("Calculation_Save_Load", c.told) + Text("Calculation_Save_Load", "Alert_Message_Save_Blocked") + "\n"),
              nullptr);
    EXPECT_NE(Find_Text(app->Top_Layer.get(), "Cancel"), nullptr);
    Answer("Move");
    stage.advance(500);
    EXPECT_EQ(Alert_Title(), "Moved Aside");
    EXPECT_NE(Find_Text(app->Top_Layer.get(), Text("Calculation_Save_Load", "Alert_Message_Moved_Aside_1") +
                                                  "Saved_Calculations.unreadable.json" +
                                                  Text("Calculation_Save_Load", "Alert_Message_Moved_Aside_2") + "\n"),
              nullptr);
    // Moved whole, under the new name.
    const fs::path kept = documents / "Saved_Calculations.unreadable.json";
    EXPECT_EQ(fs::is_directory(kept) ? "folder" : fs::is_fifo(kept) ? "pipe" : fs::is_regular_file(kept) ? "file" : "none",
              kind_before);
    Answer("OK");
    ASSERT_NE(Field(), nullptr);
    EXPECT_TRUE(Field()->visible);
    stage.advance(400);  // the alert has gone
    Press_Save();
    stage.advance(400);
    EXPECT_EQ(Alert_Title(), "Save Successful");
    ASSERT_EQ(Slot().size(), 1u);
    EXPECT_EQ(Slot()[0]["Name"], "Pump Feeder");
    Answer("OK");
  }
}

TEST_F(Save_Window, CancelLeavesTheBlockedDocumentWhereItIs) {
  fs::create_directory(documents / "Saved_Calculations.json");
  Open();
  Save_As("Pump Feeder");
  ASSERT_EQ(Alert_Title(), "Saving Is Blocked");
  Answer("Cancel");
  EXPECT_TRUE(fs::is_directory(documents / "Saved_Calculations.json"));
  EXPECT_FALSE(fs::exists(documents / "Saved_Calculations.unreadable.json"));
  EXPECT_TRUE(Active());
  ASSERT_NE(Field(), nullptr);
  EXPECT_TRUE(Field()->visible);
}

// Where even moving it aside fails (a folder the application may not change), the user
// is told plainly that nothing can be saved there. Run in a child process that gives up
// root, for whom no folder is closed.
TEST_F(Save_Window, WhereItCannotBeMovedEitherSavingIsSaidToBeImpossible) {
  // Forked where it stands, with the window open, rather than started again.
  const std::string style = GTEST_FLAG_GET(death_test_style);
  GTEST_FLAG_SET(death_test_style, "fast");
  ASSERT_EQ(::mkfifo((documents / "Saved_Calculations.json").c_str(), 0600), 0);
  Open();
  EXPECT_EXIT(
      {
        ::chmod(documents.c_str(), 0555);
        if (::geteuid() == 0) {
          ::chmod(documents.c_str(), 0755);  // readable for the user given up to
          if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        }
        Save_As("Pump Feeder");
        if (Alert_Title() != "Saving Is Blocked") ::_exit(4);
        Answer("Move");
        stage.advance(500);
        if (Alert_Title() != "Saving Is Impossible") ::_exit(5);
        if (!Find_Text(app->Top_Layer.get(), Text("Calculation_Save_Load", "Blocked_By_Pipe") +
                                                 Text("Calculation_Save_Load", "Alert_Message_Save_Impossible") + "\n"))
          ::_exit(6);
        if (!fs::is_fifo(documents / "Saved_Calculations.json")) ::_exit(7);
        Answer("OK");
        if (!Active() || !Field() || !Field()->visible) ::_exit(8);
        ::_exit(0);
      },
      ::testing::ExitedWithCode(0), "");
  ::chmod(documents.c_str(), 0755);
  GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace
}  // namespace header_windows_test
