#pragma once

#include "support/file_size_limit.h"
// A fresh documents folder per test, and ways to look at what lands on disk.

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include "stage/services/storage.h"
#include "velmora/core/save_me.h"

class Documents_Test : public ::testing::Test {
 protected:
  Documents_Test()
      : root(std::filesystem::temp_directory_path() /
             ("velmora-core-" + std::to_string(::getpid()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        cleared((std::filesystem::remove_all(root), true)),
        storage(root / "documents"),
        store(storage) {}
  ~Documents_Test() override { std::filesystem::remove_all(root); }

  std::filesystem::path Document_Path(const std::string& name) const { return root / "documents" / (name + ".json"); }
  void Write_Raw(const std::string& name, const std::string& text) const {
    std::ofstream(Document_Path(name), std::ios::binary) << text;
  }
  std::string Read_Raw(const std::string& name) const {
    std::ifstream in(Document_Path(name), std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
  }

  std::filesystem::path root;
  bool cleared;
  stage::storage storage;
  velmora::Save_Me store;
};

