#include "velmora/core/user_settings.h"

#include "core_fixture.h"
#include "velmora/core/language_handler.h"

using nlohmann::json;
using velmora::User_Settings;

using User_Settings_Test = Documents_Test;

namespace {

json Stored_Settings() {
  json s = User_Settings::Defaults();
  s["Accepted"] = true;
  s["Theme"] = "Light";
  s["Measurement"] = "Metric";
  s["Whats_New_Number"] = 1999;
  s["Extra_From_Another_Edition"] = "kept";
  return s;
}

// The document a record is saved as.
json Doc(const velmora::Settings_Record& record) { return User_Settings::To_Json(record); }

}  // namespace

TEST_F(User_Settings_Test, DefaultsAreTheDocumentedRecord) {
  const json d = User_Settings::Defaults();
  EXPECT_EQ(d.size(), 12u);
  EXPECT_EQ(d["Recent"], json::array());
  EXPECT_EQ(d["Favourites"], json::array());
  EXPECT_EQ(d["Toggle"], false);
  EXPECT_EQ(d["Accepted"], false);
  EXPECT_EQ(d["Language"], 1);
  EXPECT_EQ(d["Measurement"], "Standard");
  EXPECT_EQ(d["Code_Release"], "NEC 2023");
  EXPECT_EQ(d["Temperature"], "Fahrenheit");
  EXPECT_EQ(d["Theme"], "Dark");
  EXPECT_EQ(d["Whats_New_Number"], 0);
  EXPECT_EQ(d["Bender_Type"], "Hand Bender");
  ASSERT_EQ(d["First_Help"].size(), 217u);
  for (const auto& flag : d["First_Help"]) EXPECT_EQ(flag, 0);
}

TEST_F(User_Settings_Test, ResetRuleReplacesTheWholeRecord) {
  json toggled = Stored_Settings();
  toggled["Toggle"] = true;

  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing document", ""},
      {"empty file", "\n"},
      {"corrupt", "{\"Accepted\":true,"},
      {"not a record", "[1, 2, 3]"},
      {"a text", "\"Measurement\""},
      {"Toggle true", toggled.dump()},
  };
  for (const auto& [label, text] : cases) {
    SCOPED_TRACE(label);
    std::filesystem::remove(Document_Path("User_Settings"));
    if (std::string(label) != "missing document") Write_Raw("User_Settings", text);

    auto start = User_Settings::Load_At_Start(store);
    EXPECT_TRUE(start.Was_Reset);
    EXPECT_TRUE(start.Saved);
    EXPECT_EQ(Doc(start.Record), User_Settings::Defaults());  // Accepted false again, the extra field gone
    EXPECT_EQ(*store.Load_File("User_Settings"), User_Settings::Defaults());
    // Told only when something stored was lost without being asked for.
    const bool lost = std::string(label) == "corrupt" || std::string(label) == "not a record" ||
                      std::string(label) == "a text";
    EXPECT_EQ(start.Tell(), lost);
    EXPECT_EQ(start.Unreadable, lost);
    EXPECT_TRUE(start.Reset_Keys.empty());
  }
}

TEST_F(User_Settings_Test, CompleteRecordIsUsedUnchanged) {
  json stored = Stored_Settings();
  stored["Code_Release"] = "NEC 2017";
  ASSERT_TRUE(store.Save_File("User_Settings", stored));
  const std::string before = Read_Raw("User_Settings");

  auto start = User_Settings::Load_At_Start(store);
  EXPECT_FALSE(start.Was_Reset);
  EXPECT_FALSE(start.Tell());
  EXPECT_EQ(Doc(start.Record), stored);
  EXPECT_EQ(Read_Raw("User_Settings"), before);
  EXPECT_EQ(storage.list().size(), 1u);
}

// Each field that is missing or holds what the application never writes goes back to
// its default alone: the rest (accepted terms, theme, units, help flags) is kept, the
// file as it was is kept aside, and the user is to be told which field it was.
TEST_F(User_Settings_Test, AnUnusableFieldAloneGoesBackToItsDefault) {
  const std::vector<std::tuple<const char*, json, bool>> cases = {
      // key, stored value, usable
      {"Temperature", "Kelvin", false},
      {"Temperature", "celsius", false},
      {"Temperature", "Celsius", true},
      {"Code_Release", "NEC 2014", true},
      {"Code_Release", "NEC 2023", true},
      {"Code_Release", "NEC 2014 ", false},
      {"Code_Release", 2014, false},
      {"Measurement", "metric", false},
      {"Measurement", nullptr, false},
      {"Theme", "Blue", false},
      {"Theme", "Light", true},
      {"Theme", "Sunlight", true},
      {"Theme", "sunlight", false},
      {"Language", 1, true},
      {"Language", 0, false},
      {"Language", 1.5, false},
      {"Language", "1", false},
      {"Accepted", "yes", false},
      {"Toggle", "true", false},
      {"Toggle", false, true},
      {"Whats_New_Number", "1999", false},
      {"Whats_New_Number", 1999.5, true},
      {"Bender_Type", 3, false},
      {"First_Help", "none", false},
  };
  for (const auto& [key, value, usable] : cases) {
    SCOPED_TRACE(std::string(key) + " = " + value.dump());
    for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
    json stored = Stored_Settings();
    stored[key] = value;
    const std::string text = stored.dump();
    Write_Raw("User_Settings", text);

    const auto start = User_Settings::Load_At_Start(store);
    EXPECT_FALSE(start.Was_Reset);
    EXPECT_TRUE(start.Saved);
    json expected = stored;
    if (!usable) expected[key] = User_Settings::Defaults()[key];
    EXPECT_EQ(Doc(start.Record), expected);
    EXPECT_EQ(*store.Load_File("User_Settings"), expected);
    EXPECT_EQ(start.Reset_Keys, usable ? std::vector<std::string>{} : std::vector<std::string>{key});
    EXPECT_EQ(start.Tell(), !usable);
    if (!usable) {
      EXPECT_EQ(start.Kept_As, "User_Settings.unreadable.json");
      EXPECT_EQ(Read_Raw("User_Settings.unreadable"), text);
      EXPECT_FALSE(User_Settings::Load_At_Start(store).Tell());  // told once
    }
  }
}

TEST_F(User_Settings_Test, AnIncompleteRecordKeepsWhatItHolds) {
  for (const char* missing : {"Measurement", "Toggle", "First_Help"}) {
    SCOPED_TRACE(missing);
    for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
    json stored = Stored_Settings();
    stored.erase(missing);
    Write_Raw("User_Settings", stored.dump());
    const auto start = User_Settings::Load_At_Start(store);
    EXPECT_EQ(start.Reset_Keys, std::vector<std::string>{missing});
    EXPECT_TRUE(start.Record.Accepted);
    EXPECT_EQ(start.Record.Theme, "Light");
    EXPECT_EQ(start.Record.Whats_New_Number, 1999);
    EXPECT_EQ(start.Record.Kept["Extra_From_Another_Edition"], "kept");
    EXPECT_EQ(Doc(start.Record)[missing], User_Settings::Defaults()[missing]);
    EXPECT_EQ(Read_Raw("User_Settings.unreadable"), stored.dump());
  }
  // Help flags: one that is no whole number an int holds goes back to not seen; the
  // others stay, and a short list is padded without a word.
  json stored = Stored_Settings();
  stored["First_Help"] = json::array({1, 1e308, 1});
  json record = stored;
  EXPECT_EQ(User_Settings::Repair(record), std::vector<std::string>{"First_Help"});
  ASSERT_EQ(record["First_Help"].size(), 217u);
  EXPECT_EQ(record["First_Help"][0], 1);
  EXPECT_EQ(record["First_Help"][1], 0);
  EXPECT_EQ(record["First_Help"][2], 1);
  stored["First_Help"] = json::array({1, 0});
  record = stored;
  EXPECT_TRUE(User_Settings::Repair(record).empty());
  EXPECT_EQ(record["First_Help"].size(), 217u);
}

TEST_F(User_Settings_Test, ARepairThatCannotBeKeptAsideWritesNothing) {
  json stored = Stored_Settings();
  stored["Temperature"] = "Kelvin";
  Write_Raw("User_Settings", stored.dump());
  User_Settings::Start_Result start;
  {
    File_Size_Limit full_device(16);
    start = User_Settings::Load_At_Start(store);
  }
  EXPECT_FALSE(start.Saved);
  EXPECT_EQ(start.Kept_As, "");
  EXPECT_EQ(start.Record.Temperature, "Fahrenheit");  // in force for this run
  EXPECT_EQ(Read_Raw("User_Settings"), stored.dump());
  EXPECT_EQ(storage.list().size(), 1u);
}

TEST_F(User_Settings_Test, TheResetIsToldWithWhatWasSetBackAndWhereTheFileIs) {
  const velmora::Text_Table texts = velmora::Language_Handler().Load_External_Language({.Number = 1});
  User_Settings::Start_Result start;
  EXPECT_EQ(User_Settings::Reset_Text(start, texts), "");
  start.Reset_Keys = {"Temperature", "Theme"};
  start.Kept_As = "User_Settings.unreadable.json";
  EXPECT_EQ(User_Settings::Reset_Text(start, texts),
            "Some settings could not be read and have been set back to their original values: temperature, theme. "
            "The file as it was has been kept as User_Settings.unreadable.json.");
  start.Reset_Keys.clear();
  start.Unreadable = true;
  EXPECT_EQ(User_Settings::Reset_Text(start, texts),
            "The settings could not be read and have been set back to their original values, so the terms are shown "
            "again. The file as it was has been kept as User_Settings.unreadable.json.");
  start.Kept_As = "";
  start.Saved = false;
  EXPECT_NE(User_Settings::Reset_Text(start, texts).find("could not be kept aside"), std::string::npos);
  // Every field has a name to be told by.
  const json defaults = User_Settings::Defaults();
  for (const auto& [key, value] : defaults.items())
    EXPECT_TRUE(velmora::Text_Node(texts, {"Settings", "Setting_Names", std::string_view(key)}).is_string()) << key;
}

TEST_F(User_Settings_Test, ResetThatCannotBeSavedIsReportedButStillUsed) {
  Write_Raw("User_Settings", "{\"Toggle\":true,\"Measurement\":\"Metric\"}");
  const std::string before = Read_Raw("User_Settings");
  User_Settings::Start_Result start;
  {
    File_Size_Limit full_device(16);
    start = User_Settings::Load_At_Start(store);
  }
  EXPECT_TRUE(start.Was_Reset);
  EXPECT_FALSE(start.Saved);
  EXPECT_EQ(Doc(start.Record), User_Settings::Defaults());
  EXPECT_EQ(Read_Raw("User_Settings"), before);
}

TEST_F(User_Settings_Test, WritersChangeOnlyTheirOwnFields) {
  ASSERT_TRUE(store.Save_File("User_Settings", User_Settings::Defaults()));
  const auto header_copy = User_Settings::Load_At_Start(store).Record;  // held in memory from start-up on

  // The settings window changes the theme ...
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Light"; }));
  // ... then the calculation scene, which loaded the record before that, marks its help as seen.
  velmora::Settings_Record written;
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { User_Settings::Set_First_Help(s, 37, 1); }, &written));
  // ... then the terms window accepts, long after start-up.
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Accepted = true; }));

  const json now = *store.Load_File("User_Settings");
  EXPECT_EQ(now["Theme"], "Light");
  EXPECT_EQ(now["First_Help"][36], 1);
  EXPECT_EQ(now["Accepted"], true);
  EXPECT_EQ(written.Theme, "Light");
  EXPECT_EQ(header_copy.Theme, "Dark");  // a held copy is never changed behind its owner's back
}

TEST_F(User_Settings_Test, WriterKeepsFieldsItDoesNotKnow) {
  json stored = Stored_Settings();
  ASSERT_TRUE(store.Save_File("User_Settings", stored));
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Temperature = "Celsius"; }));
  stored["Temperature"] = "Celsius";
  EXPECT_EQ(*store.Load_File("User_Settings"), stored);
}

// A value the application cannot use, written by another run or by hand, stays in the
// document through other writers' saves (the next start keeps it aside and tells), and
// goes only when a writer sets that field.
TEST_F(User_Settings_Test, AWriterCarriesUnusableValuesUntilItSetsThem) {
  json stored = Stored_Settings();
  stored["Temperature"] = "Kelvin";
  stored["First_Help"][4] = 1.5;
  stored["Recent"] = json::array({59, 0});
  stored["Whats_New_Number"] = 2.5e300;
  ASSERT_TRUE(store.Save_File("User_Settings", stored));

  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Accepted = false; }));
  json expected = stored;
  expected["Accepted"] = false;
  EXPECT_EQ(*store.Load_File("User_Settings"), expected);

  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) {
    User_Settings::Set_First_Help(s, 5, 1);
    User_Settings::Note_Recent(s, 37);
  }));
  expected["First_Help"][4] = 1;
  expected["Recent"] = json::array({37, 59});
  EXPECT_EQ(*store.Load_File("User_Settings"), expected);

  // Chosen as what it read as meanwhile: the choice is stored.
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) {
    User_Settings::Set(s, &velmora::Settings_Record::Temperature, "Fahrenheit");
  }));
  expected["Temperature"] = "Fahrenheit";
  EXPECT_EQ(*store.Load_File("User_Settings"), expected);

  stored["Theme"] = "Blue";
  ASSERT_TRUE(store.Save_File("User_Settings", stored));
  ASSERT_TRUE(User_Settings::Write(store, User_Settings::Restore_Setting_Fields));
  EXPECT_EQ((*store.Load_File("User_Settings"))["Theme"], "Dark");
}

TEST_F(User_Settings_Test, WriterOnAMissingOrBrokenDocumentStartsFromTheDefaults) {
  for (const char* text : {"", "[true]", "{\"Acc"}) {
    SCOPED_TRACE(text);
    Write_Raw("User_Settings", text);
    ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Accepted = true; }));
    json expected = User_Settings::Defaults();
    expected["Accepted"] = true;
    const auto stored = store.Load_File("User_Settings");
    EXPECT_EQ(*stored, expected);
    EXPECT_FALSE(User_Settings::Needs_Reset(stored));  // the acceptance survives the next start
  }
}

TEST_F(User_Settings_Test, FailedWriteIsReportedAndKeepsTheDocument) {
  ASSERT_TRUE(store.Save_File("User_Settings", User_Settings::Defaults()));
  const std::string before = Read_Raw("User_Settings");
  File_Size_Limit full_device(64);
  EXPECT_FALSE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Accepted = true; }));
  EXPECT_EQ(Read_Raw("User_Settings"), before);
}

TEST_F(User_Settings_Test, WrittenDefaultsAreLaidOutLineByLine) {
  User_Settings::Load_At_Start(store);
  const std::string text = Read_Raw("User_Settings");

  std::string flags;
  for (int i = 0; i < 217; ++i) flags += (i ? ",\n\t0" : "0");
  const std::string expected = std::string("{\n") +
                               "\"Accepted\":false,\n\t"
                               "\"Bender_Type\":\"Hand Bender\",\n\t"
                               "\"Code_Release\":\"NEC 2023\",\n\t"
                               "\"Favourites\":[\n\t\n],\n\t"
                               "\"First_Help\":[\n\t" + flags + "\n],\n\t"
                               "\"Language\":1,\n\t"
                               "\"Measurement\":\"Standard\",\n\t"
                               "\"Recent\":[\n\t\n],\n\t"
                               "\"Temperature\":\"Fahrenheit\",\n\t"
                               "\"Theme\":\"Dark\",\n\t"
                               "\"Toggle\":false,\n\t"
                               "\"Whats_New_Number\":0\n"
                               "}";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(json::parse(text), User_Settings::Defaults());
}

TEST_F(User_Settings_Test, ReadersFallBackToDefaultsForMissingOrMistypedFields) {
  for (const json& document : {json::object(), json::array({1}), json(nullptr),
                               json{{"Accepted", "yes"}, {"Language", "2"}, {"Theme", 5}, {"First_Help", "none"},
                                    {"Whats_New_Number", "1999"}, {"Measurement", nullptr}},
                               json{{"Temperature", "Kelvin"}, {"Code_Release", "NEC 1999"}, {"Theme", "Blue"},
                                    {"Measurement", "metric"}, {"Language", 0}}}) {
    SCOPED_TRACE(document.dump());
    const auto record = User_Settings::From_Json(document);
    EXPECT_FALSE(record.Accepted);
    EXPECT_FALSE(record.Toggle);
    EXPECT_EQ(record.Language, 1);
    EXPECT_EQ(record.Measurement, "Standard");
    EXPECT_EQ(record.Code_Release, "NEC 2023");
    EXPECT_EQ(record.Temperature, "Fahrenheit");
    EXPECT_EQ(record.Theme, "Dark");
    EXPECT_EQ(record.Whats_New_Number, 0);
    EXPECT_EQ(record.Bender_Type, "Hand Bender");
    EXPECT_EQ(User_Settings::First_Help(record, 37), 0);
    // What could not be used is carried as it was, so that a write keeps it.
    if (document.is_object()) {
      for (const auto& [key, value] : document.items()) EXPECT_EQ(Doc(record)[key], value) << key;
    }
  }
  const auto stored = User_Settings::From_Json(Stored_Settings());
  EXPECT_TRUE(stored.Accepted);
  EXPECT_EQ(stored.Measurement, "Metric");
  EXPECT_EQ(stored.Theme, "Light");
  EXPECT_EQ(stored.Whats_New_Number, 1999);
  EXPECT_EQ(Doc(stored), Stored_Settings());
}

TEST_F(User_Settings_Test, RestoreAndTutorialResetTouchOnlyTheirFields) {
  json stored = Stored_Settings();
  stored["Code_Release"] = "NEC 2011";
  stored["Temperature"] = "Celsius";
  stored["Bender_Type"] = "Other";
  stored["Theme"] = "Blue";  // unusable: carried as stored until restored
  auto s = User_Settings::From_Json(stored);
  User_Settings::Set_First_Help(s, 58, 1);
  User_Settings::Set_First_Help(s, 0, 1);    // out of range: ignored
  User_Settings::Set_First_Help(s, 218, 1);  // out of range: ignored
  EXPECT_EQ(s.First_Help.size(), 217u);
  // Flags a later version stored for calculations this one lacks are carried, not read.
  auto longer = stored;
  longer["First_Help"] = json::array();
  for (int n = 1; n <= 219; ++n) longer["First_Help"].push_back(1);
  const auto later = User_Settings::From_Json(longer);
  EXPECT_EQ(User_Settings::First_Help(later, 217), 1);
  EXPECT_EQ(User_Settings::First_Help(later, 218), 0);
  EXPECT_EQ(Doc(later)["First_Help"], longer["First_Help"]);

  User_Settings::Restore_Setting_Fields(s);
  const json d = User_Settings::Defaults();
  for (const char* key : {"Bender_Type", "Language", "Measurement", "Code_Release", "Temperature", "Theme"})
    EXPECT_EQ(Doc(s)[key], d[key]) << key;
  EXPECT_TRUE(s.Accepted);
  EXPECT_EQ(s.Whats_New_Number, 1999);
  EXPECT_EQ(User_Settings::First_Help(s, 58), 1);

  User_Settings::Reset_First_Help(s);
  EXPECT_EQ(Doc(s)["First_Help"], d["First_Help"]);
  EXPECT_TRUE(s.Accepted);
}

TEST_F(User_Settings_Test, UnreadableSettingsAreKeptAsideBeforeTheDefaultsAreWritten) {
  const std::vector<std::pair<const char*, std::string>> damaged = {
      {"corrupt", "{\"Accepted\":true,"},
      {"not a record", "[1, 2, 3]"},
      {"nested too deep", std::string(100000, '[') + std::string(100000, ']')},
  };
  int copies = 0;
  for (const auto& [label, text] : damaged) {
    SCOPED_TRACE(label);
    Write_Raw("User_Settings", text);
    const auto start = User_Settings::Load_At_Start(store);
    EXPECT_TRUE(start.Was_Reset);
    EXPECT_TRUE(start.Saved);
    const std::string kept = ++copies == 1 ? "User_Settings.unreadable" : "User_Settings.unreadable-" + std::to_string(copies);
    EXPECT_EQ(Read_Raw(kept), text);  // every byte, for recovery by hand
    EXPECT_EQ(*store.Load_File("User_Settings"), User_Settings::Defaults());
  }
  // A reset asked for, or nothing there to keep, keeps no copy.
  json toggled = Stored_Settings();
  toggled["Toggle"] = true;
  for (const std::string& text : {std::string(""), std::string(" \n"), toggled.dump()}) {
    Write_Raw("User_Settings", text);
    User_Settings::Load_At_Start(store);
  }
  std::filesystem::remove(Document_Path("User_Settings"));
  User_Settings::Load_At_Start(store);
  EXPECT_EQ(storage.list().size(), 1u + damaged.size());
}

TEST_F(User_Settings_Test, AFolderOrPipeInPlaceOfTheSettingsIsMovedAsideAtOnce) {
  for (const bool pipe : {false, true}) {
    SCOPED_TRACE(pipe ? "pipe" : "folder");
    for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
    if (pipe) ASSERT_EQ(::mkfifo(Document_Path("User_Settings").c_str(), 0600), 0);
    else std::filesystem::create_directory(Document_Path("User_Settings"));
    ::alarm(10);  // a read that waits for a writer ends the run
    const auto start = User_Settings::Load_At_Start(store);
    ::alarm(0);
    EXPECT_TRUE(start.Saved);
    EXPECT_EQ(*store.Load_File("User_Settings"), User_Settings::Defaults());
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(Document_Path("User_Settings.unreadable"))));
  }
}

TEST_F(User_Settings_Test, AWriterThatCannotReadTheDocumentStartsFromTheRecordInMemory) {
  const auto in_memory = User_Settings::From_Json(Stored_Settings());  // accepted during this run
  // No usable folder (a file where it should be, which stops even root): the document
  // can neither be read back nor written.
  std::filesystem::remove_all(root / "documents");
  std::ofstream(root / "documents") << "not a folder";
  velmora::Settings_Record written;
  EXPECT_FALSE(User_Settings::Write(store, [](velmora::Settings_Record& s) { User_Settings::Set_First_Help(s, 37, 1); }, &written,
                                    &in_memory));
  std::filesystem::remove(root / "documents");
  std::filesystem::create_directory(root / "documents");
  EXPECT_TRUE(written.Accepted);
  EXPECT_EQ(written.Theme, "Light");
  EXPECT_EQ(User_Settings::First_Help(written, 37), 1);

  // A damaged document: kept aside, then the record in memory is written in its place.
  Write_Raw("User_Settings", "{\"Acc");
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record& s) { s.Theme = "Dark"; }, &written, &in_memory));
  json expected = Doc(in_memory);
  expected["Theme"] = "Dark";
  EXPECT_EQ(*store.Load_File("User_Settings"), expected);
  EXPECT_EQ(Read_Raw("User_Settings.unreadable"), "{\"Acc");

  // A readable document still wins over the copy in memory: other writers' changes stay.
  json other = Stored_Settings();
  other["Measurement"] = "Standard";
  ASSERT_TRUE(store.Save_File("User_Settings", other));
  ASSERT_TRUE(User_Settings::Write(store, [](velmora::Settings_Record&) {}, &written, &in_memory));
  EXPECT_EQ(written.Measurement, "Standard");
}

TEST_F(User_Settings_Test, AHelpFlagOutOfRangeReadsAsNotSeen) {
  const std::pair<json, int> cases[] = {
      {1, 1},
      {0, 0},
      {2147483647.0, 2147483647},  // the largest int
      {1.5, 0},                    // no whole number: it would not come back as stored
      {1e308, 0},
      {-1e308, 0},
      {2147483648.0, 0},  // just past it
      {-2147483649.0, 0},
      {json(18446744073709551615ull), 0},
  };
  for (const auto& [value, flag] : cases) {
    SCOPED_TRACE(value.dump());
    json document = User_Settings::Defaults();
    document["First_Help"][36] = value;
    std::vector<std::string> unusable;
    const auto record = User_Settings::From_Json(document, &unusable);
    EXPECT_EQ(User_Settings::First_Help(record, 37), flag);
    EXPECT_EQ(unusable.empty(), value == json(flag));  // used only as stored
  }
}

TEST_F(User_Settings_Test, RecentAndFavouritesListsLoadAndFallBack) {
  // A record from before the lists existed loads as it was, without a word.
  json old = Stored_Settings();
  old.erase("Recent");
  old.erase("Favourites");
  Write_Raw("User_Settings", old.dump());
  auto start = User_Settings::Load_At_Start(store);
  EXPECT_FALSE(start.Tell());
  EXPECT_TRUE(start.Reset_Keys.empty());
  EXPECT_EQ(Read_Raw("User_Settings"), old.dump());  // nothing rewritten
  EXPECT_TRUE(User_Settings::Recent(start.Record).empty());
  EXPECT_TRUE(User_Settings::Favourites(start.Record).empty());

  struct Case {
    const char* key;
    json stored;
    json kept;  // null: as stored
  };
  const std::vector<Case> cases = {
      {"Recent", json::array({59, 37, 48}), nullptr},
      {"Recent", json::array(), nullptr},
      {"Recent", "59", json::array()},
      {"Recent", 59, json::array()},
      {"Recent", json::array({59, "x", 37.5, 0, 218, 59, 37}), json::array({59, 37})},
      {"Recent", json::array({1, 2, 3, 4}), json::array({1, 2, 3})},
      {"Recent", json::array({217, 1}), nullptr},
      {"Favourites", json::array({40, 59, 1, 2, 3}), nullptr},
      {"Favourites", json::object(), json::array()},
      {"Favourites", json::array({40, 1e308, 40}), json::array({40})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " = " + c.stored.dump());
    for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
    json stored = Stored_Settings();
    stored[c.key] = c.stored;
    Write_Raw("User_Settings", stored.dump());
    start = User_Settings::Load_At_Start(store);
    const json expected = c.kept.is_null() ? c.stored : c.kept;
    EXPECT_EQ(Doc(start.Record)[c.key], expected);
    EXPECT_EQ((*store.Load_File("User_Settings"))[c.key], expected);
    EXPECT_EQ(start.Reset_Keys, c.kept.is_null() ? std::vector<std::string>{} : std::vector<std::string>{c.key});
    EXPECT_EQ(start.Record.Theme, "Light");  // the rest kept
  }
}

TEST(User_Settings_Lists, RecentKeepsTheLastThreeNewestFirst) {
  auto record = User_Settings::From_Json(User_Settings::Defaults());
  for (const int n : {37, 38, 39, 38, 40, 0, 218}) User_Settings::Note_Recent(record, n);
  EXPECT_EQ(User_Settings::Recent(record), (std::vector<int>{40, 38, 39}));
  auto from_text = User_Settings::From_Json("text");
  User_Settings::Note_Recent(from_text, 59);
  EXPECT_EQ(User_Settings::Recent(from_text), std::vector<int>{59});
  EXPECT_TRUE(User_Settings::Recent(User_Settings::From_Json(json{{"Recent", "bad"}})).empty());

  User_Settings::Set_Favourite(record, 59, true);
  User_Settings::Set_Favourite(record, 37, true);
  User_Settings::Set_Favourite(record, 59, true);
  EXPECT_EQ(User_Settings::Favourites(record), (std::vector<int>{59, 37}));
  User_Settings::Set_Favourite(record, 59, false);
  EXPECT_EQ(User_Settings::Favourites(record), std::vector<int>{37});
}

// The text size is one of its list, read as the scale it stands for; anything else
// stored goes back to the standard size and is told, while a record without one (older
// records, and the default record) reads as standard without a word.
TEST_F(User_Settings_Test, TextSizeHoldsOnlyItsListAndReadsAsAScaleUpToTwice) {
  EXPECT_EQ(User_Settings::Choices("Text_Size"), (std::vector<std::string>{"Standard", "Large", "Larger", "Largest"}));
  const std::vector<std::tuple<json, bool, float>> cases = {
      // stored value, usable, scale read
      {"Standard", true, 1.0f},  {"Large", true, 1.25f},    {"Larger", true, 1.5f},
      {"Largest", true, 2.0f},   {"largest", false, 1.0f},  {"Largest ", false, 1.0f},
      {"Huge", false, 1.0f},     {"", false, 1.0f},         {2, false, 1.0f},
      {2.0, false, 1.0f},        {nullptr, false, 1.0f},    {json::array({"Largest"}), false, 1.0f},
  };
  for (const auto& [value, usable, scale] : cases) {
    SCOPED_TRACE(value.dump());
    for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
    json stored = Stored_Settings();
    stored["Text_Size"] = value;
    EXPECT_FLOAT_EQ(User_Settings::Text_Scale(User_Settings::From_Json(stored)), scale);
    Write_Raw("User_Settings", stored.dump());
    const auto start = User_Settings::Load_At_Start(store);
    EXPECT_EQ(start.Reset_Keys, usable ? std::vector<std::string>{} : std::vector<std::string>{"Text_Size"});
    EXPECT_EQ(User_Settings::Text_Size(start.Record), usable ? value.get<std::string>() : "Standard");
    EXPECT_EQ(User_Settings::To_Json(start.Record).value("Text_Size", json()), usable ? value : json());
    EXPECT_TRUE(start.Record.Accepted);  // the rest kept
    EXPECT_EQ(start.Record.Theme, "Light");
  }
  // The scale never leaves its bounds: from 1 to 2.
  for (const auto& size : User_Settings::Choices("Text_Size")) {
    velmora::Settings_Record record;
    record.Text_Size = size;
    const float scale = User_Settings::Text_Scale(record);
    EXPECT_GE(scale, 1.0f);
    EXPECT_LE(scale, 2.0f);
  }

  for (const auto& f : std::filesystem::directory_iterator(root / "documents")) std::filesystem::remove_all(f);
  json older = Stored_Settings();
  ASSERT_FALSE(older.contains("Text_Size"));
  Write_Raw("User_Settings", older.dump());
  const auto start = User_Settings::Load_At_Start(store);
  EXPECT_FALSE(start.Tell());
  EXPECT_FALSE(start.Record.Text_Size.has_value());
  EXPECT_FALSE(User_Settings::To_Json(start.Record).contains("Text_Size"));
  EXPECT_EQ(User_Settings::Text_Size(start.Record), "Standard");
  EXPECT_FLOAT_EQ(User_Settings::Text_Scale(start.Record), 1.0f);
  EXPECT_FALSE(User_Settings::Defaults().contains("Text_Size"));

  // Restoring the settings sets the text size back too.
  json stored_choice = Stored_Settings();
  stored_choice["Text_Size"] = "Largest";
  auto chosen = User_Settings::From_Json(stored_choice);
  ASSERT_EQ(User_Settings::Text_Size(chosen), "Largest");
  User_Settings::Restore_Setting_Fields(chosen);
  EXPECT_EQ(User_Settings::Text_Size(chosen), "Standard");
}
