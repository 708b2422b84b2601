#include "velmora/text/text_table.h"

#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

class TextTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("velmora-text-" + std::to_string(::getpid()) + "-" +
                                          ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder);
    fs::create_directories(folder / "Lang");
  }
  void TearDown() override { fs::remove_all(folder); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(folder / "Lang" / name) << text; }
  fs::path folder;
};

TEST_F(TextTableTest, MergesFilesSectionBySectionAndSkipsBrokenOnes) {
  Write("a.json", R"({"Common_Text": {"Yes_Text": "Yes"}, "Home_Scene": {"Calculation_Lists": [[], [], ["One", "Two"]]}})");
  Write("b.json", R"({"Common_Text": {"No_Text": "No"}})");
  Write("c.json", R"({"Common_Text": )");  // truncated file
  auto table = velmora::Build_Text_Table("Lang", folder);
  EXPECT_EQ(velmora::Text(table, "Common_Text", "Yes_Text"), "Yes");
  EXPECT_EQ(velmora::Text(table, "Common_Text", "No_Text"), "No");
  EXPECT_EQ(velmora::Text_Node(table, {"Home_Scene", "Calculation_Lists", 3, 2}).get<std::string>(), "Two");
}

TEST_F(TextTableTest, MissingKeysAndFoldersNeverThrow) {
  auto table = velmora::Build_Text_Table("Nothing_Here", folder);
  EXPECT_TRUE(table.is_object());
  EXPECT_EQ(velmora::Text(table, "Common_Text", "Yes_Text"), "");
  EXPECT_TRUE(velmora::Text_Node(table, {"A", 7, "B"}).is_null());
}

TEST_F(TextTableTest, EveryBuildIsAFreshTable) {
  Write("a.json", R"({"S": {"K": "v"}})");
  auto first = velmora::Build_Text_Table("Lang", folder);
  first["S"]["K"] = "changed";
  auto second = velmora::Build_Text_Table("Lang", folder);
  EXPECT_EQ(velmora::Text(second, "S", "K"), "v");
}
