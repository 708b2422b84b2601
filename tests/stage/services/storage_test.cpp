#include "stage/services/storage.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/file_size_limit.h"
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Every entry of the folder, temporary files and sub-folders included.
std::vector<std::string> Everything_In(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}


}  // namespace

class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() /
           ("stage-storage-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root);
    folder = root / "documents";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
  fs::path folder;
};

TEST_F(StorageTest, CreatesItsFolderAndListsOnlyFinishedFiles) {
  stage::storage store(folder);
  ASSERT_TRUE(fs::is_directory(folder));
  EXPECT_TRUE(store.list().empty());

  ASSERT_TRUE(store.replace("b.json", "{}"));
  ASSERT_TRUE(store.create("a.json"));
  fs::create_directory(folder / "sub");
  std::ofstream(folder / (std::string(stage::storage::temporary_prefix) + "b.json.Ab12Cd")) << "{\"half";  // left by a crash

  EXPECT_EQ(store.list(), (std::vector<std::string>{"a.json", "b.json"}));
}

TEST_F(StorageTest, ReadsWholeFilesAndNothingForWhatIsNotAFile) {
  stage::storage store(folder);
  EXPECT_FALSE(store.read("missing.json").has_value());
  EXPECT_FALSE(store.exists("missing.json"));

  std::string big(100000, 'x');
  big[70000] = '\0';  // content is bytes, not a C string
  std::ofstream(folder / "big.bin", std::ios::binary) << big;
  auto read = store.read("big.bin");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(*read, big);

  std::ofstream(folder / "empty.json");
  ASSERT_TRUE(store.read("empty.json").has_value());
  EXPECT_EQ(*store.read("empty.json"), "");

  fs::create_directory(folder / "dir.json");
  EXPECT_FALSE(store.read("dir.json").has_value());
}

TEST_F(StorageTest, CreateLeavesAnExistingFileAlone) {
  stage::storage store(folder);
  ASSERT_TRUE(store.create("a.json"));
  EXPECT_EQ(Slurp(folder / "a.json"), "");
  ASSERT_TRUE(store.replace("a.json", "kept"));
  EXPECT_TRUE(store.create("a.json"));
  EXPECT_EQ(Slurp(folder / "a.json"), "kept");
}

TEST_F(StorageTest, ReplaceLeavesOnlyTheNewContent) {
  stage::storage store(folder);
  ASSERT_TRUE(store.replace("doc.json", "a long first version of the document"));
  ASSERT_TRUE(store.replace("doc.json", "short"));
  EXPECT_EQ(Slurp(folder / "doc.json"), "short");
  EXPECT_EQ(Everything_In(folder), (std::vector<std::string>{"doc.json"}));
}

TEST_F(StorageTest, ReplaceThatCannotFinishKeepsTheOldFileWhole) {
  stage::storage store(folder);
  const std::string old_text = "{\"old\":true}";
  ASSERT_TRUE(store.replace("doc.json", old_text));
  {
    File_Size_Limit full_device(64);
    EXPECT_FALSE(store.replace("doc.json", std::string(4096, 'n')));
  }
  EXPECT_EQ(Slurp(folder / "doc.json"), old_text);
  EXPECT_EQ(Everything_In(folder), (std::vector<std::string>{"doc.json"}));
}

TEST_F(StorageTest, ReplaceReportsFailureWhenTheTargetCannotBeReplaced) {
  stage::storage store(folder);
  fs::create_directory(folder / "taken.json");
  std::ofstream(folder / "taken.json" / "inside") << "x";
  EXPECT_FALSE(store.replace("taken.json", "text"));
  EXPECT_TRUE(fs::is_directory(folder / "taken.json"));
  EXPECT_EQ(Everything_In(folder), (std::vector<std::string>{"taken.json"}));

  fs::remove_all(folder);  // the folder itself has gone away
  EXPECT_FALSE(store.replace("doc.json", "text"));
  EXPECT_FALSE(store.create("doc.json"));
  EXPECT_FALSE(fs::exists(folder / "doc.json"));
}

TEST_F(StorageTest, NamesThatLeaveTheFolderAreRefused) {
  stage::storage store(folder);
  std::ofstream(root / "outside.json") << "secret";
  for (const char* name : {"", ".", "..", "../outside.json", "sub/doc.json", "..\\outside.json"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(stage::storage::valid_name(name));
    EXPECT_FALSE(store.read(name).has_value());
    EXPECT_FALSE(store.replace(name, "overwritten"));
    EXPECT_FALSE(store.create(name));
  }
  EXPECT_EQ(Slurp(root / "outside.json"), "secret");
  EXPECT_TRUE(stage::storage::valid_name("User_Settings.json"));
}

TEST_F(StorageTest, DefaultFolderIsThePlatformPreferencePath) {
  const char* saved = std::getenv("XDG_DATA_HOME");
  const std::string saved_value = saved ? saved : "";
  ::setenv("XDG_DATA_HOME", root.c_str(), 1);
  const auto path = stage::storage::default_folder();
  if (saved) ::setenv("XDG_DATA_HOME", saved_value.c_str(), 1); else ::unsetenv("XDG_DATA_HOME");

  EXPECT_EQ(fs::weakly_canonical(path), fs::weakly_canonical(root / "Quorvane" / "Velmora"));
  EXPECT_TRUE(fs::is_directory(path));
}
