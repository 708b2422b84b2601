#include "stage/base/assets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace stage {
namespace {

namespace fs = std::filesystem;

// A prefix with a bin folder for the program and any of the places assets may be in.
class Asset_Search : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "assets-test-XXXXXX").string();
    ASSERT_TRUE(mkdtemp(pattern.data()));
    root = pattern;
    fs::create_directories(root / "bin");
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path make(const fs::path& relative) {
    fs::create_directories(root / relative);
    return root / relative;
  }
  fs::path root;
};

TEST_F(Asset_Search, TakesTheFirstPlaceThatHoldsAFolder) {
  const fs::path bin = root / "bin";
  // Installed: <prefix>/share/velmora/assets.
  const fs::path installed = make("share/velmora/assets");
  EXPECT_EQ(find_asset_folder(bin, nullptr), installed);
  // A folder right beside the program (the build tree, a copied build) wins.
  const fs::path beside = make("bin/assets");
  EXPECT_EQ(find_asset_folder(bin, nullptr), beside);
  EXPECT_EQ(find_asset_folder(bin, ""), beside);  // an empty variable counts as none
  // The environment names the folder outright.
  EXPECT_EQ(find_asset_folder(bin, "/somewhere/else"), fs::path("/somewhere/else"));
}

TEST_F(Asset_Search, FindsNothingWhenNoPlaceHoldsAFolder) {
  // A file named like the folder is not the folder; a share folder of another program is not ours.
  std::ofstream(root / "bin" / "assets") << "not a folder";
  make("share/other/assets");
  make("assets");  // beside the prefix, not beside the program
  EXPECT_EQ(find_asset_folder(root / "bin", nullptr), fs::path());
}

TEST(Asset_Folder, AFolderSetByHandHoldsUntilItIsCleared) {
  const fs::path found = asset_folder();
  set_asset_folder("/given/assets");
  EXPECT_EQ(asset_folder(), fs::path("/given/assets"));
  EXPECT_EQ(asset_path("images/sheet.png"), fs::path("/given/assets/images/sheet.png"));
  set_asset_folder({});
  EXPECT_EQ(asset_folder(), found);
}

TEST(Asset_Folder, TheRunningProgramKnowsItsOwnFolder) {
#ifndef __linux__
  GTEST_SKIP() << "the folder is read from /proc/self/exe";
#endif
  const fs::path exe = executable_folder();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(exe.is_absolute());
  EXPECT_TRUE(fs::is_directory(exe));
}

}  // namespace
}  // namespace stage
