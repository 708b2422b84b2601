#include "velmora/core/save_me.h"

#include <sys/wait.h>

#include <algorithm>
#include <vector>

#include "core_fixture.h"
#include "velmora/core/user_settings.h"

using nlohmann::json;

using Save_Me_Test = Documents_Test;

TEST_F(Save_Me_Test, MissingDocumentLoadsAsNothingAndLeavesAnEmptyFile) {
  EXPECT_FALSE(store.Load_File("Saved_Calculations").has_value());
  ASSERT_TRUE(std::filesystem::exists(Document_Path("Saved_Calculations")));
  EXPECT_EQ(Read_Raw("Saved_Calculations"), "");
  EXPECT_FALSE(store.Load_File("Saved_Calculations").has_value());
}

TEST_F(Save_Me_Test, UnusableContentLoadsAsNothingAndIsNotTouched) {
  for (const char* text : {"", "   \n\t", "{\"Accepted\": tr", "not json at all", "null", "{} trailing", "\xff\xfe{"}) {
    SCOPED_TRACE(text);
    Write_Raw("Doc", text);
    EXPECT_FALSE(store.Load_File("Doc").has_value());
    EXPECT_EQ(Read_Raw("Doc"), text);
  }
}

// The parser would read only what stands before a NUL byte; what follows would be lost
// unseen at the next save, so such a file is unreadable (and kept aside by its reader).
TEST_F(Save_Me_Test, ANulByteMakesADocumentUnreadable) {
  for (const std::string& text : {std::string("7\0[[[", 5), std::string("[[]]\0{\"Name\":1}", 15),
                                 std::string("[[]]\0\0\0", 7)}) {
    SCOPED_TRACE(text.size());
    Write_Raw("Doc", text);
    EXPECT_FALSE(store.Load_File("Doc").has_value());
    EXPECT_EQ(Read_Raw("Doc"), text);
  }
  Write_Raw("Doc", "[\"\\u0000\"]");  // escaped in a text, as the store writes one
  EXPECT_EQ(store.Load_File("Doc"), nlohmann::json::array({std::string(1, '\0')}));
}

TEST_F(Save_Me_Test, AnyJsonValueLoadsAsItself) {
  for (const json& value : {json::array({1, "two"}), json("text"), json(42), json(false), json::object()}) {
    SCOPED_TRACE(value.dump());
    ASSERT_TRUE(store.Save_File("Doc", value));
    auto loaded = store.Load_File("Doc");
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(*loaded, value);
  }
}

TEST_F(Save_Me_Test, AFolderInPlaceOfTheFileLoadsAsNothingAndFailsToSave) {
  std::filesystem::create_directory(Document_Path("Doc"));
  EXPECT_FALSE(store.Load_File("Doc").has_value());
  EXPECT_FALSE(store.Save_File("Doc", json{{"a", 1}}));
  EXPECT_TRUE(std::filesystem::is_directory(Document_Path("Doc")));
}

TEST_F(Save_Me_Test, ShorterSaveLeavesNoTraceOfTheOldText) {
  ASSERT_TRUE(store.Save_File("Doc", json{{"Long_Field_Name", std::string(500, 'x')}, {"b", json::array({1, 2, 3})}}));
  ASSERT_TRUE(store.Save_File("Doc", json{{"a", 1}}));
  EXPECT_EQ(Read_Raw("Doc"), "{\n\"a\":1\n}");
  EXPECT_EQ(*store.Load_File("Doc"), (json{{"a", 1}}));
}

TEST_F(Save_Me_Test, FailedSaveIsReportedAndKeepsTheOldDocument) {
  const json old_value{{"Theme", "Light"}};
  ASSERT_TRUE(store.Save_File("User_Settings", old_value));
  const std::string old_text = Read_Raw("User_Settings");
  {
    File_Size_Limit full_device(16);
    EXPECT_FALSE(store.Save_File("User_Settings", json{{"Theme", std::string(1000, 'D')}}));
  }
  EXPECT_EQ(Read_Raw("User_Settings"), old_text);
  EXPECT_EQ(*store.Load_File("User_Settings"), old_value);
  EXPECT_EQ(storage.list(), (std::vector<std::string>{"User_Settings.json"}));  // no temporary file left
}

TEST_F(Save_Me_Test, FailedFirstSaveLeavesNothingOnDisk) {
  {
    File_Size_Limit full_device(8);
    EXPECT_FALSE(store.Save_File("Saved_Calculations", json::array({json::array(), json::array()})));
  }
  EXPECT_TRUE(storage.list().empty());
}

TEST_F(Save_Me_Test, LayoutFollowsTheDocumentRules) {
  // The example layout: one key whose value is the list 1, 2 is six lines.
  EXPECT_EQ(velmora::Document_Text(json{{"a", {1, 2}}}), "{\n\"a\":[\n\t1,\n\t2\n]\n}");
  EXPECT_EQ(velmora::Layout_Document_Text(R"({"a":{},"b":[]})"), "{\n\"a\":{\n\n},\n\t\"b\":[\n\t\n]\n}");
  EXPECT_EQ(velmora::Layout_Document_Text(R"([[1],{"k":2}])"), "[\n\t[\n\t1\n],\n\t{\n\"k\":2\n}\n]");
}

TEST_F(Save_Me_Test, StringsWithLayoutCharactersReadBackUnchanged) {
  const json value{{"Name", "a,b [c] {d} \"e,[f]\" \\,"}, {"List", {"}", "{", "]", "[", ","}}};
  ASSERT_TRUE(store.Save_File("Doc", value));
  EXPECT_NE(Read_Raw("Doc").find(R"("a,b [c] {d} \"e,[f]\" \\,")"), std::string::npos);
  EXPECT_EQ(*store.Load_File("Doc"), value);
}

TEST_F(Save_Me_Test, TextThatIsNotUtf8StillSaves) {
  ASSERT_TRUE(store.Save_File("Doc", json{{"Name", std::string("bad \xff byte")}}));
  auto loaded = store.Load_File("Doc");
  ASSERT_TRUE(loaded.has_value());
  EXPECT_TRUE((*loaded)["Name"].is_string());
}

TEST_F(Save_Me_Test, ProgressMessagesOnlyWhileDebugging) {
  std::vector<std::string> printed;
  store.Console = [&](const std::string& m) { printed.push_back(m); };

  store.Load_File("Quiet");
  ASSERT_TRUE(store.Save_File("Quiet", json::object()));
  EXPECT_TRUE(printed.empty());

  store.Save_File_Debug = true;
  store.Load_File("Doc");
  ASSERT_TRUE(store.Save_File("Doc", json::object()));
  ASSERT_TRUE(store.Save_File("Fresh", json::object()));
  store.Load_File("Fresh");
  EXPECT_EQ(printed, (std::vector<std::string>{
                         "*** SAVE ME: File Doc.json does not exist. Attempting to create file...",
                         "*** SAVE ME: File Creation Successful! Filename: Doc.json!\n"
                         "*** SAVE ME: File Doc.json has successfully loaded.",
                         "*** SAVE ME: File Doc.json has been successfully saved!",
                         "*** SAVE ME: File Fresh.json does not exist. Attempting to create file...",
                         "*** SAVE ME: File Creation Successful! Filename: Fresh.json!\n"
                         "*** SAVE ME: File Fresh.json has successfully saved!",
                         "*** SAVE ME: File Fresh.json has successfully loaded.",
                     }));

  printed.clear();
  std::filesystem::remove_all(root / "documents");
  store.Load_File("Gone");
  EXPECT_EQ(printed.back(), "*** SAVE ME: File Creation Failed! Please Try Again.");
}

namespace {

// Text of `depth` nested lists around a number, or of nested objects.
std::string Nested_Text(size_t depth, bool objects = false) {
  std::string text;
  for (size_t i = 0; i < depth; ++i) text += objects ? "{\"k\":" : "[";
  text += "1";
  for (size_t i = 0; i < depth; ++i) text += objects ? "}" : "]";
  return text;
}

}  // namespace

TEST_F(Save_Me_Test, ADocumentNestedTooDeepIsUnreadableAndNeverParsed) {
  constexpr size_t bound = velmora::Save_Me::Deepest_Nesting;
  const std::pair<std::string, bool> cases[] = {
      {Nested_Text(bound), true},
      {Nested_Text(bound, true), true},
      {Nested_Text(bound + 1), false},
      {Nested_Text(bound + 1, true), false},
      {Nested_Text(100000), false},
      {Nested_Text(100000, true), false},
      {std::string(100000, '['), false},                                    // never closed
      {"[\"" + std::string(100000, '[') + "\"]", true},  // brackets inside a text do not count
  };
  for (const auto& [text, loads] : cases) {
    SCOPED_TRACE(text.substr(0, 12) + "... " + std::to_string(text.size()) + " bytes");
    Write_Raw("Doc", text);
    EXPECT_EQ(store.Load_File("Doc").has_value(), loads);
    EXPECT_EQ(Read_Raw("Doc"), text);  // left as it was
  }
}

TEST_F(Save_Me_Test, AValueNestedTooDeepIsNotWrittenAndTheOldDocumentStays) {
  ASSERT_TRUE(store.Save_File("Doc", json{{"kept", 1}}));
  const std::string before = Read_Raw("Doc");
  for (size_t depth : {size_t(velmora::Save_Me::Deepest_Nesting) + 1, size_t(100000)}) {
    SCOPED_TRACE(depth);
    json value = 1;
    for (size_t i = 1; i < depth; ++i) {
      json outer = json::array();
      outer.push_back(std::move(value));
      value = std::move(outer);
    }
    value = json::array({std::move(value)});
    EXPECT_FALSE(store.Save_File("Doc", value));
    EXPECT_EQ(Read_Raw("Doc"), before);
  }
  json at_bound = 1;
  for (int i = 0; i < velmora::Save_Me::Deepest_Nesting; ++i) at_bound = json::array({at_bound});
  EXPECT_TRUE(store.Save_File("Doc", at_bound));
}

TEST_F(Save_Me_Test, AnUnusableFileIsKeptAsideUnderTheNextFreeName) {
  Write_Raw("Doc", "first damage");
  EXPECT_EQ(store.Keep_Aside("Doc"), "Doc.unreadable.json");
  EXPECT_EQ(Read_Raw("Doc.unreadable"), "first damage");
  EXPECT_EQ(Read_Raw("Doc"), "first damage");  // a copy: the file itself is the caller's to replace
  EXPECT_EQ(store.Keep_Aside("Doc"), "Doc.unreadable.json");  // the same bytes are not kept twice
  Write_Raw("Doc", "second damage");
  EXPECT_EQ(store.Keep_Aside("Doc"), "Doc.unreadable-2.json");
  EXPECT_EQ(Read_Raw("Doc.unreadable-2"), "second damage");

  // What cannot be read cannot be copied; it can only be moved out of the way, when asked.
  std::filesystem::remove(Document_Path("Doc"));
  std::filesystem::create_directory(Document_Path("Doc"));
  EXPECT_EQ(store.Keep_Aside("Doc"), std::nullopt);
  EXPECT_TRUE(std::filesystem::is_directory(Document_Path("Doc")));
  EXPECT_EQ(store.Keep_Aside("Doc", /*Move_If_Unreadable=*/true), "Doc.unreadable-3.json");
  EXPECT_FALSE(std::filesystem::exists(Document_Path("Doc")));
  EXPECT_TRUE(std::filesystem::is_directory(Document_Path("Doc.unreadable-3")));
  EXPECT_EQ(store.Keep_Aside("Missing"), std::nullopt);
}

TEST_F(Save_Me_Test, HoldsSomethingTellsABlankFileFromOneWithContent) {
  EXPECT_FALSE(store.Holds_Something("Doc"));  // none
  for (const auto& [text, holds] : std::vector<std::pair<std::string, bool>>{
           {"", false}, {" \n\t\r", false}, {"x", true}, {"  {", true}, {"{}", true}}) {
    SCOPED_TRACE(text);
    Write_Raw("Doc", text);
    EXPECT_EQ(store.Holds_Something("Doc"), holds);
  }
  std::filesystem::remove(Document_Path("Doc"));
  std::filesystem::create_directory(Document_Path("Doc"));
  EXPECT_TRUE(store.Holds_Something("Doc"));  // there, but unreadable
}

namespace {

// A change as the writers make them: adds its own item to a list, unless it is there.
velmora::Save_Me::Change Add_Item(std::string item) {
  return [item](std::optional<json>& doc) {
    if (!doc || !doc->is_array()) doc = json::array();
    if (std::find(doc->begin(), doc->end(), item) == doc->end()) doc->push_back(item);
    return true;
  };
}

}  // namespace

// Two runs of the application on one documents folder, each saving as fast as it can:
// every save either reports failure or is in the document at the end, whoever wrote last.
TEST_F(Save_Me_Test, TwoRunsOnOneFolderLoseNoReportedSave) {
  constexpr int Saves = 60;
  const auto folder = root / "documents";
  pid_t runs[2];
  for (int who = 0; who < 2; ++who) {
    runs[who] = ::fork();
    ASSERT_GE(runs[who], 0);
    if (runs[who] == 0) {
      stage::storage own(folder);
      velmora::Save_Me run(own);
      int failed = 0;
      for (int i = 0; i < Saves; ++i)
        failed += !run.Update_File("Doc", Add_Item("run " + std::to_string(who) + " save " + std::to_string(i)));
      ::_exit(failed);  // the saves reported as failed
    }
  }
  int reported = 0;
  for (const pid_t run : runs) {
    int status = 0;
    ASSERT_EQ(::waitpid(run, &status, 0), run);
    ASSERT_TRUE(WIFEXITED(status));
    reported += Saves - WEXITSTATUS(status);
  }
  const auto doc = store.Load_File("Doc");
  ASSERT_TRUE(doc && doc->is_array());
  EXPECT_EQ(reported, 2 * Saves);  // none waited in vain for the other's lock
  EXPECT_EQ(doc->size(), static_cast<size_t>(reported)) << "saves reported but lost: " << reported - static_cast<int>(doc->size());
}

TEST_F(Save_Me_Test, ARunWaitsForTheOthersChangeAndGivesUpRatherThanWriteOverIt) {
  stage::storage other(root / "documents");
  storage.lock_wait_ms = 40;
  ASSERT_TRUE(store.Update_File("Doc", Add_Item("first")));
  {
    const auto held = other.lock();  // another run in the middle of its change
    ASSERT_TRUE(held.held());
    EXPECT_FALSE(store.Update_File("Doc", Add_Item("second")));
  }
  EXPECT_EQ(store.Load_File("Doc"), json::array({"first"}));
  EXPECT_TRUE(store.Update_File("Doc", Add_Item("second")));
  EXPECT_EQ(store.Load_File("Doc"), json::array({"first", "second"}));
}

// A browser tab writing at the same moment as this one, from what it had read before,
// writes over this one's change: told so, the store makes its kept changes again on the
// document as it is now, and only until it is told that the other tab saw them.
TEST_F(Save_Me_Test, ChangesAnotherWriterWroteOverAreMadeAgainUntilSeen) {
  store.Keeps_Changes = true;
  ASSERT_TRUE(store.Update_File("Doc", Add_Item("mine 1")));
  ASSERT_TRUE(store.Update_File("Doc", Add_Item("mine 2")));
  Write_Raw("Doc", R"(["theirs"])");  // written from the document before either of mine
  EXPECT_TRUE(store.Changes_Overwritten("Doc"));
  EXPECT_EQ(store.Load_File("Doc"), json::array({"theirs", "mine 1", "mine 2"}));
  const std::string after = Read_Raw("Doc");
  EXPECT_TRUE(store.Changes_Overwritten("Doc"));  // told twice: nothing doubles, nothing is written
  EXPECT_EQ(Read_Raw("Doc"), after);

  store.Changes_Seen("Doc");
  EXPECT_EQ(store.Changes_Kept("Doc"), 0u);
  Write_Raw("Doc", R"(["theirs"])");  // the other tab removed mine, having seen them: that stands
  EXPECT_TRUE(store.Changes_Overwritten("Doc"));
  EXPECT_EQ(store.Load_File("Doc"), json::array({"theirs"}));
}

// A settings change made again sets only the keys it set, over whatever the other writer set.
TEST_F(Save_Me_Test, ASettingsChangeMadeAgainSetsOnlyItsOwnKeys) {
  store.Keeps_Changes = true;
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& record) { record.Theme = "Light"; }));
  ASSERT_TRUE(velmora::User_Settings::Write(store, [](velmora::Settings_Record& record) { velmora::User_Settings::Set_First_Help(record, 5, 1); }));
  auto theirs = velmora::User_Settings::From_Json(velmora::User_Settings::Defaults());
  theirs.Measurement = "Metric";
  velmora::User_Settings::Set_First_Help(theirs, 9, 1);
  Write_Raw("User_Settings", velmora::User_Settings::To_Json(theirs).dump());
  EXPECT_TRUE(store.Changes_Overwritten("User_Settings"));
  const auto now = store.Load_File("User_Settings");
  ASSERT_TRUE(now);
  EXPECT_EQ((*now)["Theme"], "Light");
  EXPECT_EQ((*now)["Measurement"], "Metric");
  EXPECT_EQ(velmora::User_Settings::First_Help(velmora::User_Settings::From_Json(*now), 5), 1);
  EXPECT_EQ(velmora::User_Settings::First_Help(velmora::User_Settings::From_Json(*now), 9), 1);
}

TEST_F(Save_Me_Test, WhatCannotBeReadIsMovedAsideUnderTheNextFreeName) {
  std::filesystem::create_directory(Document_Path("Doc"));
  Write_Raw("Doc.unreadable", "kept earlier");
  EXPECT_EQ(store.Kind_Of("Doc"), stage::storage::kind::folder);
  EXPECT_EQ(store.Move_Aside("Doc"), "Doc.unreadable-2.json");
  EXPECT_EQ(store.Kind_Of("Doc"), stage::storage::kind::none);
  EXPECT_TRUE(std::filesystem::is_directory(root / "documents" / "Doc.unreadable-2.json"));
  EXPECT_EQ(Read_Raw("Doc.unreadable"), "kept earlier");
  EXPECT_EQ(store.Move_Aside("Doc"), std::nullopt);  // nothing left to move
}
