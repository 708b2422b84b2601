// The saved calculations document: created on first use, padded, and never started
// afresh over a file that still holds something.
#include <nlohmann/json.hpp>

#include "core_fixture.h"
#include "velmora/core/saved_calculations.h"

namespace {

using nlohmann::json;
using velmora::Saved_Calculations;

class Saved_Calculations_Test : public Documents_Test {
 public:
  json Entry(const std::string& name, json variables) { return json{{"Name", name}, {"Variables", variables}}; }
  json On_Disk() { return json::parse(Read_Raw("Saved_Calculations")); }
};

TEST_F(Saved_Calculations_Test, FirstUseCreatesTwoHundredEmptySlotsOnDisk) {
  for (const std::string& start : {std::string("missing"), std::string(""), std::string("[]"), std::string(" \n")}) {
    SCOPED_TRACE("start: " + start);
    std::filesystem::remove(Document_Path("Saved_Calculations"));
    if (start != "missing") Write_Raw("Saved_Calculations", start);
    const auto loaded = Saved_Calculations::Load(store);
    EXPECT_TRUE(loaded.Ok);
    ASSERT_EQ(loaded.Document.size(), 200u);
    for (const auto& slot : loaded.Document) EXPECT_EQ(slot, json::array());
    EXPECT_EQ(On_Disk(), loaded.Document);
    EXPECT_EQ(storage.list(), (std::vector<std::string>{"Saved_Calculations.json"}));
  }
}

TEST_F(Saved_Calculations_Test, StoredEntriesComeBackInOrderAndAShortDocumentIsPadded) {
  json doc = json::array();
  for (int i = 0; i < 40; ++i) doc.push_back(json::array());
  doc[38] = json::array({Entry("Kitchen feeder", json::array({"12 AWG"})), Entry("Panel B", json::array({"4/0"}))});
  doc[36] = json::array({Entry("Pump", json::array({"Copper", "75", "150", 78, "3", 1}))});
  ASSERT_TRUE(store.Save_File("Saved_Calculations", doc));
  const auto loaded = Saved_Calculations::Load(store);
  EXPECT_TRUE(loaded.Ok);
  ASSERT_EQ(loaded.Document.size(), 200u);
  EXPECT_EQ(*Saved_Calculations::Slot(loaded.Document, 39), doc[38]);
  EXPECT_EQ((*Saved_Calculations::Slot(loaded.Document, 37))[0]["Variables"][3], 78);  // numbers stay numbers
  EXPECT_EQ(Saved_Calculations::Find(doc[38], "Panel B"), 1u);
  EXPECT_EQ(Saved_Calculations::Find(doc[38], "panel b"), std::nullopt);  // names match exactly
  EXPECT_EQ(Saved_Calculations::Slot(loaded.Document, 0), nullptr);
  EXPECT_EQ(Saved_Calculations::Slot(loaded.Document, 201), nullptr);
  // Reading alone never rewrites what was there.
  EXPECT_EQ(On_Disk(), doc);
}

TEST_F(Saved_Calculations_Test, AFileItCannotUseIsKeptAsideBeforeStartingAfresh) {
  struct Case {
    std::string text;
    bool keeps_entries;  // the good entries are still loaded
  };
  const std::vector<Case> cases = {
      {"{\"Name\": \"not a list\"}", false},
      {"[[{\"Name\": \"Half written\", \"Vari", false},
      {"[[], [{\"Name\": \"Good\", \"Variables\": [1]}, {\"Name\": 5}], 7]", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    for (const auto& f : storage.list()) std::filesystem::remove(root / "documents" / f);
    Write_Raw("Saved_Calculations", c.text);
    const auto loaded = Saved_Calculations::Load(store);
    EXPECT_TRUE(loaded.Ok);
    ASSERT_EQ(loaded.Document.size(), 200u);
    EXPECT_EQ(Read_Raw("Saved_Calculations.unreadable"), c.text);  // every byte kept
    EXPECT_TRUE(loaded.Unreadable);
    EXPECT_EQ(loaded.Kept_As, "Saved_Calculations.unreadable.json");  // so that the user can be told
    if (c.keeps_entries) EXPECT_EQ(loaded.Document[1], json::array({Entry("Good", json::array({1}))}));
    else EXPECT_EQ(On_Disk(), loaded.Document);  // a fresh document stands in its place
  }
  // A second unusable file does not overwrite the first one kept, and reading the same
  // one again keeps no second copy.
  Write_Raw("Saved_Calculations", "garbage");
  Saved_Calculations::Load(store);
  EXPECT_EQ(Read_Raw("Saved_Calculations.unreadable-2"), "garbage");
  Write_Raw("Saved_Calculations", "[[], 7]");
  Saved_Calculations::Load(store);
  Saved_Calculations::Load(store);
  EXPECT_EQ(Read_Raw("Saved_Calculations.unreadable-3"), "[[], 7]");
  EXPECT_FALSE(std::filesystem::exists(Document_Path("Saved_Calculations.unreadable-4")));
}

TEST_F(Saved_Calculations_Test, AFolderOrPipeInPlaceOfTheFileIsLeftAloneAndReportedAtOnce) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    std::filesystem::remove_all(Document_Path("Saved_Calculations"));
    if (pipe) ASSERT_EQ(::mkfifo(Document_Path("Saved_Calculations").c_str(), 0600), 0);
    else std::filesystem::create_directory(Document_Path("Saved_Calculations"));
    ::alarm(10);  // a read that waits for a writer ends the run
    const auto loaded = Saved_Calculations::Load(store);
    ::alarm(0);
    EXPECT_FALSE(loaded.Ok);
    EXPECT_TRUE(loaded.Unreadable);
    EXPECT_EQ(loaded.Kept_As, "");
    EXPECT_EQ(loaded.Document.size(), 200u);
    EXPECT_EQ(std::filesystem::status(Document_Path("Saved_Calculations")).type(),
              pipe ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
  }
}

TEST_F(Saved_Calculations_Test, ADocumentNestedTooDeepIsKeptAsideAndAFreshOneWritten) {
  const std::string text = std::string(100000, '[') + std::string(100000, ']');
  Write_Raw("Saved_Calculations", text);
  const auto loaded = Saved_Calculations::Load(store);
  EXPECT_TRUE(loaded.Ok);
  EXPECT_EQ(loaded.Kept_As, "Saved_Calculations.unreadable.json");
  EXPECT_EQ(Read_Raw("Saved_Calculations.unreadable"), text);
  EXPECT_EQ(On_Disk(), loaded.Document);
  EXPECT_EQ(loaded.Document.size(), 200u);
}

TEST_F(Saved_Calculations_Test, AGoodDocumentIsNotReportedUnreadable) {
  Saved_Calculations::Load(store);  // first use
  const auto loaded = Saved_Calculations::Load(store);
  EXPECT_FALSE(loaded.Unreadable);
  EXPECT_EQ(loaded.Kept_As, "");
}

TEST_F(Saved_Calculations_Test, AFailedFirstWriteIsReported) {
  File_Size_Limit full_device(8);
  EXPECT_FALSE(Saved_Calculations::Load(store).Ok);
}

// A number no double can hold makes the whole text unreadable as JSON: only the entry
// (or slot) that holds it is dropped, the file as it was is kept aside, and the other
// entries load.
TEST_F(Saved_Calculations_Test, ANumberOutOfRangeSpoilsOnlyItsEntry) {
  const std::vector<std::pair<std::string, bool>> numbers = {
      {"1e308", true}, {"-1.7e308", true}, {"1e-400", true},  // in range (the last reads as 0)
      {"1e309", false}, {"-1e400", false}, {"1" + std::string(400, '0'), false},
  };
  for (const auto& [number, fits] : numbers) {
    SCOPED_TRACE(number);
    for (const auto& f : storage.list()) std::filesystem::remove(root / "documents" / f);
    const std::string text = "[[{\"Name\":\"Kitchen\",\"Variables\":[\"12 AWG\"]}],"
                             "[{\"Name\":\"Far\",\"Variables\":[" + number + "]},"
                             "{\"Name\":\"Near\",\"Variables\":[\"1e400\",2],\"Note\":\"[\\\"\"}],"
                             "[{\"Name\":\"Odd\",\"Variables\":[1],\"Extra\":{\"x\":[" + number + "]}}]," +
                             (fits ? "[]" : number) + "]";  // the last: a slot that is the number itself
    Write_Raw("Saved_Calculations", text);
    const auto loaded = Saved_Calculations::Load(store);
    EXPECT_TRUE(loaded.Ok);
    ASSERT_EQ(loaded.Document.size(), 200u);
    EXPECT_EQ(loaded.Document[0], json::array({Entry("Kitchen", json::array({"12 AWG"}))}));
    const auto names = [&](size_t slot) {
      std::vector<std::string> n;
      for (const auto& e : loaded.Document[slot]) n.push_back(e["Name"]);
      return n;
    };
    if (fits) {
      EXPECT_FALSE(loaded.Unreadable);
      EXPECT_EQ(names(1), (std::vector<std::string>{"Far", "Near"}));
      EXPECT_EQ(names(2), std::vector<std::string>{"Odd"});
    } else {
      EXPECT_TRUE(loaded.Unreadable && loaded.Partly);
      EXPECT_EQ(names(1), std::vector<std::string>{"Near"});  // a number in a text is text
      EXPECT_TRUE(loaded.Document[2].empty());                 // wherever in the entry it stands
      EXPECT_EQ(loaded.Document[3], json::array());
      EXPECT_EQ(Read_Raw("Saved_Calculations.unreadable"), text);
      // What is saved next holds no trace of the marker.
      ASSERT_TRUE(Saved_Calculations::Save(store, loaded.Document));
      EXPECT_EQ(Read_Raw("Saved_Calculations").find("u0000"), std::string::npos);
    }
  }
}

TEST_F(Saved_Calculations_Test, OnlyTheTwoUnitsWrittenAreKnown) {
  const std::vector<std::pair<json, std::optional<std::string>>> cases = {
      {"Fahrenheit", "Fahrenheit"}, {"Celsius", "Celsius"}, {"celsius", std::nullopt}, {"Kelvin", std::nullopt},
      {"", std::nullopt},           {5, std::nullopt},      {nullptr, std::nullopt},  {json::array(), std::nullopt},
  };
  for (const auto& [unit, known] : cases) {
    SCOPED_TRACE(unit.dump());
    EXPECT_EQ(Saved_Calculations::Temperature_Unit(json{{"Name", "x"}, {"Variables", {1}}, {"Temperature", unit}}),
              known);
  }
  EXPECT_EQ(Saved_Calculations::Temperature_Unit(Entry("No unit", json::array({1}))), "");
}

TEST_F(Saved_Calculations_Test, NamesAreTextAndTheSameNameTypedAgainIsFound) {
  for (const auto& [text, valid] : std::vector<std::pair<std::string, bool>>{
           {"Panel B", true}, {"\xC3\xA9t\xC3\xA9", true}, {"\xE2\x89\x88 40\xC2\xB0" "C", true},
           {"\xF0\x9F\x94\x8C plug", true}, {"", true},
           {"Panel \xFF", false},           // never a byte of UTF-8
           {"caf\xC3", false},              // cut short
           {"\xC0\xAF", false},             // an overlong '/'
           {"\xE0\x80\xAF", false},         // another
           {"\xED\xA0\x80", false},         // a surrogate
           {"\xF4\x90\x80\x80", false},     // past U+10FFFF
           {"\x80", false},                 // a continuation alone
       }) {
    SCOPED_TRACE(text);
    EXPECT_EQ(Saved_Calculations::Valid_Utf8(text), valid);
  }
  // Blanks at the ends go, and a letter typed with a combining accent is the accented letter.
  EXPECT_EQ(Saved_Calculations::Normal_Name(" \tPanel B \n"), "Panel B");
  EXPECT_EQ(Saved_Calculations::Normal_Name("Cafe\xCC\x81"), "Caf\xC3\xA9");                // e + acute
  EXPECT_EQ(Saved_Calculations::Normal_Name("U\xCC\x88\xCC\x84"), "\xC7\x95");               // U + diaeresis + macron
  EXPECT_EQ(Saved_Calculations::Normal_Name("\xE1\xBA\xA1\xCC\x82"), "\xE1\xBA\xAD");        // Vietnamese a + dot + circumflex
  EXPECT_EQ(Saved_Calculations::Normal_Name("x\xCC\x81"), "x\xCC\x81");                      // no such letter: as typed
  EXPECT_EQ(Saved_Calculations::Normal_Name("\xCC\x81" "a"), "\xCC\x81" "a");                // a mark first joins nothing
  const json slot = json::array({Entry("Caf\xC3\xA9 feeder", json::array({1})), Entry("Panel B", json::array({2}))});
  EXPECT_EQ(Saved_Calculations::Find(slot, "Cafe\xCC\x81 feeder"), 0u);
  EXPECT_EQ(Saved_Calculations::Find(slot, "  Panel B\t"), 1u);
  EXPECT_EQ(Saved_Calculations::Find(slot, "Panel  B"), std::nullopt);  // blanks inside count
}

// The moment of saving: written with the offset of the place, read back as one instant
// whatever the offset, and anything else in the field read as no date at all.
TEST_F(Saved_Calculations_Test, TheSavedStampIsAnIsoDateTimeReadBackAsOneInstant) {
  const std::int64_t moment = 1780297200;  // 2026-06-01 07:00:00 UTC
  EXPECT_EQ(Saved_Calculations::Saved_Stamp(moment, 0), "2026-06-01T07:00:00+00:00");
  EXPECT_EQ(Saved_Calculations::Saved_Stamp(moment + 59, -300), "2026-06-01T02:00:59-05:00");
  EXPECT_EQ(Saved_Calculations::Saved_Stamp(moment, -480), "2026-05-31T23:00:00-08:00");  // the day before there
  EXPECT_EQ(Saved_Calculations::Saved_Stamp(951782400, 90), "2000-02-29T01:30:00+01:30");  // a leap day
  const auto at = [](json saved) { return Saved_Calculations::Saved_At(json{{"Name", "x"}, {"Variables", {1}}, {"Saved", saved}}); };
  for (const int offset : {0, -300, -480, 330, 840, -720})
    EXPECT_EQ(at(Saved_Calculations::Saved_Stamp(moment + 7, offset)), moment + 7) << offset;
  EXPECT_EQ(at("2026-06-01T07:00:00Z"), moment);
  for (const json& unreadable : {json("2026-06-01"), json("2026-06-01 07:00:00Z"), json("2026-13-01T07:00:00Z"),
                                 json("2026-04-31T07:00:00Z"), json("2026-06-01T24:00:00Z"), json("2026-06-01T07:00:00+5"),
                                 json("2026-06-01T07:00:00+05:00x"), json(""), json(1780297200), json(nullptr)}) {
    SCOPED_TRACE(unreadable.dump());
    EXPECT_EQ(at(unreadable), std::nullopt);
    EXPECT_EQ(Saved_Calculations::Saved_Date_Text(json{{"Name", "x"}, {"Variables", {1}}, {"Saved", unreadable}}), "");
  }
  EXPECT_EQ(Saved_Calculations::Saved_At(Entry("Older", json::array({1}))), std::nullopt);
  EXPECT_EQ(Saved_Calculations::Saved_Date_Text(json{{"Name", "x"}, {"Variables", {1}}, {"Saved", "2026-05-31T23:00:00-08:00"}}),
            "2026-05-31 23:00");  // the time of day where it was saved
}

TEST_F(Saved_Calculations_Test, EveryEntryIsListedNewestFirstAndThoseWithoutADateLast) {
  auto dated = [&](const std::string& name, const std::string& saved) {
    json e = Entry(name, json::array({1}));
    e["Saved"] = saved;
    return e;
  };
  json doc = json::array();
  for (int i = 0; i < 200; ++i) doc.push_back(json::array());
  doc[0] = json::array({Entry("Old A", json::array({1})), dated("Noon", "2026-06-01T12:00:00+00:00"),
                        dated("Bad date", "yesterday")});
  doc[38] = json::array({dated("Morning east", "2026-06-01T08:00:00-04:00"),  // 12:00 UTC too, but later in the document
                         Entry("Old B", json::array({1}))});
  doc[199] = json::array({dated("Latest", "2026-06-02T00:30:00+02:00")});  // 22:30 UTC the day before
  doc[4] = json::array({dated("Earliest", "2026-05-01T00:00:00Z"), json{{"Name", 5}}});  // not an entry: left out
  const auto listed = Saved_Calculations::Newest_First(doc);
  std::vector<std::string> names;
  for (const auto& l : listed) names.push_back(l.Entry["Name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"Latest", "Noon", "Morning east", "Earliest", "Old A", "Bad date", "Old B"}));
  EXPECT_EQ(listed[0].Calculation_Number, 200);
  EXPECT_EQ(listed[2].Calculation_Number, 39);
  EXPECT_EQ(listed[2].Index, 0u);
  EXPECT_EQ(listed[6].Calculation_Number, 39);
  EXPECT_EQ(listed[6].Index, 1u);
  EXPECT_EQ(listed[0].Entry, doc[199][0]);  // the entry whole, as stored
  EXPECT_TRUE(Saved_Calculations::Newest_First(json::array()).empty());
}

}  // namespace
