#pragma once
// The saved calculations, kept in the document "Saved_Calculations": an array of 200
// slots, slot k (from 1) holding the entries saved for calculation number k, each entry
// {"Name": text, "Variables": the calculation's input values, "Saved": when}, in the order
// first saved. Entries saved before "Saved" was written have none.
//
// These are the user's own records, so nothing here ever replaces a document it could
// not make sense of: such a file is first kept aside under another name.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/core/save_me.h"
#include "velmora/text/text_table.h"

namespace velmora {

class Saved_Calculations {
 public:
  static constexpr std::string_view Document_Name = "Saved_Calculations";
  static constexpr int Slot_Count = 200;
  // The longest name a calculation is saved under, in characters; a longer name is
  // refused when saving.
  static constexpr size_t Longest_Name = 60;
  // The characters of a UTF-8 text (a byte that does not start a character counts none).
  static size_t Name_Length(std::string_view name);
  // Whether a text is well-formed UTF-8 (no stray, overlong or surrogate bytes): a name
  // that is not is refused, since it could not be written back as it was typed.
  static bool Valid_Utf8(std::string_view text);
  // The form names are saved and compared in: blanks (spaces, tabs, line breaks) cut
  // from both ends, and a Latin letter followed by a combining accent written as the one
  // accented letter (NFC for these letters; other scripts are left as they are), so
  // that the same name typed again finds its entry. Expects valid UTF-8.
  static std::string Normal_Name(std::string_view name);

  // The temperature unit an entry was saved under: "Fahrenheit" or "Celsius", "" when it
  // recorded none, nothing when it holds anything else (then its temperatures cannot be
  // converted and the user is to be told).
  static std::optional<std::string> Temperature_Unit(const nlohmann::json& entry);

  struct Loaded {
    nlohmann::json Document = nlohmann::json::array();  // always 200 slots, each an array
    // False when the document could not be read or written as it must be: the caller
    // should not report a save as done then.
    bool Ok = true;
    // True when the file held something that could not be read, wholly or in part; the
    // user is to be told, since saved calculations are missing from the document.
    bool Unreadable = false;
    bool Partly = false;  // with Unreadable: the rest of the document was read
    // The name under which the file as it was has been kept (Save_Me::Keep_Aside), or ""
    // when it could not be kept (then Ok is false and nothing is written over it).
    std::string Kept_As;
  };

  // Reads the document. Nothing stored (or an empty array) makes a new document of 200
  // empty slots, saved at once. A document with fewer slots is padded, and slots or
  // entries of the wrong shape count as empty. A file whose content is not a list of
  // slots is first copied aside as "Saved_Calculations.unreadable[-N].json", so that no
  // saved calculation is ever lost by starting afresh. A number beyond the range of a
  // double spoils only the entry (or slot) that holds it.
  static Loaded Load(Save_Me& store);

  // What to tell the user of a reading that found the file unreadable, wholly or in
  // part, from the texts of section Calculation_Save_Load: that the saved calculations
  // could not be read, and the name of the copy kept; "" when nothing was wrong.
  static std::string Damage_Text(const Loaded& loaded, const Text_Table& texts);

  // Writes the whole document; true when it is on the device.
  [[nodiscard]] static bool Save(Save_Me& store, const nlohmann::json& document);

  // The writers' rule: reads the document afresh (as Load does), lets `change` alter
  // `Document` and answer whether to write it, and writes it, as one step against every
  // other writer (Save_Me::Update_File). Nothing is written when the reading is not Ok.
  // `change` must stand on its own (it may be made again on a later reading): it
  // captures what it adds by value. True when what it asked for is stored.
  [[nodiscard]] static bool Update(Save_Me& store, const std::function<bool(Loaded&)>& change);

  // The "Saved" field of an entry saved at a moment (seconds since 1970, UTC) in a place
  // `offset_minutes` ahead of UTC: its date and time of day there, ISO 8601 with the
  // offset, "2026-03-14T09:26:53-05:00".
  static std::string Saved_Stamp(std::int64_t utc_seconds, int offset_minutes);
  // The moment an entry was saved, in seconds since 1970 UTC; nothing when it records
  // none (saved before the field existed) or one not of that form.
  static std::optional<std::int64_t> Saved_At(const nlohmann::json& entry);
  // Its date and time of day where it was saved, "2026-03-14 09:26"; "" without one.
  static std::string Saved_Date_Text(const nlohmann::json& entry);

  struct Listed_Entry {
    int Calculation_Number = 0;
    size_t Index = 0;  // in its slot
    nlohmann::json Entry;
  };
  // Every entry of every calculation, newest first; those without a readable "Saved"
  // after them all, in the document's order.
  static std::vector<Listed_Entry> Newest_First(const nlohmann::json& document);

  // The entries of a calculation number (1 to 200); nothing for other numbers.
  static nlohmann::json* Slot(nlohmann::json& document, int calculation_number);
  static const nlohmann::json* Slot(const nlohmann::json& document, int calculation_number);

  // The place of the entry of that name in a slot, if any; names are compared in their
  // normal form.
  static std::optional<size_t> Find(const nlohmann::json& slot, std::string_view name);
};

}  // namespace velmora
