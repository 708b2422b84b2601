#include "velmora/core/user_settings.h"

#include "velmora/reference/code_edition.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>

namespace velmora {

namespace {

template <class T>
constexpr bool Is_Optional = false;
template <class T>
constexpr bool Is_Optional<std::optional<T>> = true;

template <class F>
void For_Each_Key(F&& f) {
  std::apply([&](const auto&... key) { (f(key), ...); }, Settings_Keys);
}

// A whole number an int holds, as a stored value.
std::optional<int> Whole_Int(const nlohmann::json& value) {
  if (!value.is_number()) return std::nullopt;
  const double n = value.get<double>();
  if (!std::isfinite(n) || n != std::floor(n) || n <= static_cast<double>(std::numeric_limits<int>::min()) - 1 ||
      n >= static_cast<double>(std::numeric_limits<int>::max()) + 1)
    return std::nullopt;
  return static_cast<int>(n);
}

// A list of calculation numbers as the application writes it: whole numbers from 1 to
// the suite's count, each once, at most `limit` of them; what does not belong is dropped.
// False when something was dropped (or the value is no list).
bool Read_Numbers(const nlohmann::json& value, int limit, std::vector<int>& numbers) {
  numbers.clear();
  if (!value.is_array()) return false;
  bool whole = true;
  for (const auto& n : value) {
    const auto number = Whole_Int(n);
    if (!number || *number < 1 || *number > Settings_Record::First_Help_Count ||
        std::find(numbers.begin(), numbers.end(), *number) != numbers.end() ||
        static_cast<int>(numbers.size()) >= limit) {
      whole = false;
      continue;
    }
    numbers.push_back(*number);
  }
  return whole;
}

// Each Read_Value takes a stored value into its field and says whether the application could
// have written it so: when not, the field holds what can be read of it, or is left as it
// was (its default).
bool Read_Value(const nlohmann::json& value, bool& field, Settings_Kind, std::string_view) {
  if (!value.is_boolean()) return false;
  field = value.get<bool>();
  return true;
}

bool Read_Value(const nlohmann::json& value, int& field, Settings_Kind, std::string_view) {
  const auto n = Whole_Int(value);
  if (!n || *n < 1 || *n > 1'000'000'000) return false;
  field = *n;
  return true;
}

bool Read_Value(const nlohmann::json& value, double& field, Settings_Kind, std::string_view) {
  if (!value.is_number()) return false;
  const double n = value.get<double>();
  if (!std::isfinite(n)) return false;
  // A whole number a double cannot hold exactly would not come back as stored.
  if (value.is_number_unsigned() && (n >= 0x1p63 || static_cast<std::uint64_t>(n) != value.get<std::uint64_t>()))
    return false;
  if (value.is_number_integer() && !value.is_number_unsigned() &&
      (n >= 0x1p63 || static_cast<std::int64_t>(n) != value.get<std::int64_t>()))
    return false;
  field = n;
  return true;
}

bool Read_Value(const nlohmann::json& value, std::string& field, Settings_Kind kind, std::string_view key) {
  if (!value.is_string()) return false;
  const auto& text = value.get_ref<const std::string&>();
  if (kind == Settings_Kind::listed) {
    const auto& list = User_Settings::Choices(key);
    const bool earlier = key == "Code_Release" && text == User_Settings::Earlier_Code_Release;
    if (!earlier && std::find(list.begin(), list.end(), text) == list.end()) return false;
  }
  field = text;
  return true;
}

bool Read_Value(const nlohmann::json& value, std::vector<int>& field, Settings_Kind, std::string_view) {
  if (!value.is_array()) return false;
  bool whole = true;
  std::vector<int> flags;
  flags.reserve(std::max(value.size(), static_cast<size_t>(Settings_Record::First_Help_Count)));
  for (const auto& flag : value) {
    const auto n = Whole_Int(flag);
    if (!n) whole = false;
    flags.push_back(n.value_or(0));
  }
  // Fewer flags than calculations (an older suite): the others not seen yet.
  if (flags.size() < static_cast<size_t>(Settings_Record::First_Help_Count))
    flags.resize(Settings_Record::First_Help_Count, 0);
  field = std::move(flags);
  return whole;
}

bool Read_Value(const nlohmann::json& value, std::optional<std::string>& field, Settings_Kind kind,
                std::string_view key) {
  std::string text;
  if (!Read_Value(value, text, kind, key)) return false;
  field = std::move(text);
  return true;
}

bool Read_Value(const nlohmann::json& value, std::optional<std::vector<int>>& field, Settings_Kind,
                std::string_view key) {
  std::vector<int> numbers;
  const bool whole =
      Read_Numbers(value, key == "Recent" ? Settings_Record::Recent_Count : Settings_Record::First_Help_Count, numbers);
  field = std::move(numbers);
  return whole;
}

nlohmann::json Write_Value(bool field) { return field; }
nlohmann::json Write_Value(int field) { return field; }
nlohmann::json Write_Value(const std::string& field) { return field; }
nlohmann::json Write_Value(double field) {
  // Whole numbers as the integers they were stored as.
  if (field == std::floor(field) && std::abs(field) < 0x1p63) return static_cast<std::int64_t>(field);
  return field;
}

// The two lists stay missing when they were.
template <class T>
bool Present(const T&) {
  return true;
}
template <class T>
bool Present(const std::optional<T>& field) {
  return field.has_value();
}
template <class T>
nlohmann::json Write_Value(const std::optional<T>& field) {
  return *field;
}

bool Known(std::string_view name) {
  bool known = false;
  For_Each_Key([&](const auto& key) { known = known || key.Name == name; });
  return known;
}

// Before a new record is written over a document that holds something unusable (text
// that is no record, or something that cannot be read at all), that is kept aside, so
// that acceptance and preferences can still be recovered by hand. False when it could
// not be kept: then nothing may be written.
bool Keep_Unusable_Aside(Save_Me& store, const std::optional<nlohmann::json>& stored) {
  if (stored && stored->is_object()) return true;
  if (!store.Holds_Something(User_Settings::Document_Name)) return true;
  return store.Keep_Aside(User_Settings::Document_Name, /*Move_If_Unreadable=*/true).has_value();
}

// What a writer changed: the fields it set (of the help flags, the flags it set) and the
// carried keys it altered, with the record as it left it, so that the change can be made
// again over another document.
struct Change {
  Settings_Record After;
  std::vector<bool> Fields;
  std::vector<size_t> Flags;
  std::vector<std::string> Kept_Keys;
};

Change Change_Of(const Settings_Record& before, Settings_Record& after) {
  Change change;
  For_Each_Key([&](const auto& key) {
    const auto& was = before.*key.Field;
    const auto& now = after.*key.Field;
    const bool set = !(was == now);
    // A field the writer set replaces a value of it that could not be used.
    if (set) after.Kept.erase(std::string(key.Name));
    if constexpr (std::is_same_v<std::decay_t<decltype(now)>, std::vector<int>>) {
      for (size_t i = 0; i < now.size(); ++i)
        if (i >= was.size() || was[i] != now[i]) change.Flags.push_back(i);
      change.Fields.push_back(false);
    } else {
      change.Fields.push_back(set);
    }
  });
  for (const auto& [name, value] : before.Kept.items())
    if (!after.Kept.contains(name) || after.Kept[name] != value) change.Kept_Keys.push_back(name);
  for (const auto& [name, value] : after.Kept.items())
    if (!before.Kept.contains(name)) change.Kept_Keys.push_back(name);
  change.After = after;
  return change;
}

void Make_Again(const Change& change, Settings_Record& record) {
  size_t i = 0;
  For_Each_Key([&](const auto& key) {
    if (change.Fields[i++]) {
      record.*key.Field = change.After.*key.Field;
      record.Kept.erase(std::string(key.Name));
    }
  });
  if (!change.Flags.empty()) {
    auto& flags = record.First_Help;
    for (const size_t flag : change.Flags) {
      if (flag >= flags.size()) flags.resize(flag + 1, 0);
      flags[flag] = change.After.First_Help[flag];
    }
    record.Kept.erase("First_Help");
  }
  for (const auto& name : change.Kept_Keys) {
    if (change.After.Kept.contains(name)) record.Kept[name] = change.After.Kept[name];
    else record.Kept.erase(name);
  }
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

Settings_Record User_Settings::Default_Record() {
  Settings_Record defaults;
  // A new record has both lists, empty.
  defaults.Recent.emplace();
  defaults.Favourites.emplace();
  return defaults;
}

nlohmann::json User_Settings::Defaults() { return To_Json(Default_Record()); }

Settings_Record User_Settings::From_Json(const nlohmann::json& document, std::vector<std::string>* unusable) {
  Settings_Record record;
  const bool object = document.is_object();
  For_Each_Key([&](const auto& key) {
    const auto it = object ? document.find(key.Name) : document.end();
    if (!object || it == document.end()) {
      // Older records have no lists nor text size yet: they simply stay missing.
      constexpr bool optional = Is_Optional<std::decay_t<decltype(record.*key.Field)>>;
      if (!optional && unusable) unusable->emplace_back(key.Name);
      return;
    }
    if (Read_Value(*it, record.*key.Field, key.Kind, key.Name)) return;
    record.Kept[std::string(key.Name)] = *it;
    if (unusable) unusable->emplace_back(key.Name);
  });
  if (object)
    for (const auto& [name, value] : document.items())
      if (!Known(name)) record.Kept[name] = value;
  // Named as the document's keys run.
  if (unusable) std::sort(unusable->begin(), unusable->end());
  return record;
}

namespace {

// The help flags written into a stored list in place: a flag already stored as it would
// be written stays, so that a save that sets one flag touches one.
void Write_Flags(const std::vector<int>& flags, nlohmann::json& stored) {
  if (!stored.is_array()) {
    stored = flags;
    return;
  }
  auto& list = stored.get_ref<nlohmann::json::array_t&>();
  if (list.size() > flags.size()) list.resize(flags.size());
  for (size_t i = 0; i < list.size(); ++i)
    if (!list[i].is_number_integer() || list[i].get<std::int64_t>() != flags[i]) list[i] = flags[i];
  for (size_t i = list.size(); i < flags.size(); ++i) list.emplace_back(flags[i]);
}

// A record written into a document: each field under its key, what Kept carries as it
// is carried, and nothing else.
void Write_Into(const Settings_Record& record, nlohmann::json& document) {
  if (!document.is_object()) document = nlohmann::json::object();
  const nlohmann::json& kept = record.Kept.is_object() ? record.Kept : nlohmann::json::object();
  for (auto it = document.begin(); it != document.end();)
    it = Known(it.key()) || kept.contains(it.key()) ? std::next(it) : document.erase(it);
  for (const auto& [name, value] : kept.items())
    if (auto at = document.find(name); at == document.end() || *at != value) document[name] = value;
  For_Each_Key([&](const auto& key) {
    if (kept.contains(key.Name)) return;
    const std::string name(key.Name);
    const auto& field = record.*key.Field;
    if (!Present(field)) {
      document.erase(name);
      return;
    }
    if constexpr (std::is_same_v<std::decay_t<decltype(field)>, std::vector<int>>) Write_Flags(field, document[name]);
    else document[name] = Write_Value(field);
  });
}

}  // namespace

nlohmann::json User_Settings::To_Json(const Settings_Record& record) {
  nlohmann::json document = nlohmann::json::object();
  Write_Into(record, document);
  return document;
}

bool User_Settings::Needs_Reset(const std::optional<nlohmann::json>& stored) {
  if (!stored || !stored->is_object()) return true;
  const auto toggle = stored->find("Toggle");
  return toggle != stored->end() && toggle->is_boolean() && toggle->get<bool>();
}

std::vector<std::string> User_Settings::Repair(nlohmann::json& document) {
  std::vector<std::string> reset;
  auto record = From_Json(document, &reset);
  for (const auto& name : reset) record.Kept.erase(name);
  document = To_Json(record);
  return reset;
}

User_Settings::Start_Result User_Settings::Load_At_Start(Save_Me& store) {
  Start_Result result;
  auto stored = store.Load_File(Document_Name);
  if (!Needs_Reset(stored)) {
    result.Record = From_Json(*stored, &result.Reset_Keys);
    // The record in force is whole: what could not be used is in the copy kept aside.
    for (const auto& name : result.Reset_Keys) result.Record.Kept.erase(name);
    if (!result.Reset_Keys.empty()) {
      // The record as it was stays on the device before the repaired one replaces it.
      const auto kept = store.Keep_Aside(Document_Name, /*Move_If_Unreadable=*/true);
      if (kept) result.Kept_As = *kept;
      if (kept) Write_Into(result.Record, *stored);
      result.Saved = kept && store.Save_File(Document_Name, *stored);
      if (!result.Saved) return result;
    }
    // "NEC 2011" never had tables of its own: it was always answered from 2014, and is
    // stored as such now that the settings offer the editions that answer.
    if (result.Record.Code_Release == Earlier_Code_Release) {
      result.Record.Code_Release = "NEC 2014";
      Write_Into(result.Record, *stored);
      result.Saved = store.Save_File(Document_Name, *stored);
    }
    return result;
  }
  const bool asked = stored && stored->is_object();  // `Toggle` true
  result.Record = Default_Record();
  result.Was_Reset = true;
  result.Unreadable = !asked && store.Holds_Something(Document_Name);
  bool kept = true;
  if (result.Unreadable) {
    const auto copy = store.Keep_Aside(Document_Name, /*Move_If_Unreadable=*/true);
    if (copy) result.Kept_As = *copy;
    kept = copy.has_value();
  }
  static const nlohmann::json defaults = Defaults();
  result.Saved = kept && store.Save_File(Document_Name, defaults);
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

std::optional<Settings_Record> User_Settings::Load(Save_Me& store) {
  auto stored = store.Load_File(Document_Name);
  if (!stored || !stored->is_object()) return std::nullopt;
  return From_Json(*stored);
}

bool User_Settings::Write(Save_Me& store, const std::function<void(Settings_Record&)>& change, Settings_Record* written,
                          const Settings_Record* in_memory) {
  // Made from what is stored at the moment of writing, so that another writer's keys
  // (another run, another tab) are kept and only this writer's own are set. Should it
  // have to be made again (Save_Me::Changes_Overwritten), what the change set the first
  // time is set again: its own fields, not the caller's function, which may refer to
  // what is gone by then.
  auto start = std::make_shared<const Settings_Record>(in_memory ? *in_memory : Default_Record());
  auto made = std::make_shared<std::optional<Change>>();
  auto record = std::make_shared<Settings_Record>();
  const bool saved =
      store.Update_File(Document_Name, [&store, change, start, made, record](std::optional<nlohmann::json>& stored) {
        *record = stored && stored->is_object() ? From_Json(*stored) : *start;
        if (!*made) {
          const Settings_Record before = *record;
          if (change) change(*record);
          *made = Change_Of(before, *record);
        } else {
          Make_Again(**made, *record);
        }
        if (!Keep_Unusable_Aside(store, stored)) return false;
        if (stored && stored->is_object()) Write_Into(*record, *stored);
        else stored = To_Json(*record);
        return true;
      });
  // Never asked for the change (the document could not even be read): the change made to
  // the caller's record is the one in force.
  if (!*made) {
    *record = *start;
    if (change) change(*record);
  }
  if (written) *written = *record;
  return saved;
}

void User_Settings::Restore_Setting_Fields(Settings_Record& record) {
  const Settings_Record defaults;
  record.Bender_Type = defaults.Bender_Type;
  record.Language = defaults.Language;
  record.Measurement = defaults.Measurement;
  record.Code_Release = defaults.Code_Release;
  record.Temperature = defaults.Temperature;
  record.Theme = defaults.Theme;
  record.Text_Size = std::string(Standard_Text_Size);
  // Set, not merely read as their defaults: a stored value that could not be used goes.
  for (const char* key : {"Bender_Type", "Language", "Measurement", "Code_Release", "Temperature", "Theme", "Text_Size"})
    record.Kept.erase(key);
}

float User_Settings::Text_Scale(const Settings_Record& record) {
  // In the order of Choices("Text_Size"): the largest doubles body text.
  static constexpr float scales[] = {1.0f, 1.25f, 1.5f, 2.0f};
  const auto& sizes = Choices("Text_Size");
  const auto at = std::find(sizes.begin(), sizes.end(), Text_Size(record));
  return at == sizes.end() ? 1.0f : scales[at - sizes.begin()];
}

void User_Settings::Reset_First_Help(Settings_Record& record) {
  record.First_Help.assign(First_Help_Count, 0);
  record.Kept.erase("First_Help");
}

void User_Settings::Set_First_Help(Settings_Record& record, int calculation_number, int value) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  if (record.First_Help.size() < static_cast<size_t>(First_Help_Count)) record.First_Help.resize(First_Help_Count, 0);
  record.First_Help[static_cast<size_t>(calculation_number - 1)] = value;
}

int User_Settings::First_Help(const Settings_Record& record, int calculation_number) {
  // A longer list (a later version's) is carried as stored, but this version has no
  // calculation past its count.
  if (calculation_number < 1 || calculation_number > First_Help_Count ||
      static_cast<size_t>(calculation_number) > record.First_Help.size())
    return 0;
  return record.First_Help[static_cast<size_t>(calculation_number - 1)];
}

void User_Settings::Note_Recent(Settings_Record& record, int calculation_number) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  auto numbers = Recent(record);
  numbers.erase(std::remove(numbers.begin(), numbers.end(), calculation_number), numbers.end());
  numbers.insert(numbers.begin(), calculation_number);
  if (numbers.size() > static_cast<size_t>(Recent_Count)) numbers.resize(Recent_Count);
  record.Recent = std::move(numbers);
}

void User_Settings::Set_Favourite(Settings_Record& record, int calculation_number, bool favourite) {
  if (calculation_number < 1 || calculation_number > First_Help_Count) return;
  auto numbers = Favourites(record);
  // Starred again, it keeps its place.
  if (favourite && std::find(numbers.begin(), numbers.end(), calculation_number) != numbers.end()) return;
  numbers.erase(std::remove(numbers.begin(), numbers.end(), calculation_number), numbers.end());
  if (favourite) numbers.push_back(calculation_number);
  record.Favourites = std::move(numbers);
}

}  // namespace velmora
