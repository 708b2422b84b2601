#pragma once
// The text table of a language: sections of keys, read from JSON resources.
//
// A language's table may be split over several files in its folder
// (assets/languages/<File_Name>/*.json); they are merged section by section in
// file-name order. Every build reads the files again, so each table is fresh and
// independent of any other.

#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace velmora {

using Text_Table = nlohmann::json;

// Folder that holds one sub-folder per language table.
std::filesystem::path Default_Language_Folder();

// Builds the table named `file_name` (for example "Language_English"). A folder that is
// missing or a file that cannot be parsed contributes nothing: the result is then
// smaller, never an exception.
Text_Table Build_Text_Table(const std::string& file_name,
                            const std::filesystem::path& folder = Default_Language_Folder());

// The node at a path of keys (strings index records, numbers index lists from 1, as
// the tables number their entries). A path that leads nowhere yields a null node.
struct Text_Path_Step {
  Text_Path_Step(const char* k) : key(k) {}
  Text_Path_Step(std::string_view k) : key(k) {}
  Text_Path_Step(int i) : index(i) {}
  std::string key;
  int index = 0;  // 1-based when key is empty
};
const nlohmann::json& Text_Node(const Text_Table& table, std::initializer_list<Text_Path_Step> path);

// The text at section/key; a missing key or a value that is not a text yields "".
std::string Text(const Text_Table& table, std::string_view section, std::string_view key);

}  // namespace velmora
