#pragma once
// The settings record, kept in the document "User_Settings".
//
// In memory the record is typed (Settings_Record); it is JSON only where the document is
// read and written. Fields this version does not know, and values it cannot use, are
// carried as stored, so that every save keeps them. Several parts of the application
// write the record and some hold it in memory for long, so every writer goes through
// `Write`: load the current document, change only its own fields, save the whole record.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/core/save_me.h"
#include "velmora/text/text_table.h"

namespace velmora {

struct Settings_Record {
  static constexpr int First_Help_Count = 217;  // one flag per calculation number of the suite
  static constexpr int Recent_Count = 3;        // the home list's "Recent" group

  bool Toggle = false;  // true: everything back to the defaults at the next start
  bool Accepted = false;
  int Language = 1;
  std::string Measurement = "Standard";
  std::string Code_Release = "NEC 2023";
  std::string Temperature = "Fahrenheit";
  std::string Theme = "Dark";
  double Whats_New_Number = 0;
  std::string Bender_Type = "Hand Bender";
  // The help seen (1) or not (0), by calculation number less one; at least First_Help_Count.
  std::vector<int> First_Help = std::vector<int>(First_Help_Count, 0);
  // The calculations opened last (newest first, at most Recent_Count) and the ones starred
  // (in the order starred), by calculation number. Records written before the home list
  // had them have none: they stay missing until one is set.
  std::optional<std::vector<int>> Recent, Favourites;
  // "Standard", "Large", "Larger" or "Largest". Records before the setting, and the
  // default record, name none and read as standard: it stays missing until one is set.
  std::optional<std::string> Text_Size;
  // The rest of the document as stored: keys this version does not know, and known keys
  // whose stored value it cannot use (the field holds its default meanwhile) until a
  // writer sets that field.
  nlohmann::json Kept = nlohmann::json::object();

  bool operator==(const Settings_Record&) const = default;
};

// What a stored value of a key must be for the application to use it.
enum class Settings_Kind {
  boolean,
  whole_number,      // from 1 up
  number,            // any finite number
  listed,            // one of User_Settings::Choices(key)
  text,              // any string
  help_flags,        // whole numbers, one per calculation
  calculation_list,  // calculation numbers, each once
};

template <class T>
struct Settings_Key {
  std::string_view Name;  // in the document
  T Settings_Record::*Field;
  Settings_Kind Kind;
};
template <class T>
Settings_Key(std::string_view, T Settings_Record::*, Settings_Kind) -> Settings_Key<T>;

// Every key of the document with its field: a new setting is a field of Settings_Record
// and a line here (with its choices in User_Settings::Choices when it is listed). Reading,
// checking, repairing, writing and comparing all go by this list.
inline constexpr auto Settings_Keys = std::tuple{
    Settings_Key{"Toggle", &Settings_Record::Toggle, Settings_Kind::boolean},
    Settings_Key{"Accepted", &Settings_Record::Accepted, Settings_Kind::boolean},
    Settings_Key{"Language", &Settings_Record::Language, Settings_Kind::whole_number},
    Settings_Key{"Measurement", &Settings_Record::Measurement, Settings_Kind::listed},
    Settings_Key{"Code_Release", &Settings_Record::Code_Release, Settings_Kind::listed},
    Settings_Key{"Temperature", &Settings_Record::Temperature, Settings_Kind::listed},
    Settings_Key{"Theme", &Settings_Record::Theme, Settings_Kind::listed},
    Settings_Key{"Whats_New_Number", &Settings_Record::Whats_New_Number, Settings_Kind::number},
    Settings_Key{"Bender_Type", &Settings_Record::Bender_Type, Settings_Kind::text},
    Settings_Key{"First_Help", &Settings_Record::First_Help, Settings_Kind::help_flags},
    Settings_Key{"Recent", &Settings_Record::Recent, Settings_Kind::calculation_list},
    Settings_Key{"Favourites", &Settings_Record::Favourites, Settings_Kind::calculation_list},
    Settings_Key{"Text_Size", &Settings_Record::Text_Size, Settings_Kind::listed},
};

class User_Settings {
 public:
  static constexpr std::string_view Document_Name = "User_Settings";
  static constexpr int First_Help_Count = Settings_Record::First_Help_Count;
  static constexpr int Recent_Count = Settings_Record::Recent_Count;

  // The full default record, as the reset rule writes it, and its document.
  static Settings_Record Default_Record();
  static nlohmann::json Defaults();

  // The values a setting chosen from a list may hold, as the settings window offers
  // them: "Code_Release", "Measurement", "Temperature" and "Theme"; nothing for other keys.
  static const std::vector<std::string>& Choices(std::string_view key);
  // A release an earlier edition offered, still read as valid (and shown as stored).
  static constexpr std::string_view Earlier_Code_Release = "NEC 2011";
  // The text size of a record that names none (the default record names none).
  static constexpr std::string_view Standard_Text_Size = "Standard";

  // The record a document holds. A known key that is missing (but for the two lists) or
  // holds a value the application would not write (a mistyped value, a value outside its
  // list, a help flag that is no whole number an int holds, a list with entries that do
  // not belong) is named in `unusable`, in the order of the document's keys; its field
  // then holds what can be read of it (the list's other entries, the other flags) or its
  // default, and the value as stored is carried in Kept. Help flags are padded to their
  // number. Anything that is not an object reads as the defaults, all unusable.
  static Settings_Record From_Json(const nlohmann::json& document, std::vector<std::string>* unusable = nullptr);
  // The document of a record: its fields, with what Kept carries.
  static nlohmann::json To_Json(const Settings_Record& record);

  // Whether a stored document must be replaced wholly by the defaults at start: nothing
  // stored, something that is not a record, or `Toggle` true (a reset asked for).
  static bool Needs_Reset(const std::optional<nlohmann::json>& stored);

  // Sets every known field of a document that is missing or unusable to its default (or
  // to what can be read of it) and pads the help flags to their number. The keys set
  // back, as From_Json names them; fields this version does not know are left alone.
  static std::vector<std::string> Repair(nlohmann::json& document);

  struct Start_Result {
    Settings_Record Record;  // the record in force from now on
    bool Was_Reset = false;  // the whole record is the defaults
    bool Saved = true;       // false when a reset or repaired record could not be written
    // The file held something that is not a record at all: everything is back to its default.
    bool Unreadable = false;
    // The fields of a readable record that were missing or unusable and are now their
    // defaults; the other fields are kept.
    std::vector<std::string> Reset_Keys;
    // The copy of the file as it was, when something of it was set back ("" when there
    // was nothing to keep, or it could not be kept: then nothing was written).
    std::string Kept_As;
    // Whether the user is to be told: something stored was set back without being asked.
    bool Tell() const { return Unreadable || !Reset_Keys.empty(); }
  };
  // Loads the settings at start. A reset asked for (`Toggle` true) makes the whole record
  // the defaults. A readable record keeps every field it holds that is usable, and only
  // the others go back to their defaults. Whenever anything stored is set back without
  // being asked for, the file as it was is first kept aside
  // ("User_Settings.unreadable[-N].json"); when it cannot be kept, nothing is written.
  // A Code_Release of "NEC 2011" becomes "NEC 2014", the edition it was answered from.
  static Start_Result Load_At_Start(Save_Me& store);
  // What to tell the user of a start that set settings back (Start_Result::Tell), from
  // the texts of section Settings: what was set back, and where the file as it was is.
  static std::string Reset_Text(const Start_Result& start, const Text_Table& texts);

  // The record as stored, or nothing when there is none or it is not a record.
  static std::optional<Settings_Record> Load(Save_Me& store);

  // The writers' rule: loads the current document, lets `change` alter the fields it
  // owns, and saves the whole record. A document that is missing or unusable is started
  // from `in_memory`, the caller's record (so that what this run knows, such as terms
  // accepted on a device that cannot store them, is not undone), or from the defaults
  // when there is none; an unusable file is kept aside first. `written`, when given,
  // receives the record as saved (or as it would have been). True when the document was
  // saved.
  [[nodiscard]] static bool Write(Save_Me& store, const std::function<void(Settings_Record&)>& change,
                                  Settings_Record* written = nullptr, const Settings_Record* in_memory = nullptr);

  // Sets a field as a writer's choice: a value stored under its key that could not be
  // used goes, even when the choice is what the field read as meanwhile. (A field a
  // writer changes loses such a value anyway.)
  template <class T, class V>
  static void Set(Settings_Record& record, T Settings_Record::*field, V&& value) {
    record.*field = std::forward<V>(value);
    std::apply(
        [&](const auto&... key) {
          (
              [&] {
                if constexpr (std::is_same_v<decltype(key.Field), T Settings_Record::*>)
                  if (key.Field == field) record.Kept.erase(std::string(key.Name));
              }(),
              ...);
        },
        Settings_Keys);
  }

  // The restore-settings action's fields back to their defaults: `Bender_Type`,
  // `Language`, `Measurement`, `Code_Release`, `Temperature`, `Theme` and `Text_Size`.
  static void Restore_Setting_Fields(Settings_Record& record);
  // Every `First_Help` flag back to 0.
  static void Reset_First_Help(Settings_Record& record);
  // Sets the `First_Help` flag of a calculation number (1 to 217); other numbers are ignored.
  static void Set_First_Help(Settings_Record& record, int calculation_number, int value);
  // The flag of a calculation number (1 to 217); 0 for any other number.
  static int First_Help(const Settings_Record& record, int calculation_number);

  // The two lists of the home list, empty when missing.
  static std::vector<int> Recent(const Settings_Record& record) { return record.Recent.value_or(std::vector<int>{}); }
  static std::vector<int> Favourites(const Settings_Record& record) {
    return record.Favourites.value_or(std::vector<int>{});
  }
  // The text size in force: "Standard" when the record names none.
  static std::string Text_Size(const Settings_Record& record) {
    return record.Text_Size.value_or(std::string(Standard_Text_Size));
  }
  // How much larger than standard body text is drawn: 1, 1.25, 1.5 or 2.
  static float Text_Scale(const Settings_Record& record);
  // Puts a calculation first among the recent ones (numbers 1 to 217; others are ignored).
  static void Note_Recent(Settings_Record& record, int calculation_number);
  static void Set_Favourite(Settings_Record& record, int calculation_number, bool favourite);
};

}  // namespace velmora
