#pragma once
// The calculations: their names, numbers, inputs and option lists, free of any
// screen. The calculation scene builds its controls from this; the results and the
// command line read it too.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "velmora/reference/edition.h"
#include "velmora/reference/tables.h"
#include "velmora/reference/units.h"
#include "velmora/reference/values.h"
#include "velmora/text/text_table.h"

namespace velmora {

// The identities of the insulation ratings offered by the ampacity calculation, in the
// order shown (their captions name the ampacity table of the edition, code_edition.h).
inline constexpr std::array<std::string_view, 3> Conductor_Rating_Ids = {"60", "75", "90"};

// Trade sizes of conduit, each followed by the inch mark.
inline constexpr std::array<std::string_view, 13> Conduit_Size_Captions = {
    "\u215C\"", "\u00BD\"", "\u00BE\"", "1\"", "1\u00BC\"", "1\u00BD\"", "2\"",
    "2\u00BD\"", "3\"", "3\u00BD\"", "4\"", "5\"", "6\""};

// Sizes offered by the box fill allowance, in the order shown.
inline constexpr std::array<std::string_view, 7> Box_Fill_Captions = {"18 AWG", "16 AWG", "14 AWG", "12 AWG",
                                                                      "10 AWG", "8 AWG",  "6 AWG"};

// The position of each calculation in the home list.
namespace Calculation_Position {
inline constexpr int Conductor_Ampacity = 1;
inline constexpr int Motor_Full_Load_Current = 2;
inline constexpr int Circular_Mils = 3;
inline constexpr int Conductor_Area = 4;
inline constexpr int Dwelling_Service = 5;
inline constexpr int Grounding_Electrode = 6;
inline constexpr int Equipment_Grounding = 7;
inline constexpr int Minimum_Cover = 8;
inline constexpr int Conduit_Area = 9;
inline constexpr int Overhead_Clearances = 10;
inline constexpr int Box_Fill = 11;
inline constexpr int Enclosure_Types = 12;
inline constexpr int Ampacity_Table = 13;
inline constexpr int Voltage_Drop = 14;
inline constexpr int Motor_Branch_Circuit = 15;
inline constexpr int Conduit_Fill = 16;
inline constexpr int Box_Fill_Calculation = 17;
inline constexpr int Bonding_Jumper = 18;
inline constexpr int Working_Space = 19;
inline constexpr int Wire_Size = 20;
}  // namespace Calculation_Position

enum class Input_Kind { List, Number };

// How a number input's default is made.
enum class Number_Default {
  Zero,                 // an empty caption, shown and stored as 0
  One,
  Three,
  Ambient_Temperature,  // 78 °F in the unit of the settings
  Power_Factor,         // 0.85, the power factor of Chapter 9 Table 9's effective Z
};

// The unit an input field shows after its value.
enum class End_Unit {
  None,
  Volts,   // " V"
  Amps,    // " A"
  Length,  // feet, or metres under the metric setting
  Volume,  // cubic inches, or cubic centimetres under the metric setting
  Short_Length,  // inches, or millimetres under the metric setting
};

struct Input_Definition {
  Input_Kind Kind = Input_Kind::List;
  std::string_view Title_Key;  // section Velmora
  std::string_view Help_Key;   // section Velmora
  int Form_Place = 1;          // place in the form, from 1 (the Results_Array order is the list order)

  // Selection controls.
  std::string_view List_Name;  // field of the scene's option-list record
  bool Sort = true;            // sorted by caption, ascending; false keeps the list's own order
  int Font_Size = 0;           // 12 for lists with long captions; 0 leaves the control's own size
  int Depends_On = -1;         // index of the input whose value decides this list; -1 for none

  // Input fields.
  Number_Default Default = Number_Default::Zero;
  bool Temperature_End_Text = false;  // the field shows the temperature symbol after its value
  bool Disable_Decimal = false;       // whole numbers only
  End_Unit Unit = End_Unit::None;
  // The field took the place of a Yes/No list: a saved "Yes" reads as 1, "No" as 0.
  bool Was_Yes_No = false;
};

struct Calculation_Definition {
  int Position = 0;            // entry in Home_Scene.Calculation_Lists [3], from 1
  int Calculation_Number = 0;  // 37 to 48, 58, and 59 to 65
  std::string_view Main_Help_Key;
  std::vector<Input_Definition> Inputs;  // in Results_Array order

  // Indexes of the inputs that depend on input `index`.
  std::vector<int> Dependents_Of(int index) const;
};

// The calculations in home-list order.
const std::vector<Calculation_Definition>& Calculation_Catalogue();

// The calculation names of the current language, in home-list order (one entry for each
// calculation of the catalogue; a name the table lacks is "").
std::vector<std::string> Calculation_Names(const Text_Table& texts);
std::string Calculation_Name(const Text_Table& texts, const Calculation_Definition& calculation);

// The calculation whose name equals `name`, tested in home-list order; nullptr for none.
const Calculation_Definition* Find_Calculation(const Text_Table& texts, std::string_view name);
const Calculation_Definition* Find_Calculation_By_Number(int calculation_number);

// "CALCULATION NAME:" two line breaks and the main help text, citing the edition's sections.
std::string Help_Window_Main_Text(const Text_Table& texts, const Calculation_Definition& calculation,
                                  Code_Edition edition = Default_Code_Edition());

std::string Input_Title(const Text_Table& texts, const Input_Definition& input);
std::string Input_Help(const Text_Table& texts, const Input_Definition& input,
                       Code_Edition edition = Default_Code_Edition());

// An entry of an option list. Data holds the choice's identity where its caption follows
// the edition (code_edition.h), and is empty otherwise: then the value of a selection
// control is its caption.
struct Option_Entry {
  std::string Caption;
  std::string Data;
  bool Selected = false;
  // The value stored for this choice.
  const std::string& Value() const { return Data.empty() ? Caption : Data; }
};
using Option_List = std::vector<Option_Entry>;

// The options of a selection input in the order shown (sorted when the input sorts), in
// the edition of `tables`.
// A dependent input takes `parent_value`, the value of the input it depends on; a value
// that matches no entry gives an empty list. Number inputs have no options.
Option_List Build_Option_List(const Calculation_Definition& calculation, int input_index,
                              const Reference_Tables& tables, const Text_Table& texts,
                              std::string_view parent_value = {});
std::vector<std::string> Option_Captions(const Option_List& list);

// A stored value as this version reads it: a choice saved under any edition's caption, or
// before choices had identities, becomes the choice's identity; a "Yes" or "No" of a field
// that was once a Yes/No list becomes 1 or 0. Everything else is returned as it is.
Stored_Value Canonical_Value(const Calculation_Definition& calculation, size_t index, const Stored_Value& value);
Results_Array Canonical_Values(const Calculation_Definition& calculation, const Results_Array& values);
// The values of a saved calculation in the language of `texts`. A choice of a list whose
// captions come from a language's table is stored as its caption; a caption saved under
// another language (one of `others`) becomes the caption at the same place of the list in
// `texts`. Values that are already captions of `texts`, identities and numbers are kept.
Results_Array Translated_Values(const Calculation_Definition& calculation, const Results_Array& values,
                                const Text_Table& texts, const std::vector<const Text_Table*>& others,
                                Code_Edition edition);
// How a stored value is shown in an edition: the caption of a choice's identity (its
// labels in the language of `texts`), else the value's text.
std::string Shown_Value(const Calculation_Definition& calculation, size_t index, const Stored_Value& value,
                        Code_Edition edition, const Text_Table& texts);

// The default value of an input: "" (nothing chosen) for a selection, the default number
// for an input field.
Stored_Value Default_Value(const Input_Definition& input, const Units& units);
// The unit text shown after an input field's value ("" for none).
std::string End_Text(const Input_Definition& input, const Units& units);

// The digits a number field takes before and after the point, by the kind of quantity it
// holds: a count takes whole numbers of up to three digits, a temperature three digits and
// a tenth, a measured quantity (volts, amps, a length, a volume) five digits and hundredths.
struct Digit_Limit {
  int Whole = 0, Decimals = 0;
};
Digit_Limit Digit_Limit_Of(const Input_Definition& input);

// The texts of the list entries of Velmora.Lists.<name>, in order.
std::vector<std::string> Velmora_List(const Text_Table& texts, std::string_view name);

}  // namespace velmora
