#pragma once
// The settings record, kept in the document "User_Settings".
//
// The record is the document's JSON object itself, so fields this version does not
// know survive every save. Several parts of the application write it and some hold it
// in memory for long, so every writer goes through `Write`: load the current document,
// change only its own fields, save the whole record at once.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/core/save_me.h"
#include "velmora/text/text_table.h"

namespace velmora {

class User_Settings {
 public:
  static constexpr std::string_view Document_Name = "User_Settings";
  static constexpr int First_Help_Count = 217;  // one flag per calculation number of the suite
  static constexpr int Recent_Count = 3;        // the home list's "Recent" group

  // The full default record, as the reset rule writes it.
  static nlohmann::json Defaults();

  // The values a setting chosen from a list may hold, as the settings window offers
  // them: "Code_Release", "Measurement", "Temperature", "Theme" and "Text_Size"; nothing
  // for other keys.
  static const std::vector<std::string>& Choices(std::string_view key);
  // A release an earlier edition offered, still read as valid (and shown as stored).
  static constexpr std::string_view Earlier_Code_Release = "NEC 2011";
  // The text size of a record that names none (the default record names none).
  static constexpr std::string_view Standard_Text_Size = "Standard";

  // Whether a stored document must be replaced wholly by the defaults at start: nothing
  // stored, something that is not a record, or `Toggle` true (a reset asked for).
  static bool Needs_Reset(const std::optional<nlohmann::json>& stored);

  // Sets every known field that is missing or holds a value the application would not
  // write (a mistyped value, a value outside its list, a help flag no int can hold) to
  // its default, and pads the help flags to their number. The keys set back, in the
  // order of the record; fields this version does not know are left alone. The lists
  // "Recent" and "Favourites" may be missing (older records): they stay so; a list with
  // entries that do not belong keeps the others.
  static std::vector<std::string> Repair(nlohmann::json& record);

  struct Start_Result {
    nlohmann::json Record;  // the record in force from now on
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

  // The current document as stored, or nothing when there is none or it is not a record.
  static std::optional<nlohmann::json> Load(Save_Me& store);

  // The writers' rule: loads the current document, lets `change` alter the fields it
  // owns, and saves the whole record. A document that is missing or unusable is started
  // from `in_memory`, the caller's record (so that what this run knows, such as terms
  // accepted on a device that cannot store them, is not undone), or from the defaults
  // when there is none; an unusable file is kept aside first. `written`, when given,
  // receives the record as saved (or as it would have been). True when the document was
  // saved.
  [[nodiscard]] static bool Write(Save_Me& store, const std::function<void(nlohmann::json&)>& change,
                                  nlohmann::json* written = nullptr, const nlohmann::json* in_memory = nullptr);

  // The restore-settings action's fields back to their defaults: `Bender_Type`,
  // `Language`, `Measurement`, `Code_Release`, `Temperature`, `Theme` and `Text_Size`.
  static void Restore_Setting_Fields(nlohmann::json& record);
  // Every `First_Help` flag back to 0.
  static void Reset_First_Help(nlohmann::json& record);
  // Sets the `First_Help` flag of a calculation number (1 to 217); other numbers are ignored.
  static void Set_First_Help(nlohmann::json& record, int calculation_number, int value);

  // The calculations opened last ("Recent", newest first, at most Recent_Count) and the
  // ones starred ("Favourites", in the order starred), by calculation number.
  static std::vector<int> Recent(const nlohmann::json& record);
  static std::vector<int> Favourites(const nlohmann::json& record);
  // Puts a calculation first among the recent ones (numbers 1 to 217; others are ignored).
  static void Note_Recent(nlohmann::json& record, int calculation_number);
  static void Set_Favourite(nlohmann::json& record, int calculation_number, bool favourite);

  // Readers. They accept any value: a record that is not an object, a missing field,
  // a field of the wrong type or a value outside its list reads as the field's default.
  static bool Toggle(const nlohmann::json& record);
  static bool Accepted(const nlohmann::json& record);
  static int Language(const nlohmann::json& record);
  static std::string Measurement(const nlohmann::json& record);
  static std::string Code_Release(const nlohmann::json& record);
  static std::string Temperature(const nlohmann::json& record);
  static std::string Theme(const nlohmann::json& record);
  static double Whats_New_Number(const nlohmann::json& record);
  static std::string Bender_Type(const nlohmann::json& record);
  // "Standard", "Large", "Larger" or "Largest"; a record without one reads as "Standard".
  static std::string Text_Size(const nlohmann::json& record);
  // How much larger than standard body text is drawn: 1, 1.25, 1.5 or 2.
  static float Text_Scale(const nlohmann::json& record);
  // The flag of a calculation number (1 to 217); 0 when absent.
  static int First_Help(const nlohmann::json& record, int calculation_number);
};

}  // namespace velmora
