#pragma once
// The answer of a calculation: either an alert, or the results text with the input values
// that the results window can save. Free of any screen, so the command line and the tests
// run the very code the calculation scene calls.

#include <string>

#include "velmora/reference/catalogue.h"
#include "velmora/reference/tables.h"
#include "velmora/reference/units.h"
#include "velmora/reference/values.h"
#include "velmora/text/text_table.h"

namespace velmora {

struct Calculation_Results {
  bool Is_Alert = false;

  // Alert: the title is Common_Text.<Alert_Title_Key>, the text Velmora.<Alert_Text_Key>.
  std::string Alert_Title_Key;
  std::string Alert_Text_Key;
  std::string Alert_Title;
  std::string Alert_Text;

  // Results window.
  std::string Header_Text;  // calculation name, a space and Common_Text.Results_Title
  std::string Results_Text;
  int Calculation_Number = 0;
  Results_Array Values;  // the Results_Array
};

// `values` holds the inputs' stored values in Results_Array order; a missing trailing value,
// like a dependent control that does not exist, counts as "".
Calculation_Results Compute_Results(const Calculation_Definition& calculation, const Results_Array& values,
                                    const Reference_Tables& tables, const Text_Table& texts, const Units& units);

// The pieces of the ampacity calculation, exposed for checking.
struct Ampacity_Selection {
  bool Found = false;
  std::string Size;        // S
  int Table_Ampacity = 0;  // B
  double Derated = 0;      // D
  double Shown = 0;        // E
};

// The correction factor for an ambient temperature in the unit of `units` and a rating
// caption; nothing where the code gives none.
std::optional<double> Ambient_Correction_Factor(const Reference_Tables& tables, const Units& units,
                                                double temperature, std::string_view rating);
// The adjustment factor for a number of current-carrying conductors. A count between two
// rows (3.5, 40.5) belongs to the next higher row.
double Adjustment_Factor(const Reference_Tables& tables, double conductors);
// The conductor that carries `amperage` after correction and adjustment, with `sets` in parallel.
Ampacity_Selection Select_Conductor(const Ampacity_Column& column, double correction, double adjustment,
                                    double amperage, double sets);

}  // namespace velmora
