/*
 * Folds the JSON files of one folder into a single object and looks values up in it by path.
 * Build_Text_Table passes each parsed file to Merge_Into and hands the finished table to the
 * caller. Text_Node returns a reference into that table, so the table must outlive it; Text copies
 * the string out instead.
 */
#include "velmora/text/text_table.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "stage/base/assets.h"

namespace velmora {

std::filesystem::path Default_Language_Folder() {
  return stage::asset_path("languages");
}

namespace {

// Recurses only where both sides hold objects: {"A":{"x":1}} and {"A":{"y":2}} keep both keys.
// Anything else, lists included, is replaced whole by the later value.
void Merge_Into(nlohmann::json& into, const nlohmann::json& from) {
  for (auto it = from.begin(); it != from.end(); ++it) {
    auto found = into.find(it.key());
    if (found != into.end() && found->is_object() && it->is_object())
      Merge_Into(*found, *it);
    else
      into[it.key()] = *it;
  }
}

}  // namespace

Text_Table Build_Text_Table(const std::string& file_name, const std::filesystem::path& folder) {
  Text_Table table = nlohmann::json::object();
  std::error_code ec;
  const auto dir = folder / file_name;
  std::vector<std::filesystem::path> files;
  for (auto it = std::filesystem::directory_iterator(dir, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    if (it->path().extension() == ".json") files.push_back(it->path());
  }
  // Directory iteration has no specified order; sorting fixes which file wins a duplicate key.
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path);
    auto part = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
    if (part.is_object()) Merge_Into(table, part);
  }
  return table;
}

const nlohmann::json& Text_Node(const Text_Table& table, std::initializer_list<Text_Path_Step> path) {
  static const nlohmann::json null_node;
  const nlohmann::json* node = &table;
  for (const auto& step : path) {
    if (!step.key.empty()) {
      if (!node->is_object()) return null_node;
      auto it = node->find(step.key);
      if (it == node->end()) return null_node;
      node = &*it;
    } else {
      // With three entries, 1 to 3 read elements 0 to 2, while 0 and 4 yield null. An empty key
      // also lands here, with index 0.
      if (!node->is_array() || step.index < 1 || static_cast<size_t>(step.index) > node->size()) return null_node;
      node = &(*node)[static_cast<size_t>(step.index - 1)];
    }
  }
  return *node;
}

std::string Text(const Text_Table& table, std::string_view section, std::string_view key) {
  const auto& node = Text_Node(table, {section, key});
  return node.is_string() ? node.get<std::string>() : std::string();
}

}  // namespace velmora
