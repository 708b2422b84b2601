#pragma once
// The editions of the electrical code the calculations answer from, and what differs
// between them: section and table labels, the captions of the few choices that carry a
// label, and the values and rules that changed. All of it is data (data/editions.json,
// read into the program when it is built); code asks for "the label of X in edition E"
// and never tests an edition itself.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "velmora/text/text_table.h"

namespace velmora {

enum class Code_Edition { NEC_2014 = 2014, NEC_2017 = 2017, NEC_2020 = 2020, NEC_2023 = 2023 };

inline constexpr std::array<Code_Edition, 4> Code_Editions = {Code_Edition::NEC_2014, Code_Edition::NEC_2017,
                                                             Code_Edition::NEC_2020, Code_Edition::NEC_2023};

int Year(Code_Edition edition);
// "NEC 2023": the edition as the settings store it and the results name it.
std::string Code_Edition_Name(Code_Edition edition);
// The edition new settings start on.
Code_Edition Default_Code_Edition();
// The edition of a year (2014, 2017, 2020, 2023); nothing for any other.
std::optional<Code_Edition> Code_Edition_Of_Year(int year);
std::optional<Code_Edition> Code_Edition_Of_Year(std::string_view year);
// The edition of a stored Code_Release setting. "NEC 2011" had no tables of its own and
// was always answered from 2014, so it reads as 2014; a text that names no edition
// reads as the default.
Code_Edition Code_Edition_Of_Setting(std::string_view setting);
// The setting texts offered, oldest first ("NEC 2014" ... "NEC 2023").
std::vector<std::string> Code_Edition_Settings();

// The parsed data file.
const nlohmann::json& Edition_Data();
// A value of the data in an edition: an object keyed only by edition years gives the
// entry of the latest year not after the edition (null when none is); any other value
// is the same in every edition.
const nlohmann::json& In_Edition(const nlohmann::json& value, Code_Edition edition);

// The label of a table or section in an edition ("Table 310.16"); "" for an unknown id.
std::string Code_Label(std::string_view id, Code_Edition edition);
// The same label in the words of a language ("Tabla 310.16"; see Localized_Label).
std::string Code_Label(std::string_view id, Code_Edition edition, const Text_Table& texts);
// The label followed by the edition: "Table 310.16, NEC 2023".
std::string Citation(std::string_view id, Code_Edition edition);
// A text with every "{id}" of a known label replaced by that label in the edition and
// "{edition}" by the edition's name; braces around anything else stay as they are.
std::string With_Labels(std::string_view text, Code_Edition edition);
// The same with the labels in the words of a language.
std::string With_Labels(std::string_view text, Code_Edition edition, const Text_Table& texts);

// A label (or a list of them) as a language writes it: the words of the code's headings
// ("Table", "Chapter", "Exception No.", "and" ...) are looked up in the text table's
// section Code_Labels, whose keys are the English words; section numbers, letters and
// "NEC 2023" stay as the code prints them. A word the section lacks stays as it is, so
// the English table, whose words are their own keys, leaves every label unchanged.
std::string Localized_Label(std::string_view label, const Text_Table& texts);

// A text of the text table as it reads in an edition: the entry "<key>@<year>" of the
// latest year not after the edition when the table has one, else "<key>", with its
// labels filled in (With_Labels).
std::string Edition_Text(const Text_Table& texts, std::string_view section, std::string_view key,
                         Code_Edition edition);

// Choices whose captions carry a label have an identity of their own, the value that is
// stored and saved; their caption follows the edition. Lists not named in the data have
// none: their values are their captions.
struct Edition_Choice {
  std::string Id;
  std::string Caption;  // in the edition asked for
};
// The choices of such a list, in order; empty for a list without identities. With a
// text table, the labels in their captions are in its language.
std::vector<Edition_Choice> Edition_Choices(std::string_view list_name, Code_Edition edition);
std::vector<Edition_Choice> Edition_Choices(std::string_view list_name, Code_Edition edition,
                                            const Text_Table& texts);
// The identity a stored value stands for: an identity itself, or the caption of the
// choice in any edition, or a caption the choice was saved under before it had an
// identity. Any other value is returned as it is.
std::string Canonical_Choice(std::string_view list_name, std::string_view value);
// The caption of an identity in an edition; the value itself when it is none.
std::string Choice_Caption(std::string_view list_name, std::string_view value, Code_Edition edition);
std::string Choice_Caption(std::string_view list_name, std::string_view value, Code_Edition edition,
                           const Text_Table& texts);

}  // namespace velmora
