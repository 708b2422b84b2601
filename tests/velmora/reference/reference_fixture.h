/*
 * Takes a calculation number and its input values through Compute_Results, then reads the finished
 * text back line by line. Callers name a line by its text key, and the caption is looked up in the
 * same table that was handed to the calculation. The data is shared and const, so one test cannot
 * alter it for the next.
 */
#pragma once
// The English text table and the reference tables, built once for the catalogue and
// results tests, and helpers to run a calculation and read its result lines.

#include <sstream>
#include <string>
#include <vector>

#include "velmora/reference/catalogue.h"
#include "velmora/reference/results.h"
#include "velmora/reference/tables.h"
#include "velmora/text/text_table.h"

namespace velmora::fixture {

struct Reference_Data {
  // Must stay above the tables: members are initialised in declaration order, and the tables are
  // built from these texts.
  Text_Table texts = Build_Text_Table("Language_English");
  Reference_Tables tables = Build_Reference_Tables(texts);
};

inline const Reference_Data& Data() {
  // Built on the first call rather than at program start; later calls return the same object.
  static const Reference_Data data;
  return data;
}

inline const Text_Table& Texts() { return Data().texts; }

inline const Calculation_Definition& Calculation(int calculation_number) {
  // The number must be in the catalogue, since the lookup result is dereferenced at once.
  return *Find_Calculation_By_Number(calculation_number);
}

inline Units Standard_Fahrenheit() { return Derive_Units("Standard", "Fahrenheit"); }

inline Calculation_Results Calculate(int calculation_number, const Results_Array& values,
                               const Units& units = Standard_Fahrenheit()) {
  return Compute_Results(Calculation(calculation_number), values, Data().tables, Data().texts, units);
}

inline std::string Velmora_Text(std::string_view key) { return Text(Texts(), "Velmora", key); }
// Entries count from 1. Entry 0 wraps to a huge index, so at() throws for it as for an entry past
// the end.
inline std::string Velmora_Entry(std::string_view list, size_t entry) {
  return Velmora_List(Texts(), list).at(entry - 1);
}
inline std::string Conduit_Type(size_t row) {
  return Text_Node(Texts(), {"Conduit_Fill", "Lists", "Conduit_Type_Table", static_cast<int>(row)}).get<std::string>();
}

// Blank lines are kept as empty strings, so they count when a test picks a line by index.
inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  std::istringstream in(text);
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

// What follows the caption of `key` on every result line that starts with it.
inline std::vector<std::string> Values_After(const Calculation_Results& results, std::string_view key) {
  // An empty caption would match every line, so it yields no values. rfind from position 0 accepts
  // a match at the start of the line only.
  const std::string caption = Velmora_Text(key);
  std::vector<std::string> values;
  for (const auto& line : Lines(results.Results_Text))
    if (!caption.empty() && line.rfind(caption, 0) == 0) values.push_back(line.substr(caption.size()));
  return values;
}
// The marker tells an absent line from one that is present with nothing after its caption.
inline std::string Value_After(const Calculation_Results& results, std::string_view key) {
  const auto values = Values_After(results, key);
  return values.empty() ? "<no line>" : values.front();
}

}  // namespace velmora::fixture
