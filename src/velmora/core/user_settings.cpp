#include "velmora/core/user_settings.h"

#include "velmora/reference/code_edition.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace velmora {

namespace {

const nlohmann::json* Field(const nlohmann::json& record, const char* key) {
  if (!record.is_object()) return nullptr;
  auto it = record.find(key);
  return it == record.end() ? nullptr : &*it;
}

bool Bool_Field(const nlohmann::json& record, const char* key, bool fallback) {
  const auto* f = Field(record, key);
  return f && f->is_boolean() ? f->get<bool>() : fallback;
}

bool In_List(const nlohmann::json& value, const std::vector<std::string>& list) {
  return value.is_string() && std::find(list.begin(), list.end(), value.get<std::string>()) != list.end();
}

// A help flag no int can hold (a file edited by hand) is unusable.
bool Fits_Int(const nlohmann::json& value) {
  if (!value.is_number()) return false;
  const double n = value.get<double>();
  return std::isfinite(n) && n > static_cast<double>(std::numeric_limits<int>::min()) - 1 &&
         n < static_cast<double>(std::numeric_limits<int>::max()) + 1;
}

// Whether a stored value is one the application could have written under that key.
bool Usable(const char* key, const nlohmann::json& value) {
  const std::string_view k = key;
  if (k == "Toggle" || k == "Accepted") return value.is_boolean();
  if (k == "Language") {
    if (!value.is_number()) return false;
    const double n = value.get<double>();
    return std::isfinite(n) && n >= 1 && n <= 1e9 && n == std::floor(n);
  }
  if (k == "Code_Release")
    return In_List(value, User_Settings::Choices(k)) ||
           (value.is_string() && value.get<std::string>() == User_Settings::Earlier_Code_Release);
  if (k == "Measurement" || k == "Temperature" || k == "Theme" || k == "Text_Size")
    return In_List(value, User_Settings::Choices(k));
  if (k == "Whats_New_Number") return value.is_number() && std::isfinite(value.get<double>());
  if (k == "Bender_Type") return value.is_string();
  return true;
}

// A list of calculation numbers as the application writes it: whole numbers from 1 to
// the suite's count, each once, at most `limit` of them. Nothing for a value that is no
// list; otherwise the list with what does not belong dropped.
std::optional<nlohmann::json> Number_List(const nlohmann::json& value, int limit) {
  if (!value.is_array()) return std::nullopt;
  nlohmann::json kept = nlohmann::json::array();
  std::vector<int> seen;
  for (const auto& n : value) {
    if (!n.is_number() || !Fits_Int(n)) continue;
    const double d = n.get<double>();
    if (d != std::floor(d) || d < 1 || d > User_Settings::First_Help_Count) continue;
    const int number = static_cast<int>(d);
    if (std::find(seen.begin(), seen.end(), number) != seen.end()) continue;
    if (static_cast<int>(seen.size()) >= limit) break;
    seen.push_back(number);
    kept.push_back(number);
  }
  return kept;
}

std::vector<int> Number_Field(const nlohmann::json& record, const char* key, int limit) {
  std::vector<int> numbers;
  const auto* f = Field(record, key);
  if (!f) return numbers;
  if (const auto kept = Number_List(*f, limit))
    for (const auto& n : *kept) numbers.push_back(n.get<int>());
  return numbers;
}

const nlohmann::json& Default_Record() {
  static const nlohmann::json defaults = User_Settings::Defaults();
  return defaults;
}

std::string Listed_Field(const nlohmann::json& record, const char* key) {
  const auto* f = Field(record, key);
  if (f && Usable(key, *f)) return f->get<std::string>();
  return Default_Record()[key].get<std::string>();
}

}  // namespace

const std::vector<std::string>& User_Settings::Choices(std::string_view key) {
  static const std::vector<std::string> code_release = Code_Edition_Settings();
  static const std::vector<std::string> measurement = {"Standard", "Metric"};
  static const std::vector<std::string> temperature = {"Fahrenheit", "Celsius"};
  static const std::vector<std::string> theme = {"Dark", "Light", "Sunlight"};
  static const std::vector<std::string> text_size = {"Standard", "Large", "Larger", "Largest"};
  static const std::vector<std::string> none;
  if (key == "Code_Release") return code_release;
  if (key == "Measurement") return measurement;
  if (key == "Temperature") return temperature;
  if (key == "Theme") return theme;
  if (key == "Text_Size") return text_size;
  return none;
}

nlohmann::json User_Settings::Defaults() {
  return {
      {"Toggle", false},
      {"Accepted", false},
      {"Language", 1},
      {"Measurement", "Standard"},
      {"Code_Release", "NEC 2023"},
      {"Temperature", "Fahrenheit"},
      {"Theme", "Dark"},
      {"Whats_New_Number", 0},
      {"Bender_Type", "Hand Bender"},
      {"First_Help", nlohmann::json(std::vector<int>(First_Help_Count, 0))},
      {"Recent", nlohmann::json::array()},
      {"Favourites", nlohmann::json::array()},
  };
}

bool User_Settings::Needs_Reset(const std::optional<nlohmann::json>& stored) {
  if (!stored || !stored->is_object()) return true;
  const auto* toggle = Field(*stored, "Toggle");
  return toggle && toggle->is_boolean() && toggle->get<bool>();
}

std::vector<std::string> User_Settings::Repair(nlohmann::json& record) {
  std::vector<std::string> reset;
  if (!record.is_object()) record = nlohmann::json::object();
  for (const auto& [key, value] : Default_Record().items()) {
    auto it = record.find(key);
    if (key == "Recent" || key == "Favourites") {
      // Records written before these lists existed simply have none yet: they stay as
      // they are (the readers take a missing list as empty), and nothing is told.
      if (it == record.end()) continue;
      const auto kept = Number_List(*it, key == "Recent" ? Recent_Count : First_Help_Count);
      if (!kept || *kept != *it) {
        record[key] = kept ? *kept : value;
        reset.push_back(key);
      }
      continue;
    }
    if (key == "First_Help") {
      if (it == record.end() || !it->is_array()) {
        record[key] = value;
        reset.push_back(key);
        continue;
      }
      bool bad = false;
      for (auto& flag : *it)
        if (!Fits_Int(flag)) flag = 0, bad = true;
      while (it->size() < static_cast<size_t>(First_Help_Count)) it->push_back(0);
      if (bad) reset.push_back(key);
      continue;
    }
    if (it == record.end() || !Usable(key.c_str(), *it)) {
      record[key] = value;
      reset.push_back(key);
    }
  }
  // Not part of the default record: one without it (older records, a reset) reads as
  // the standard size, untold; a value the list does not hold goes back to it.
  if (auto it = record.find("Text_Size"); it != record.end() && !Usable("Text_Size", *it)) {
    *it = Standard_Text_Size;
    reset.push_back("Text_Size");
  }
  return reset;
}

namespace {

// Before a new record is written over a document that holds something unusable (text
// that is no record, or something that cannot be read at all), that is kept aside, so
// that acceptance and preferences can still be recovered by hand. False when it could
// not be kept: then nothing may be written.
bool Keep_Unusable_Aside(Save_Me& store, const std::optional<nlohmann::json>& stored) {
  if (stored && stored->is_object()) return true;
  if (!store.Holds_Something(User_Settings::Document_Name)) return true;
  return store.Keep_Aside(User_Settings::Document_Name, /*Move_If_Unreadable=*/true).has_value();
}

}  // namespace

User_Settings::Start_Result User_Settings::Load_At_Start(Save_Me& store) {
  Start_Result result;
  auto stored = store.Load_File(Document_Name);
  if (!Needs_Reset(stored)) {
    result.Record = std::move(*stored);
    result.Reset_Keys = Repair(result.Record);
    if (!result.Reset_Keys.empty()) {
      // The record as it was stays on the device before the repaired one replaces it.
      const auto kept = store.Keep_Aside(Document_Name, /*Move_If_Unreadable=*/true);
      if (kept) result.Kept_As = *kept;
      result.Saved = kept && store.Save_File(Document_Name, result.Record);
      if (!result.Saved) return result;
    }
    // "NEC 2011" never had tables of its own: it was always answered from 2014, and is
    // stored as such now that the settings offer the editions that answer.
    if (Code_Release(result.Record) == Earlier_Code_Release) {
      result.Record["Code_Release"] = "NEC 2014";
      result.Saved = store.Save_File(Document_Name, result.Record);
    }
    return result;
  }
  const bool asked = stored && stored->is_object();  // `Toggle` true
  result.Record = Defaults();
  result.Was_Reset = true;
  result.Unreadable = !asked && store.Holds_Something(Document_Name);
  bool kept = true;
  if (result.Unreadable) {
    const auto copy = store.Keep_Aside(Document_Name, /*Move_If_Unreadable=*/true);
    if (copy) result.Kept_As = *copy;
    kept = copy.has_value();
  }
  result.Saved = kept && store.Save_File(Document_Name, result.Record);
  return result;
}

std::string User_Settings::Reset_Text(const Start_Result& start, const Text_Table& texts) {
  if (!start.Tell()) return "";
  const std::string_view section = "Settings";
  std::string said;
  if (start.Unreadable) {
    said = Text(texts, section, "Alert_Message_Settings_Unreadable");
  } else {
    std::string names;
    for (const auto& key : start.Reset_Keys) {
      const auto& name = Text_Node(texts, {"Settings", "Setting_Names", std::string_view(key)});
      if (!name.is_string()) continue;
      names += (names.empty() ? "" : ", ") + name.template get<std::string>();
    }
    said = Text(texts, section, "Alert_Message_Settings_Reset") + names + ".";
  }
  if (start.Kept_As.empty()) return said + " " + Text(texts, section, "Alert_Message_Settings_Not_Kept");
  said += " " + Text(texts, section, "Alert_Message_Settings_Kept") + start.Kept_As + ".";
  if (!start.Saved) said += " " + Text(texts, section, "Alert_Message_Save_Failed");
  return said;
}

std::optional<nlohmann::json> User_Settings::Load(Save_Me& store) {
  auto stored = store.Load_File(Document_Name);
  if (!stored || !stored->is_object()) return std::nullopt;
  return stored;
}

bool User_Settings::Write(Save_Me& store, const std::function<void(nlohmann::json&)>& change,
                          nlohmann::json* written, const nlohmann::json* in_memory) {
  // Made from what is stored at the moment of writing, so that another writer's keys
  // (another run, another tab) are kept and only this writer's own are set. Should it
  // have to be made again (Save_Me::Changes_Overwritten), what the change set the first
  // time is set again: a patch of its own keys, not the caller's function, which may
  // refer to what is gone by then.
  auto start = std::make_shared<const nlohmann::json>(in_memory && in_memory->is_object() ? *in_memory : Defaults());
  auto patch = std::make_shared<std::optional<nlohmann::json>>();
  auto record = std::make_shared<nlohmann::json>();
  const bool saved = store.Update_File(Document_Name, [&store, change, start, patch, record](std::optional<nlohmann::json>& stored) {
    *record = stored && stored->is_object() ? *stored : *start;
    if (!*patch) {
      const nlohmann::json before = *record;
      if (change) change(*record);
      *patch = nlohmann::json::diff(before, *record);
    } else {
      try {
        *record = record->patch(**patch);
      } catch (const nlohmann::json::exception&) {
        return false;
      }
    }
    if (!Keep_Unusable_Aside(store, stored)) return false;
    stored = *record;
    return true;
  });
  if (written) *written = *record;
  return saved;
}

void User_Settings::Restore_Setting_Fields(nlohmann::json& record) {
  if (!record.is_object()) record = nlohmann::json::object();
  const auto defaults = Defaults();
  for (const char* key : {"Bender_Type", "Language", "Measurement", "Code_Release", "Temperature", "Theme"})
    record[key] = defaults[key];
  record["Text_Size"] = Standard_Text_Size;
}

void User_Settings::Reset_First_Help(nlohmann::json& record) {
  if (!record.is_object()) record = nlohmann::json::object();
  record["First_Help"] = nlohmann::json(std::vector<int>(First_Help_Count, 0));
}

void User_Settings::Set_First_Help(nlohmann::json& record, int calculation_number, int value) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  if (!record.is_object()) record = nlohmann::json::object();
  auto& flags = record["First_Help"];
  if (!flags.is_array()) flags = nlohmann::json::array();
  while (flags.size() < static_cast<size_t>(First_Help_Count)) flags.push_back(0);
  flags[static_cast<size_t>(calculation_number - 1)] = value;
}

std::vector<int> User_Settings::Recent(const nlohmann::json& record) { return Number_Field(record, "Recent", Recent_Count); }
std::vector<int> User_Settings::Favourites(const nlohmann::json& record) {
  return Number_Field(record, "Favourites", First_Help_Count);
}

void User_Settings::Note_Recent(nlohmann::json& record, int calculation_number) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  if (!record.is_object()) record = nlohmann::json::object();
  auto numbers = Recent(record);
  numbers.erase(std::remove(numbers.begin(), numbers.end(), calculation_number), numbers.end());
  numbers.insert(numbers.begin(), calculation_number);
  if (numbers.size() > static_cast<size_t>(Recent_Count)) numbers.resize(Recent_Count);
  record["Recent"] = numbers;
}

void User_Settings::Set_Favourite(nlohmann::json& record, int calculation_number, bool favourite) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  if (!record.is_object()) record = nlohmann::json::object();
  auto numbers = Favourites(record);
  // Starred again, it keeps its place.
  if (favourite && std::find(numbers.begin(), numbers.end(), calculation_number) != numbers.end()) return;
  numbers.erase(std::remove(numbers.begin(), numbers.end(), calculation_number), numbers.end());
  if (favourite) numbers.push_back(calculation_number);
  record["Favourites"] = numbers;
}

bool User_Settings::Toggle(const nlohmann::json& record) { return Bool_Field(record, "Toggle", false); }
bool User_Settings::Accepted(const nlohmann::json& record) { return Bool_Field(record, "Accepted", false); }

int User_Settings::Language(const nlohmann::json& record) {
  const auto* f = Field(record, "Language");
  return f && Usable("Language", *f) ? static_cast<int>(f->get<double>()) : 1;
}

std::string User_Settings::Measurement(const nlohmann::json& record) { return Listed_Field(record, "Measurement"); }
std::string User_Settings::Code_Release(const nlohmann::json& record) { return Listed_Field(record, "Code_Release"); }
std::string User_Settings::Temperature(const nlohmann::json& record) { return Listed_Field(record, "Temperature"); }
std::string User_Settings::Theme(const nlohmann::json& record) { return Listed_Field(record, "Theme"); }
std::string User_Settings::Bender_Type(const nlohmann::json& record) { return Listed_Field(record, "Bender_Type"); }
std::string User_Settings::Text_Size(const nlohmann::json& record) {
  const auto* f = Field(record, "Text_Size");
  return f && Usable("Text_Size", *f) ? f->get<std::string>() : std::string(Standard_Text_Size);
}

float User_Settings::Text_Scale(const nlohmann::json& record) {
  // In the order of Choices("Text_Size"): the largest doubles body text.
  static constexpr float scales[] = {1.0f, 1.25f, 1.5f, 2.0f};
  const auto& sizes = Choices("Text_Size");
  const auto at = std::find(sizes.begin(), sizes.end(), Text_Size(record));
  return at == sizes.end() ? 1.0f : scales[at - sizes.begin()];
}

double User_Settings::Whats_New_Number(const nlohmann::json& record) {
  const auto* f = Field(record, "Whats_New_Number");
  return f && Usable("Whats_New_Number", *f) ? f->get<double>() : 0.0;
}

int User_Settings::First_Help(const nlohmann::json& record, int calculation_number) {
  const auto* f = Field(record, "First_Help");
  if (!f || !f->is_array() || calculation_number < 1 || static_cast<size_t>(calculation_number) > f->size()) return 0;
  const auto& flag = (*f)[static_cast<size_t>(calculation_number - 1)];
  if (!flag.is_number()) return 0;
  // Checked before the conversion: a number no int can hold reads as not seen.
  return Fits_Int(flag) ? static_cast<int>(flag.get<double>()) : 0;
}

}  // namespace velmora
