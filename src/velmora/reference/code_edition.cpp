#include "velmora/reference/code_edition.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace velmora {

// The text of data/editions.json, made into a source file at build time.
extern const char* const Editions_Json_Text;

namespace {

bool Is_Year_Key(const std::string& key) {
  int year = 0;
  const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), year);
  return error == std::errc() && end == key.data() + key.size() && Code_Edition_Of_Year(year).has_value();
}

bool Keyed_By_Edition(const nlohmann::json& value) {
  if (!value.is_object() || value.empty()) return false;
  for (const auto& [key, entry] : value.items())
    if (!Is_Year_Key(key)) return false;
  return true;
}

const nlohmann::json& Null() {
  static const nlohmann::json null;
  return null;
}

}  // namespace

int Year(Code_Edition edition) { return static_cast<int>(edition); }

std::string Code_Edition_Name(Code_Edition edition) { return "NEC " + std::to_string(Year(edition)); }

std::optional<Code_Edition> Code_Edition_Of_Year(int year) {
  for (const auto edition : Code_Editions)
    if (Year(edition) == year) return edition;
  return std::nullopt;
}

std::optional<Code_Edition> Code_Edition_Of_Year(std::string_view year) {
  int number = 0;
  const auto [end, error] = std::from_chars(year.data(), year.data() + year.size(), number);
  if (error != std::errc() || end != year.data() + year.size()) return std::nullopt;
  return Code_Edition_Of_Year(number);
}

Code_Edition Default_Code_Edition() {
  const auto& year = Edition_Data()["default"];
  if (year.is_number_integer())
    if (const auto edition = Code_Edition_Of_Year(year.get<int>())) return *edition;
  return Code_Edition::NEC_2023;
}

Code_Edition Code_Edition_Of_Setting(std::string_view setting) {
  if (setting == "NEC 2011") return Code_Edition::NEC_2014;
  for (const auto edition : Code_Editions)
    if (setting == Code_Edition_Name(edition)) return edition;
  return Default_Code_Edition();
}

std::vector<std::string> Code_Edition_Settings() {
  std::vector<std::string> settings;
  for (const auto edition : Code_Editions) settings.push_back(Code_Edition_Name(edition));
  return settings;
}

const nlohmann::json& Edition_Data() {
  // A data file that does not parse is a build defect; the tests read every part of it.
  static const nlohmann::json data = nlohmann::json::parse(Editions_Json_Text, nullptr, false);
  return data;
}

const nlohmann::json& In_Edition(const nlohmann::json& value, Code_Edition edition) {
  if (!Keyed_By_Edition(value)) return value;
  const nlohmann::json* found = nullptr;
  int found_year = 0;
  for (const auto& [key, entry] : value.items()) {
    const int year = std::stoi(key);
    if (year <= Year(edition) && year > found_year) {
      found = &entry;
      found_year = year;
    }
  }
  return found ? *found : Null();
}

std::string Code_Label(std::string_view id, Code_Edition edition) {
  const auto& labels = Edition_Data()["labels"];
  if (!labels.is_object()) return {};
  const auto it = labels.find(std::string(id));
  if (it == labels.end()) return {};
  const auto& label = In_Edition(*it, edition);
  return label.is_string() ? label.get<std::string>() : std::string();
}

std::string Code_Label(std::string_view id, Code_Edition edition, const Text_Table& texts) {
  return Localized_Label(Code_Label(id, edition), texts);
}

std::string Citation(std::string_view id, Code_Edition edition) {
  const std::string label = Code_Label(id, edition);
  return label.empty() ? Code_Edition_Name(edition) : label + ", " + Code_Edition_Name(edition);
}

namespace {

bool Is_Letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

std::string Filled_In(std::string_view text, Code_Edition edition, const Text_Table* texts) {
  std::string out;
  out.reserve(text.size());
  size_t at = 0;
  while (at < text.size()) {
    const size_t open = text.find('{', at);
    if (open == std::string_view::npos) break;
    const size_t close = text.find('}', open);
    if (close == std::string_view::npos) break;
    const std::string_view id = text.substr(open + 1, close - open - 1);
    std::string replacement = id == "edition" ? Code_Edition_Name(edition)
                              : texts         ? Code_Label(id, edition, *texts)
                                              : Code_Label(id, edition);
    out.append(text.substr(at, open - at));
    if (replacement.empty()) out.append(text.substr(open, close - open + 1));
    else out += replacement;
    at = close + 1;
  }
  out.append(text.substr(at));
  return out;
}

}  // namespace

std::string With_Labels(std::string_view text, Code_Edition edition) { return Filled_In(text, edition, nullptr); }

std::string With_Labels(std::string_view text, Code_Edition edition, const Text_Table& texts) {
  return Filled_In(text, edition, &texts);
}

std::string Localized_Label(std::string_view label, const Text_Table& texts) {
  const auto section = texts.find("Code_Labels");
  if (section == texts.end() || !section->is_object() || section->empty()) return std::string(label);
  // Longest words first, so that "Informational Note No." is taken whole before "Note".
  std::vector<std::pair<std::string_view, const nlohmann::json*>> words;
  for (auto it = section->begin(); it != section->end(); ++it)
    if (it->is_string() && !it.key().empty()) words.emplace_back(it.key(), &*it);
  std::stable_sort(words.begin(), words.end(),
                   [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  std::string out;
  out.reserve(label.size());
  for (size_t at = 0; at < label.size();) {
    // Words are looked for where a word starts, and taken whole: "to" never inside "top".
    const bool starts_word = Is_Letter(label[at]) && (at == 0 || !Is_Letter(label[at - 1]));
    bool replaced = false;
    if (starts_word)
      for (const auto& [word, translation] : words) {
        if (label.substr(at, word.size()) != word) continue;
        const size_t end = at + word.size();
        if (Is_Letter(word.back()) && end < label.size() && Is_Letter(label[end])) continue;
        out += translation->get_ref<const std::string&>();
        at = end;
        replaced = true;
        break;
      }
    if (replaced) continue;
    // The rest of the word (or the one character) as it is.
    size_t end = at + 1;
    if (Is_Letter(label[at]))
      while (end < label.size() && Is_Letter(label[end])) ++end;
    out.append(label.substr(at, end - at));
    at = end;
  }
  return out;
}

std::string Edition_Text(const Text_Table& texts, std::string_view section, std::string_view key,
                         Code_Edition edition) {
  for (auto it = Code_Editions.rbegin(); it != Code_Editions.rend(); ++it) {
    if (Year(*it) > Year(edition)) continue;
    const std::string edition_key = std::string(key) + "@" + std::to_string(Year(*it));
    const auto& node = Text_Node(texts, {section, std::string_view(edition_key)});
    if (node.is_string()) return With_Labels(node.get<std::string>(), edition, texts);
  }
  return With_Labels(Text(texts, section, key), edition, texts);
}

namespace {

const nlohmann::json& List_Data(std::string_view list_name) {
  const auto& lists = Edition_Data()["lists"];
  if (!lists.is_object()) return Null();
  const auto it = lists.find(std::string(list_name));
  return it != lists.end() && it->is_array() ? *it : Null();
}

std::string Caption_Of(const nlohmann::json& choice, Code_Edition edition, const Text_Table* texts = nullptr) {
  const auto found = choice.find("caption");
  if (found == choice.end()) return {};
  const auto& caption = In_Edition(*found, edition);
  return caption.is_string() ? Filled_In(caption.get<std::string>(), edition, texts) : std::string();
}

}  // namespace

std::vector<Edition_Choice> Edition_Choices(std::string_view list_name, Code_Edition edition) {
  std::vector<Edition_Choice> choices;
  for (const auto& choice : List_Data(list_name))
    choices.push_back({choice.value("id", std::string()), Caption_Of(choice, edition)});
  return choices;
}

std::vector<Edition_Choice> Edition_Choices(std::string_view list_name, Code_Edition edition,
                                            const Text_Table& texts) {
  std::vector<Edition_Choice> choices;
  for (const auto& choice : List_Data(list_name))
    choices.push_back({choice.value("id", std::string()), Caption_Of(choice, edition, &texts)});
  return choices;
}

std::string Canonical_Choice(std::string_view list_name, std::string_view value) {
  for (const auto& choice : List_Data(list_name)) {
    const std::string id = choice.value("id", std::string());
    if (value == id) return id;
    for (const auto edition : Code_Editions)
      if (value == Caption_Of(choice, edition)) return id;
    const auto& formerly = choice.value("formerly", nlohmann::json::array());
    for (const auto& old : formerly)
      if (old.is_string() && old.get<std::string>() == value) return id;
  }
  return std::string(value);
}

std::string Choice_Caption(std::string_view list_name, std::string_view value, Code_Edition edition) {
  for (const auto& choice : List_Data(list_name))
    if (choice.value("id", std::string()) == value) return Caption_Of(choice, edition);
  return std::string(value);
}

std::string Choice_Caption(std::string_view list_name, std::string_view value, Code_Edition edition,
                           const Text_Table& texts) {
  for (const auto& choice : List_Data(list_name))
    if (choice.value("id", std::string()) == value) return Caption_Of(choice, edition, &texts);
  return std::string(value);
}

}  // namespace velmora
