#include "velmora/reference/results.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>

#include "velmora/reference/format.h"

namespace velmora {

namespace {

namespace Position = Calculation_Position;

const Stored_Value& Value_At(const Results_Array& values, size_t index) {
  static const Stored_Value empty = std::string();
  return index < values.size() ? values[index] : empty;
}

// Builds the alert or the results of one calculation inside the frame every calculation shares.
class Results_Builder {
 public:
  Results_Builder(const Calculation_Definition& calculation, const Results_Array& values, const Text_Table& texts,
                  Code_Edition edition)
      : calculation_(calculation), values_(values), texts_(texts), edition_(edition) {}

  const Stored_Value& Value(size_t index) const { return Value_At(values_, index); }
  // The stored value as text: for a choice with an identity, the identity.
  std::string Caption(size_t index) const { return Stored_Text(Value(index)); }
  // The value as the edition shows it.
  std::string Shown(size_t index) const { return Shown_Value(calculation_, index, Value(index), edition_, texts_); }
  std::string Velmora_Text(std::string_view key) const { return Edition_Text(texts_, "Velmora", key, edition_); }
  Code_Edition Edition() const { return edition_; }
  // "Table 310.16, NEC 2023"; several labels are joined by "and". Both in the words of
  // the language ("Tabla 310.16, NEC 2023").
  std::string Cite(std::initializer_list<std::string_view> ids) const {
    return Cite(std::vector<std::string_view>(ids));
  }
  std::string Cite(const std::vector<std::string_view>& ids) const {
    std::string labels;
    for (const auto id : ids) {
      const std::string label = Code_Label(id, edition_, texts_);
      if (label.empty()) continue;
      labels += (labels.empty() ? "" : " " + Localized_Label("and", texts_) + " ") + label;
    }
    return labels.empty() ? Code_Edition_Name(edition_) : labels + ", " + Code_Edition_Name(edition_);
  }

  Calculation_Results Alert(std::string_view text_key) const {
    Calculation_Results results;
    results.Is_Alert = true;
    results.Alert_Title_Key = "Alert_Please_Try_Again_Text";
    results.Alert_Text_Key = std::string(text_key);
    results.Alert_Title = Text(texts_, "Common_Text", results.Alert_Title_Key);
    results.Alert_Text = Velmora_Text(text_key);
    results.Calculation_Number = calculation_.Calculation_Number;
    return results;
  }

  // True when every listed input holds something.
  bool Has_All(std::initializer_list<size_t> required) const {
    return std::none_of(required.begin(), required.end(), [&](size_t i) { return Is_Empty(Value(i)); });
  }

  void Line(std::string text) { result_lines_.push_back(std::move(text)); }
  // The answer, shown before the working; a caution, shown after it.
  void Answer(std::string text) { answer_ = std::move(text); }
  void Caution(std::string text) { caution_lines_.push_back(std::move(text)); }
  void Keyed_Line(std::string_view key, const std::string& value) { Line(Velmora_Text(key) + value); }
  // A line taken from a table or rule, followed by where it comes from.
  void Keyed_Line(std::string_view key, const std::string& value, std::initializer_list<std::string_view> cites) {
    Line(Velmora_Text(key) + value + " (" + Cite(cites) + ")");
  }
  void Input_Line(size_t index, const std::string& shown) {
    input_lines_.push_back(Text(texts_, "Velmora", calculation_.Inputs[index].Title_Key) + ": " + shown);
  }
  // The input lines of inputs shown as chosen, number fields followed by their unit.
  // `shown` replaces the stored texts of some inputs, such as a value used in place
  // of one a saved calculation lacks.
  void Input_Lines_With_Units(const Units& units, const std::map<size_t, std::string>& shown = {}) {
    for (size_t i = 0; i < calculation_.Inputs.size(); ++i) {
      const auto& input = calculation_.Inputs[i];
      const auto replaced = shown.find(i);
      Input_Line(i, (replaced != shown.end() ? replaced->second : Shown(i)) +
                        (input.Kind == Input_Kind::Number ? End_Text(input, units) : std::string()));
    }
  }
  // The input lines of inputs shown exactly as chosen.
  void Input_Lines_As_Stored() {
    for (size_t i = 0; i < calculation_.Inputs.size(); ++i) Input_Line(i, Shown(i));
  }

  Calculation_Results Finish() const {
    Calculation_Results results;
    const std::string name = Calculation_Name(texts_, calculation_);
    std::string text = Text(texts_, "Common_Text", "Results");
    for (const auto& line : result_lines_) text += "\n" + line;
    if (!caution_lines_.empty()) text += "\n";
    for (const auto& line : caution_lines_) text += "\n" + line;
    text += "\n\n" + Text(texts_, "Common_Text", "User_Input");
    for (const auto& line : input_lines_) text += "\n" + line;
    // The edition the answer was worked under, among the settings it depends on.
    text += "\n" + Velmora_Text("Results_Edition_Line");
    results.Header_Text = name + " " + Text(texts_, "Common_Text", "Results_Title");
    results.Answer = answer_;
    results.Results_Text = name + "\n\n" + (answer_.empty() ? std::string() : answer_ + "\n\n") + text;
    results.Working_Text = std::move(text);
    results.Calculation_Number = calculation_.Calculation_Number;
    for (size_t i = 0; i < calculation_.Inputs.size(); ++i) results.Values.push_back(Value(i));
    return results;
  }

 private:
  const Calculation_Definition& calculation_;
  const Results_Array& values_;
  const Text_Table& texts_;
  Code_Edition edition_;
  std::string answer_;
  std::vector<std::string> result_lines_;
  std::vector<std::string> caution_lines_;
  std::vector<std::string> input_lines_;
};

// Values computed from the tables are compared with a little room, so that a product that
// should equal a limit exactly (3 %, a standard rating, a box volume) is not missed by the
// last binary digit.
constexpr double Tolerance = 1e-9;

// Rounded to `places` decimals, halves away from zero; adding 0.0 keeps -0 from being shown.
double Rounded(double value, int places) {
  const double scale = std::pow(10.0, places);
  return std::round(value * scale) / scale + 0.0;
}

// A number to `digits` significant figures, as the code's tables print them.
double Significant(double value, int digits) {
  if (value == 0 || !std::isfinite(value)) return value;
  const int places = digits - 1 - static_cast<int>(std::floor(std::log10(std::fabs(value))));
  return Rounded(value, places);
}

// An area or volume converted to metric units, to four significant figures as the tables'
// own values are given; standard values stay as the table gives them.
double Metric_Shown(double value, bool metric) { return metric ? Significant(value, 4) : value; }

// A text with {1}, {2} ... replaced by the values given, in order.
std::string Text_With(std::string text, std::initializer_list<std::string> values) {
  int n = 1;
  for (const auto& value : values) {
    const std::string mark = "{" + std::to_string(n++) + "}";
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
      text.replace(at, mark.size(), value);
  }
  return text;
}

std::string Lower_Text(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

template <typename Rows>
const typename Rows::value_type* Row_With_Key(const Rows& rows, std::string_view key) {
  for (const auto& row : rows)
    if (row.Key == key) return &row;
  return nullptr;
}

constexpr std::string_view All_Inputs_Required = "Alert_Message_All_Inputs_Required";

// Position (1-based) of `value` among the entries of Velmora.Lists.<list>; 0 for none.
int Entry_Number(const Text_Table& texts, std::string_view list, std::string_view value) {
  const auto entries = Velmora_List(texts, list);
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == value) return static_cast<int>(i) + 1;
  return 0;
}

template <typename Rows>
const typename Rows::value_type* Row_With_Caption(const Rows& rows, std::string_view caption) {
  for (const auto& row : rows)
    if (row.Caption == caption) return &row;
  return nullptr;
}

// The column of a rating, given by its identity or by a caption of any edition.
int Rating_Column(std::string_view rating) {
  const std::string id = Canonical_Choice("Conductor_Rating_List", rating);
  for (size_t i = 0; i < Conductor_Rating_Ids.size(); ++i)
    if (Conductor_Rating_Ids[i] == id) return static_cast<int>(i);
  return -1;
}

int Size_Order(std::string_view size) {
  for (size_t i = 0; i < Conductor_Size_Texts.size(); ++i)
    if (Conductor_Size_Texts[i] == size) return static_cast<int>(i);
  return -1;
}

std::string Percent(double factor) { return Number_Text(factor * 100) + "%"; }

// The smallest size of general wiring: 14 AWG copper, 12 AWG aluminum.
std::string_view Smallest_General_Size(bool copper) { return copper ? "14 AWG" : "12 AWG"; }

}  // namespace

std::optional<int> Small_Conductor_Limit(const Reference_Tables& tables, bool copper, std::string_view size) {
  const auto material = copper ? Small_Conductor_Material::Copper : Small_Conductor_Material::Aluminum;
  for (const auto& row : tables.Small_Conductor_Data)
    if (row.Material == material && row.Size == size) return row.Maximum_Amperes;
  return std::nullopt;
}

int Default_Termination_Rating(double amperage) { return amperage <= 100 ? 60 : 75; }

Installed_Conductor Size_Installed_Conductor(const Ampacity_Table& table, const Installed_Conductor_Request& r,
                                             const Reference_Tables& tables) {
  Installed_Conductor result;
  auto column_of = [&](int rating) -> const Ampacity_Column* {
    for (const auto& column : table)
      if (column.Key == std::to_string(rating)) return &column;
    return nullptr;
  };
  const Ampacity_Column* insulation = column_of(r.Insulation_Rating);
  const int termination_rating = std::min(r.Insulation_Rating, r.Termination_Rating);
  const Ampacity_Column* termination = column_of(termination_rating);
  if (!insulation || !termination) return result;
  result.Termination_Rating = termination_rating;

  // 1. The insulation column, corrected and adjusted.
  const auto by_insulation = Select_Conductor(*insulation, r.Correction, r.Adjustment, r.Amperage, r.Sets);
  if (!by_insulation.Found) return result;
  int order = Size_Order(by_insulation.Size);
  result.Steps.push_back({Sizing_Step::Insulation, by_insulation.Size});

  // 2. The terminations: each set's share within the termination column as the table gives it
  // (110.14(C)); parallel sets stay 1/0 or larger.
  const double share = r.Amperage / std::max(1.0, r.Sets);
  const int smallest_parallel = r.Sets > 1 ? Size_Order("1/0") : 0;
  int by_termination = -1;
  for (const auto& row : termination->Conductor)
    if (Size_Order(row.Key) >= smallest_parallel && row.Value >= share - Tolerance) {
      by_termination = Size_Order(row.Key);
      break;
    }
  if (by_termination < 0) return result;
  auto raise_to = [&](int to, Sizing_Step::Reason reason) {
    if (to <= order) return;
    order = to;
    result.Steps.push_back({reason, std::string(Conductor_Size_Texts[static_cast<size_t>(order)])});
  };
  raise_to(by_termination, Sizing_Step::Termination);

  // 3. The smallest size of general wiring.
  raise_to(Size_Order(Smallest_General_Size(r.Copper)), Sizing_Step::Minimum_Size);

  // 4. 240.4(D): a small conductor's overcurrent device may not exceed its limit, and the
  // device carries the whole load.
  int limited = order;
  while (true) {
    const auto limit =
        Small_Conductor_Limit(tables, r.Copper, Conductor_Size_Texts[static_cast<size_t>(limited)]);
    if (!limit || *limit >= r.Amperage - Tolerance) break;
    ++limited;
  }
  raise_to(limited, Sizing_Step::Small_Conductor);

  // The size must be one the insulation column lists.
  const std::string size(Conductor_Size_Texts[static_cast<size_t>(order)]);
  const auto* row = Row_With_Key(insulation->Conductor, size);
  const auto* at_termination = Row_With_Key(termination->Conductor, size);
  if (!row || !at_termination) return result;
  result.Found = true;
  result.Size = size;
  result.Table_Ampacity = row->Value;
  result.Derated = row->Value * r.Correction * r.Adjustment;
  result.Termination_Ampacity = at_termination->Value;
  result.Limit = Small_Conductor_Limit(tables, r.Copper, size);
  return result;
}

namespace {

// The text of a rating in degrees Celsius, as the rating captions write it.
std::string Degrees(int rating) { return std::to_string(rating) + "\u00B0C"; }

// The lines of each step that sized the conductor, each citing its section.
void Sizing_Step_Lines(Results_Builder& out, const Installed_Conductor& sized, int insulation_rating, double amperes,
                       std::string_view insulation_key = "Ampacity_Step_Insulation") {
  for (const auto& step : sized.Steps) {
    switch (step.Why) {
      case Sizing_Step::Insulation:
        out.Line(Text_With(out.Velmora_Text(insulation_key), {Degrees(insulation_rating), step.Size}) +
                 " (" + out.Cite({"ampacity_table"}) + ")");
        break;
      case Sizing_Step::Termination:
        out.Line(Text_With(out.Velmora_Text("Ampacity_Step_Termination"), {Degrees(sized.Termination_Rating), step.Size}) +
                 " (" + out.Cite({"terminations"}) + ")");
        break;
      case Sizing_Step::Minimum_Size:
        out.Line(Text_With(out.Velmora_Text("Ampacity_Step_Minimum"), {step.Size}));
        break;
      case Sizing_Step::Small_Conductor:
        out.Line(Text_With(out.Velmora_Text("Ampacity_Step_Small_Conductor"), {step.Size, Number_Text(amperes)}) + " (" +
                 out.Cite({"small_conductors"}) + ")");
        break;
    }
  }
}

Calculation_Results Conductor_Ampacity_Results(Results_Builder& out, const Reference_Tables& tables,
                                               const Text_Table& texts, const Units& units) {
  enum { Material, Rating, Amperage, Temperature, Conductors, Sets, Rooftop, Terminations };
  if (!out.Has_All({Material, Rating, Amperage})) return out.Alert(All_Inputs_Required);
  const auto A = Stored_Number(out.Value(Amperage));
  const auto T = Stored_Number(out.Value(Temperature));
  const auto N = Stored_Number(out.Value(Conductors));
  const auto P = Stored_Number(out.Value(Sets));
  // An input field whose text does not read as a number has nothing to compute with.
  if (!A || !T || !N || !P) return out.Alert(All_Inputs_Required);
  // No load current sizes no conductor: the form is not filled in yet.
  if (*A <= 0) return out.Alert("Alert_Message_Current_Bad");
  // At least one set carries the load; with none there is nothing to divide it among.
  if (*P < 1) return out.Alert("Alert_Message_Parallel_Sets_Bad");

  const std::string rating = out.Caption(Rating);
  // Raceways and cables in sunlight on a roof take the edition's adder on the ambient;
  // a choice the edition gives no adder for (or none made) adds nothing.
  const std::string rooftop = out.Caption(Rooftop);
  const auto adder = tables.Rooftop_Adders.find(rooftop);
  const double added = adder == tables.Rooftop_Adders.end() ? 0
                       : units.Temperature == "Celsius"     ? adder->second.Celsius
                                                            : adder->second.Fahrenheit;
  const auto C = Ambient_Correction_Factor(tables, units, *T + added, rating);
  const double F = Adjustment_Factor(tables, *N);
  if (!C) return out.Alert("Alert_Message_Correction_Missing");

  const int material = Entry_Number(texts, "Conductor_Material_List", out.Caption(Material));
  const Ampacity_Table* table = material == 1   ? &tables.Copper_Ampacity_Data
                                : material == 2 ? &tables.Aluminum_Ampacity_Data
                                                : nullptr;
  const int column = Rating_Column(rating);
  if (!table || column < 0) return out.Alert(All_Inputs_Required);
  // Nothing chosen, or a calculation saved before the choice existed: the rule's default.
  const int termination_entry = Entry_Number(texts, "Termination_Rating_List", out.Caption(Terminations));
  const bool by_rule = termination_entry <= 1;
  const int termination = by_rule ? Default_Termination_Rating(*A) : termination_entry == 2 ? 60 : 75;
  static constexpr int column_ratings[] = {60, 75, 90};
  const auto sized = Size_Installed_Conductor(*table,
                                              {.Copper = material == 1,
                                               .Insulation_Rating = column_ratings[column],
                                               .Termination_Rating = termination,
                                               .Correction = *C,
                                               .Adjustment = F,
                                               .Amperage = *A,
                                               .Sets = *P},
                                              tables);
  if (!sized.Found) return out.Alert("Alert_Message_Conductor_Size_Missing");

  const std::string sets = Stored_Formatted(out.Value(Sets));
  const std::string metal = Lower_Text(out.Caption(Material));
  out.Answer(*P > 1 ? Text_With(out.Velmora_Text("Ampacity_Answer_Parallel"), {sized.Size, metal, sets})
                    : Text_With(out.Velmora_Text("Ampacity_Answer"), {sized.Size, metal}));
  // The size cites every rule that decided it.
  std::vector<std::string_view> decided_by = {"ampacity_table"};
  for (const auto& step : sized.Steps) {
    if (step.Why == Sizing_Step::Termination) decided_by.push_back("terminations");
    if (step.Why == Sizing_Step::Small_Conductor) decided_by.push_back("small_conductors");
  }
  out.Line(out.Velmora_Text("Results_Message_Line_1") + sized.Size + " (" + out.Cite(decided_by) + ")");
  out.Keyed_Line("Ampacity_Parallel_Title", ": " + sets, {"parallel"});
  Sizing_Step_Lines(out, sized, column_ratings[column], *A);
  out.Line("");
  out.Keyed_Line("Results_Message_Line_2", Number_Text(sized.Table_Ampacity), {"ampacity_table"});
  out.Keyed_Line("Results_Message_Line_3", Number_Text(Rounded(sized.Derated * *P, 2)));
  if (*P > 1) out.Keyed_Line("Results_Message_Line_26", Number_Text(Rounded(sized.Derated, 2)));
  if (!Is_Empty(out.Value(Rooftop)) && rooftop != "Not on a roof")
    out.Keyed_Line("Results_Message_Line_58",
                   added > 0 ? "+" + Number_Text(added) + units.Temperature_Symbol + ", " +
                                   out.Velmora_Text("Results_Message_Line_59") + Number_Text(*T + added) +
                                   units.Temperature_Symbol
                             : out.Velmora_Text("Results_Message_Line_60"),
                   {"rooftop"});
  out.Keyed_Line("Results_Message_Line_5", Percent(*C), {"ambient_correction"});
  out.Keyed_Line("Results_Message_Line_6", Percent(F), {"adjustment_factors"});
  out.Line(Text_With(out.Velmora_Text("Ampacity_Termination_Line"),
                     {Degrees(sized.Termination_Rating),
                      Number_Text(sized.Termination_Ampacity * *P),
                      out.Velmora_Text(by_rule ? (termination == 60 ? "Ampacity_Termination_Rule_60"
                                                                    : "Ampacity_Termination_Rule_75")
                                               : "Ampacity_Termination_Chosen")}));
  if (sized.Limit)
    out.Line(Text_With(out.Velmora_Text("Ampacity_Small_Conductor_Line"), {Number_Text(*sized.Limit)}) + " (" +
             out.Cite({"small_conductors"}) + ")");
  out.Caution(out.Velmora_Text("Ampacity_Caution"));

  out.Input_Line(Material, out.Caption(Material));
  out.Input_Line(Rating, out.Shown(Rating));
  out.Input_Line(Terminations, by_rule ? Velmora_List(texts, "Termination_Rating_List").front()
                                       : out.Caption(Terminations));
  out.Input_Line(Amperage, out.Caption(Amperage));
  out.Input_Line(Temperature, out.Caption(Temperature) + units.Temperature_Symbol);
  out.Input_Line(Conductors, Stored_Formatted(out.Value(Conductors)));
  out.Input_Line(Sets, sets);
  out.Input_Line(Rooftop, Is_Empty(out.Value(Rooftop)) ? Choice_Caption("Rooftop_List", "Not on a roof", out.Edition(), texts)
                                                       : out.Shown(Rooftop));
  return out.Finish();
}

// The label of the full-load current table of a motor type (Velmora.Lists.Motor_Type_Table).
std::string_view Motor_Table_Label(int type) {
  switch (type) {
    case 1: return "motor_single";
    case 2: return "motor_three";
    case 3: return "motor_two";
    case 4: return "motor_dc";
    default: return "motor_flc";
  }
}

template <typename Rows>
Table_Number Motor_Lookup(const Rows& rows, std::string_view horsepower, std::string_view voltage) {
  const auto* row = Row_With_Caption(rows, horsepower);
  return row ? Motor_Current(*row, voltage) : std::nullopt;
}

Calculation_Results Motor_Results(Results_Builder& out, const Reference_Tables& tables, const Text_Table& texts) {
  if (!out.Has_All({0, 1, 2})) return out.Alert(All_Inputs_Required);
  const std::string horsepower = out.Caption(1), voltage = out.Caption(2);
  Table_Number current;
  const int type = Entry_Number(texts, "Motor_Type_Table", out.Caption(0));
  switch (type) {
    case 1: current = Motor_Lookup(tables.Single_Phase_Motor_Data, horsepower, voltage); break;
    case 2: current = Motor_Lookup(tables.Three_Phase_Motor_Data, horsepower, voltage); break;
    case 3: current = Motor_Lookup(tables.Two_Phase_Motor_Data, horsepower, voltage); break;
    case 4: current = Motor_Lookup(tables.DC_Motor_Data, horsepower, voltage); break;
    default: break;
  }
  if (!current) return out.Alert("Alert_Message_Horsepower_Bad");
  out.Answer(Text_With(out.Velmora_Text("Motor_FLA_Answer"), {Number_Text(*current)}));
  out.Line(Text(texts, "Common_Text", "Amperage") + Number_Text(*current) + " (" +
           out.Cite({Motor_Table_Label(type)}) + ")");
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Circular_Mils_Results(Results_Builder& out, const Reference_Tables& tables) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Circular_Mils_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  out.Answer(Text_With(out.Velmora_Text("Circular_Mils_Answer"), {Format_Number(static_cast<double>(row->Value), true)}));
  out.Keyed_Line("Results_Message_Line_7", Format_Number(static_cast<double>(row->Value), true),
                 {"conductor_properties"});
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Conductor_Area_Results(Results_Builder& out, const Reference_Tables& tables,
                                           const Units& units) {
  if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Conductor_Area_Data, out.Caption(1));
  Table_Number area = row ? Conductor_Area(*row, out.Caption(0)) : std::nullopt;
  if (!area) return out.Alert("Alert_Message_Insulation_Type_Bad");
  const bool metric = units.Measurement == "Metric";
  if (metric) *area *= 6.4516;
  out.Answer(Text_With(out.Velmora_Text("Conductor_Area_Answer"),
                       {Number_Text(Metric_Shown(*area, metric)) + units.Measurement_Area}));
  out.Keyed_Line("Results_Message_Line_8", Number_Text(Metric_Shown(*area, metric)) + units.Measurement_Area,
                 {"conductor_area"});
  out.Input_Lines_As_Stored();
  return out.Finish();
}

// `label` names the table the sizes come from; `rule`, when given, is the text key of a
// line on the rule they follow.
Calculation_Results Conductor_Pair_Results(Results_Builder& out, const std::vector<Conductor_Pair_Row>* rows,
                                           size_t caption_index, std::string_view label,
                                           std::string_view rule = {}) {
  const auto* row = rows ? Row_With_Caption(*rows, out.Caption(caption_index)) : nullptr;
  if (!row) return out.Alert(All_Inputs_Required);
  if (!row->Copper_Conductor.empty() && !row->Aluminum_Conductor.empty())
    out.Answer(Text_With(out.Velmora_Text("Conductor_Pair_Answer"), {row->Copper_Conductor, row->Aluminum_Conductor}));
  out.Keyed_Line("Results_Message_Line_9", row->Copper_Conductor, {label});
  out.Keyed_Line("Results_Message_Line_10", row->Aluminum_Conductor, {label});
  if (!rule.empty()) {
    out.Line("");
    out.Line(out.Velmora_Text(rule));
  }
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Minimum_Cover_Results(Results_Builder& out, const Reference_Tables& tables,
                                          const Text_Table& texts, const Units& units) {
  if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Minimum_Cover_Data, out.Caption(0));
  const int method = Entry_Number(texts, "Wiring_Method_Table", out.Caption(1));
  if (!row || method == 0) return out.Alert(All_Inputs_Required);
  const double covers[] = {row->Column_1, row->Column_2, row->Column_3, row->Column_4, row->Column_5};
  const double cover = covers[method - 1] * units.Measurement_Multiplier_Small;
  Table_Number second;
  if (method == 4) second = row->Column_6;
  if (method == 5) second = row->Column_7;
  if (second)
    out.Answer(Text_With(out.Velmora_Text("Minimum_Cover_Answer_Two"),
                         {Number_Text(cover) + units.Measurement_Small,
                          Number_Text(*second * units.Measurement_Multiplier_Small) + units.Measurement_Small}));
  else
    out.Answer(Text_With(out.Velmora_Text("Minimum_Cover_Answer"), {Number_Text(cover) + units.Measurement_Small}));
  if (second) {
    out.Keyed_Line("Results_Message_Line_11", Number_Text(cover) + units.Measurement_Small, {"cover"});
    out.Keyed_Line("Results_Message_Line_12",
                   Number_Text(*second * units.Measurement_Multiplier_Small) + units.Measurement_Small, {"cover"});
  } else {
    out.Keyed_Line("Results_Message_Line_13", Number_Text(cover) + units.Measurement_Small, {"cover"});
  }
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Conduit_Area_Results(Results_Builder& out, const Reference_Tables& tables,
                                         const Units& units) {
  if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Conduit_Area_Data, out.Caption(0));
  std::optional<double> area = row ? Conduit_Area(*row, out.Caption(1)) : std::nullopt;
  if (!area) return out.Alert(All_Inputs_Required);
  if (units.Measurement == "Metric") *area *= 6.4516;
  if (*area == 0) return out.Alert("Alert_Message_No_Conduit_Area");
  const std::string& unit = units.Measurement_Area;
  const bool metric = units.Measurement == "Metric";
  auto shown = [&](double value) { return Number_Text(Metric_Shown(value, metric)) + unit; };
  out.Keyed_Line("Results_Message_Line_14", shown(*area), {"conduit_area"});
  out.Keyed_Line("Results_Message_Line_15", shown(*area * 0.6), {"conduit_fill"});
  out.Keyed_Line("Results_Message_Line_16", shown(*area * 0.53), {"conduit_fill"});
  out.Keyed_Line("Results_Message_Line_17", shown(*area * 0.4), {"conduit_fill"});
  out.Keyed_Line("Results_Message_Line_18", shown(*area * 0.31), {"conduit_fill"});
  out.Input_Lines_As_Stored();
  return out.Finish();
}

// "18.5 ft (5.6 m)" from the table's "18.5'" and "5.6 m", the unit of the settings first; "" for none.
std::string Clearance_Text(const std::string& feet, const std::string& meters, const Units& units) {
  if (feet.empty() || feet == "N/A") return {};
  const std::string in_feet = (feet.back() == '\'' ? feet.substr(0, feet.size() - 1) : feet) + " ft";
  return units.Measurement == "Metric" ? meters + " (" + in_feet + ")" : in_feet + " (" + meters + ")";
}

Calculation_Results Overhead_Clearance_Results(Results_Builder& out, const Reference_Tables& tables,
                                               const Units& units) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Service_Drop_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  const std::string horizontal = Clearance_Text(row->Feet_Horizontal, row->Meters_Horizontal, units);
  const std::string vertical = Clearance_Text(row->Feet_Vertical, row->Meters_Vertical, units);
  // Clearances over ground, water and roofs are vertical, above the surface.
  const bool above_surface = horizontal.empty() && row->Reference != "clearance_buildings";
  if (above_surface)
    out.Answer(Text_With(out.Velmora_Text("Overhead_Answer_Above"), {vertical}));
  else if (vertical.empty())
    out.Answer(Text_With(out.Velmora_Text("Overhead_Answer_Horizontal"), {horizontal}));
  else if (horizontal.empty())
    out.Answer(Text_With(out.Velmora_Text("Overhead_Answer_Vertical"), {vertical}));
  else
    out.Answer(Text_With(out.Velmora_Text("Overhead_Answer_Both"), {horizontal, vertical}));
  out.Keyed_Line("Results_Message_Line_19", out.Cite({row->Reference}));
  out.Line(out.Velmora_Text(row->Over_1000_V ? "Overhead_Over_1000_V" : "Overhead_1000_V_Or_Less"));
  const std::string none = "N/A";
  if (above_surface) {
    out.Keyed_Line("Overhead_Above_Grade", vertical);
  } else {
    out.Keyed_Line("Results_Message_Line_20", horizontal.empty() ? none : horizontal);
    out.Keyed_Line("Results_Message_Line_21", vertical.empty() ? none : vertical);
  }
  if (!row->Note_Key.empty()) {
    out.Line("");
    out.Line(out.Velmora_Text(row->Note_Key));
  }
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Box_Fill_Results(Results_Builder& out, const Reference_Tables& tables) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Box_Fill_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  out.Keyed_Line("Results_Message_Line_22", Number_Text(row->CM_Cubed) + " cm\u00B3", {"box_allowance"});
  out.Keyed_Line("Results_Message_Line_22", Number_Text(row->Inch_Cubed) + " in\u00B3", {"box_allowance"});
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Enclosure_Results(Results_Builder& out, const Reference_Tables& tables,
                                      const Text_Table& texts) {
  if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
  static constexpr std::array<std::string_view, 10> indoor_labels = {
      "NEMA 1:   ", "NEMA 2:   ", "NEMA 4:   ", "NEMA 4X:  ", "NEMA 5:   ",
      "NEMA 6:   ", "NEMA 6P:  ", "NEMA 12:  ", "NEMA 12K: ", "NEMA 13:  "};
  static constexpr std::array<std::string_view, 10> outdoor_labels = {
      "NEMA 3:   ", "NEMA 3R:  ", "NEMA 3S:  ", "NEMA 3X:  ", "NEMA 3RX: ",
      "NEMA 3SX: ", "NEMA 4:   ", "NEMA 4X:  ", "NEMA 6:   ", "NEMA 6P:  "};
  const std::string condition = out.Caption(1);
  const bool indoor = Entry_Number(texts, "Enclosure_Use_List", out.Caption(0)) == 1;
  std::array<bool, 10> types{};
  const auto& labels = indoor ? indoor_labels : outdoor_labels;
  if (indoor) {
    const auto* location = Row_With_Caption(tables.Enclosure_Data.Indoor.Locations, condition);
    if (!location) return out.Alert(All_Inputs_Required);
    types = location->Types();
  } else {
    const auto* location = Row_With_Caption(tables.Enclosure_Data.Outdoor.Locations, condition);
    if (!location) return out.Alert(All_Inputs_Required);
    types = location->Types();
  }
  out.Line(out.Velmora_Text("Results_Message_Line_23") + " (" + out.Cite({"enclosures"}) + ")");
  for (size_t i = 0; i < labels.size(); ++i) out.Line(std::string(labels[i]) + (types[i] ? "X" : ""));
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Ampacity_Table_Results(Results_Builder& out, const Reference_Tables& tables,
                                           const Text_Table& texts) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const std::string size = out.Caption(0);
  const std::string amps = Text(texts, "Common_Text", "Amps");
  auto column_lines = [&](const Ampacity_Table& table) {
    for (size_t c = 0; c < Conductor_Rating_Ids.size(); ++c) {
      std::string value = "N/A";
      if (c < table.size())
        for (const auto& row : table[c].Conductor)
          if (row.Key == size) {
            value = Number_Text(row.Value);
            break;
          }
      out.Line(Choice_Caption("Conductor_Rating_List", Conductor_Rating_Ids[c], out.Edition(), texts) + ": " + value + amps);
    }
  };
  out.Line("");
  out.Keyed_Line("Results_Message_Line_24", " " + out.Cite({"ampacity_table"}));
  column_lines(tables.Copper_Ampacity_Data);
  out.Line("");
  out.Keyed_Line("Results_Message_Line_25", " " + out.Cite({"ampacity_table"}));
  column_lines(tables.Aluminum_Ampacity_Data);
  out.Input_Lines_As_Stored();
  return out.Finish();
}

// ---------------------------------------------------------------------------------------
// Voltage drop, motor branch circuit, conduit fill and box fill.


// A count typed into a whole-number field: nothing when it does not read as a number,
// -1 when it is negative or has a fraction.
std::optional<double> Count_Of(const Stored_Value& value) {
  const auto number = Stored_Number(value);
  if (!number) return std::nullopt;
  if (*number < 0 || *number != std::floor(*number)) return -1.0;
  return *number + 0.0;
}

std::string Yes_No(const Text_Table& texts, bool yes) {
  return Text(texts, "Common_Text", yes ? "Yes_Text" : "No_Text");
}

Calculation_Results Voltage_Drop_Results(Results_Builder& out, const Reference_Tables& tables,
                                         const Text_Table& texts, const Units& units) {
  enum { System, Material, Size, Raceway, Voltage, Current, Length, Power_Factor };
  if (!out.Has_All({System, Material, Size, Raceway, Voltage, Current, Length})) return out.Alert(All_Inputs_Required);
  const auto E = Stored_Number(out.Value(Voltage));
  const auto I = Stored_Number(out.Value(Current));
  const auto L = Stored_Number(out.Value(Length));
  // Saved before the power factor was asked: Table 9's 0.85, as the results then used.
  const auto pf = Is_Empty(out.Value(Power_Factor)) ? std::optional<double>(Table_9_Power_Factor)
                                                     : Stored_Number(out.Value(Power_Factor));
  const int system = Entry_Number(texts, "Voltage_Drop_System_List", out.Caption(System));
  const int material = Entry_Number(texts, "Conductor_Material_List", out.Caption(Material));
  const int raceway = Entry_Number(texts, "Voltage_Drop_Raceway_List", out.Caption(Raceway));
  if (!E || !I || !L || !pf || system == 0 || material == 0 || raceway == 0) return out.Alert(All_Inputs_Required);
  if (*E <= 0) return out.Alert("Alert_Message_Voltage_Bad");
  if (*I <= 0) return out.Alert("Alert_Message_Current_Bad");
  if (*L <= 0) return out.Alert("Alert_Message_Length_Bad");
  if (*pf <= 0 || *pf > 1) return out.Alert("Alert_Message_Power_Factor_Bad");

  const bool copper = material == 1;
  const bool metric = units.Measurement == "Metric";
  const double feet = metric ? *L / 0.3048 : *L;
  const auto R = Effective_Ohms(tables, raceway, copper, out.Caption(Size), *pf);
  if (!R) return out.Alert("Alert_Message_Voltage_Drop_Size_Bad");
  const double drop = Voltage_Drop(system == 1, *I, *R, feet);
  // A drop as large as the source voltage leaves nothing at the load: no meaningful answer.
  if (drop >= *E) return out.Alert("Alert_Message_Drop_Too_Large");

  const std::string none = out.Velmora_Text("Results_Message_Line_56");
  const auto smallest = Smallest_Size_For_Drop(tables, raceway, copper, *pf, system == 1, *I, feet, *E, 3);
  // The conductor must also carry the load at its terminations (110.14(C)), no smaller than
  // the smallest size of general wiring and within 240.4(D).
  const int termination = Default_Termination_Rating(*I);
  const auto carries = Size_Installed_Conductor(
      copper ? tables.Copper_Ampacity_Data : tables.Aluminum_Ampacity_Data,
      {.Copper = copper, .Insulation_Rating = termination, .Termination_Rating = termination, .Amperage = *I},
      tables);
  std::string both = none;
  if (smallest && carries.Found)
    both = Size_Order(*smallest) >= Size_Order(carries.Size) ? *smallest : carries.Size;

  const double percent = 100 * drop / *E;
  out.Answer(Text_With(out.Velmora_Text("Voltage_Drop_Answer"),
                       {Number_Text(Rounded(percent, 2)), Number_Text(Rounded(drop, 2))}));
  out.Keyed_Line("Results_Message_Line_27", Number_Text(Rounded(drop, 2)) + " V");
  out.Keyed_Line("Results_Message_Line_28", Number_Text(Rounded(percent, 2)) + "%");
  out.Keyed_Line("Results_Message_Line_29", Number_Text(Rounded(*E - drop, 2)) + " V");
  const std::string_view ohms_table = raceway == 4 ? "conductor_properties" : "impedance";
  if (metric)
    out.Keyed_Line("Voltage_Drop_Ohms_Per_Km", Number_Text(Significant(*R / 0.3048, 4)), {ohms_table});
  else
    out.Keyed_Line("Results_Message_Line_30", Number_Text(Significant(*R, 4)), {ohms_table});
  if (raceway == 4)
    out.Line(out.Velmora_Text("Voltage_Drop_DC_Line"));
  else if (std::fabs(*pf - Table_9_Power_Factor) < Tolerance)
    out.Line(out.Velmora_Text("Voltage_Drop_Table_Z_Line"));
  else
    out.Line(Text_With(out.Velmora_Text("Voltage_Drop_Formula_Line"), {Number_Text(*pf)}));
  out.Line("");
  out.Keyed_Line("Results_Message_Line_31", smallest ? *smallest : none);
  out.Line(Text_With(out.Velmora_Text("Voltage_Drop_Carries_Line"),
                     {Number_Text(*I), std::to_string(termination) + "\u00B0C", carries.Found ? carries.Size : none}));
  out.Keyed_Line("Voltage_Drop_Both_Line", both);
  out.Caution(out.Velmora_Text("Results_Message_Line_32"));
  out.Input_Lines_With_Units(units, {{Power_Factor, Number_Text(*pf)}});
  return out.Finish();
}

// The smallest conductor of a column that carries `amperes`, or "".
std::string Smallest_In_Column(const Ampacity_Table& table, std::string_view column_key, double amperes) {
  for (const auto& column : table)
    if (column.Key == column_key)
      for (const auto& row : column.Conductor)
        if (row.Value >= amperes - Tolerance) return row.Key;
  return {};
}

Calculation_Results Motor_Branch_Results(Results_Builder& out, const Reference_Tables& tables,
                                         const Text_Table& texts, const Units& units) {
  enum { Type, Horsepower, Voltage, Design, Device, Service_Factor, Material, Nameplate };
  if (!out.Has_All({Type, Horsepower, Voltage, Design, Device, Service_Factor, Material}))
    return out.Alert(All_Inputs_Required);
  const std::string horsepower = out.Caption(Horsepower), voltage = out.Caption(Voltage);
  // Part II's rules (430.22, Table 430.52) are for motors of 1000 V or less; above, Part XI.
  if (const auto volts = Stored_Number(Stored_Value(voltage)); volts && !Motor_Part_II_Applies(*volts))
    return out.Alert("Alert_Message_Motor_Over_1000_V");
  const int type = Entry_Number(texts, "Motor_Type_Table", out.Caption(Type));
  Table_Number current;
  switch (type) {
    case 1: current = Motor_Lookup(tables.Single_Phase_Motor_Data, horsepower, voltage); break;
    case 2: current = Motor_Lookup(tables.Three_Phase_Motor_Data, horsepower, voltage); break;
    case 3: current = Motor_Lookup(tables.Two_Phase_Motor_Data, horsepower, voltage); break;
    case 4: current = Motor_Lookup(tables.DC_Motor_Data, horsepower, voltage); break;
    default: break;
  }
  if (!current) return out.Alert("Alert_Message_Horsepower_Bad");
  // The nameplate current sizes the overload only; 0, or a calculation saved before it was
  // asked, leaves the overload to the percentage.
  std::optional<double> nameplate = 0.0;
  if (!Is_Empty(out.Value(Nameplate))) nameplate = Stored_Number(out.Value(Nameplate));
  if (!nameplate) return out.Alert(All_Inputs_Required);
  if (*nameplate < 0) return out.Alert("Alert_Message_Current_Bad");

  // Rows of Table 430.52: 1 single-phase, 2 to 5 AC polyphase, 6 direct current.
  int design = 0;
  const auto& rows = tables.Motor_Protection_Data;
  for (size_t i = 0; i < rows.size(); ++i)
    if (rows[i].Caption == out.Caption(Design)) design = static_cast<int>(i) + 1;
  const int device = Entry_Number(texts, "Motor_Device_List", out.Caption(Device));
  const int material = Entry_Number(texts, "Conductor_Material_List", out.Caption(Material));
  const int service_factor = Entry_Number(texts, "Yes_No_List", out.Caption(Service_Factor));
  if (design == 0 || device == 0 || material == 0 || service_factor == 0) return out.Alert(All_Inputs_Required);
  const bool design_fits = type == 1 ? design == 1 : type == 4 ? design == 6 : (design >= 2 && design <= 5);
  if (!design_fits) return out.Alert("Alert_Message_Motor_Design_Bad");

  const double flc = *current;
  const double ampacity = flc * 1.25;
  // 110.14(C): the 60 °C column up to 100 A, the 75 °C column above.
  const bool sixty = ampacity <= 100;
  const auto& table = material == 1 ? tables.Copper_Ampacity_Data : tables.Aluminum_Ampacity_Data;
  const std::string conductor = Smallest_In_Column(table, sixty ? "60" : "75", ampacity);
  if (conductor.empty()) return out.Alert("Alert_Message_Motor_Conductor_Missing");
  // 110.14(C)(1)(a)(4): squirrel-cage motors of design letter B, C or D may take the 75 °C
  // column below 100 A too, where every termination is rated 75 °C.
  const bool squirrel_cage = design == 2 || design == 3;
  const std::string at_75 = sixty && squirrel_cage ? Smallest_In_Column(table, "75", ampacity) : std::string();

  const auto& row = rows[static_cast<size_t>(design - 1)];
  const double percents[] = {row.Nontime_Delay_Fuse, row.Dual_Element_Fuse, row.Instantaneous_Trip_Breaker,
                             row.Inverse_Time_Breaker};
  const double percent = percents[device - 1];
  const double maximum = flc * percent / 100;
  std::vector<int> ratings = tables.Standard_Ampere_Ratings;
  if (device <= 2)  // the additional ratings are for fuses only
    ratings.insert(ratings.end(), tables.Additional_Fuse_Ratings.begin(), tables.Additional_Fuse_Ratings.end());
  std::sort(ratings.begin(), ratings.end());
  std::string next = out.Velmora_Text("Results_Message_Line_56");
  for (int rating : ratings)
    if (rating >= maximum - Tolerance) {
      next = Number_Text(rating) + " A";
      break;
    }
  const double overload_percent = service_factor == 1 ? 125 : 115;
  const std::string metal = Lower_Text(out.Caption(Material));

  out.Answer(Text_With(out.Velmora_Text("Motor_Branch_Answer"), {conductor, metal, next}));
  out.Keyed_Line("Results_Message_Line_33", Number_Text(flc) + " A", {Motor_Table_Label(type)});
  out.Keyed_Line("Results_Message_Line_34", Number_Text(ampacity) + " A", {"motor_conductors"});
  out.Keyed_Line(sixty ? "Results_Message_Line_35" : "Results_Message_Line_36", conductor,
                 {"ampacity_table", "terminations"});
  if (!at_75.empty()) out.Keyed_Line("Motor_Branch_75_Line", at_75, {"ampacity_table"});
  out.Keyed_Line("Results_Message_Line_37", Number_Text(maximum) + " A (" + Number_Text(percent) + "%)",
                 {"motor_protection"});
  out.Keyed_Line("Results_Message_Line_38", next, {"motor_next_size", "standard_ratings"});
  if (*nameplate > 0)
    out.Keyed_Line("Results_Message_Line_39",
                   Text_With(out.Velmora_Text("Motor_Branch_Overload_Of_Nameplate"),
                             {Number_Text(Rounded(*nameplate * overload_percent / 100, 2)),
                              Number_Text(overload_percent), Number_Text(*nameplate)}),
                   {"overload"});
  else
    out.Keyed_Line("Results_Message_Line_39",
                   Text_With(out.Velmora_Text("Motor_Branch_Overload_Percent"), {Number_Text(overload_percent)}),
                   {"overload"});
  out.Input_Lines_With_Units(units, {{Nameplate, Number_Text(*nameplate)}});
  return out.Finish();
}

Calculation_Results Conduit_Fill_Results(Results_Builder& out, const Reference_Tables& tables,
                                         const Text_Table& texts, const Units& units) {
  enum { Type, Size, First_Group };
  if (!out.Has_All({Type, Size})) return out.Alert(All_Inputs_Required);
  const auto* conduit = Row_With_Caption(tables.Conduit_Area_Data, out.Caption(Type));
  const auto area = conduit ? Conduit_Area(*conduit, out.Caption(Size)) : std::nullopt;
  if (!area) return out.Alert(All_Inputs_Required);
  if (*area == 0) return out.Alert("Alert_Message_No_Conduit_Area");

  const bool metric = units.Measurement == "Metric";
  const double to_shown = metric ? 6.4516 : 1;
  const std::string& unit = units.Measurement_Area;
  struct Group {
    int number;
    double count, each;
  };
  std::vector<Group> groups;
  double conductors = 0, total = 0;  // total in square inches
  for (int g = 0; g < 3; ++g) {
    const size_t count_at = First_Group + 3 * static_cast<size_t>(g);
    const auto count = Count_Of(out.Value(count_at));
    if (!count) return out.Alert(All_Inputs_Required);
    if (*count < 0) return out.Alert("Alert_Message_Count_Bad");
    if (*count == 0) continue;  // a group left empty counts as nothing
    if (!out.Has_All({count_at + 1, count_at + 2})) return out.Alert(All_Inputs_Required);
    const auto* insulation = Row_With_Caption(tables.Conductor_Area_Data, out.Caption(count_at + 1));
    const auto each = insulation ? Conductor_Area(*insulation, out.Caption(count_at + 2)) : std::nullopt;
    if (!each) return out.Alert("Alert_Message_Insulation_Type_Bad");
    groups.push_back({g + 1, *count, *each});
    conductors += *count;
    total += *count * *each;
  }
  if (conductors == 0) return out.Alert("Alert_Message_No_Conductors");

  // Chapter 9, Table 1.
  const double limit = conductors == 1 ? 53 : conductors == 2 ? 31 : 40;
  const bool fits = total <= *area * limit / 100 + Tolerance;
  std::string smallest;
  for (const auto trade_size : Conduit_Size_Captions) {
    const auto size_area = Conduit_Area(*conduit, trade_size);
    if (size_area && *size_area > 0 && total <= *size_area * limit / 100 + Tolerance) {
      smallest = std::string(trade_size);
      break;
    }
  }
  if (!fits && smallest.empty()) return out.Alert("Alert_Message_Conduit_Too_Small");

  auto shown = [&](double square_inches) { return Number_Text(Metric_Shown(square_inches * to_shown, metric)) + unit; };
  // The fill used with as many decimals as it takes to compare with the limit as the answer does.
  const double used = 100 * total / *area;
  int places = 2;
  while (places < 6 && (Rounded(used, places) <= limit) != fits) ++places;
  const std::string used_text = Number_Text(Rounded(used, places)) + "%";
  out.Answer(fits ? Text_With(out.Velmora_Text("Conduit_Fill_Answer_Fits"), {used_text, Number_Text(limit) + "%"})
                  : Text_With(out.Velmora_Text("Conduit_Fill_Answer_Over"),
                              {used_text, Number_Text(limit) + "%", smallest}));
  for (const auto& group : groups)
    out.Keyed_Line("Results_Message_Line_40",
                   std::to_string(group.number) + ": " + Number_Text(group.count) + " x " + shown(group.each) +
                       " = " + shown(group.count * group.each),
                   {"conductor_area"});
  out.Keyed_Line("Results_Message_Line_41", shown(total));
  out.Keyed_Line("Results_Message_Line_42", shown(*area), {"conduit_area"});
  out.Keyed_Line("Results_Message_Line_43", used_text);
  out.Keyed_Line("Results_Message_Line_44", Number_Text(limit) + "%", {"conduit_fill"});
  out.Keyed_Line("Results_Message_Line_45", Yes_No(texts, fits));
  out.Keyed_Line("Results_Message_Line_46", smallest, {"conduit_area", "conduit_fill"});
  out.Input_Lines_With_Units(units);
  return out.Finish();
}

Calculation_Results Box_Fill_Calculation_Results(Results_Builder& out, const Reference_Tables& tables,
                                                 const Text_Table& texts, const Units& units) {
  enum { Box, Volume, Conductors, Size, Clamps, Fittings, Yokes, Grounds, Isolated, Second_Conductors, Second_Size,
         Ground_Size };
  if (!out.Has_All({Box, Size, Clamps, Isolated})) return out.Alert(All_Inputs_Required);
  const auto N = Count_Of(out.Value(Conductors));
  const auto F = Count_Of(out.Value(Fittings));
  const auto Y = Count_Of(out.Value(Yokes));
  // Left empty (saved before they were asked), these counts are none.
  auto count_or_none = [&](size_t index) {
    return Is_Empty(out.Value(index)) ? std::optional<double>(0) : Count_Of(out.Value(index));
  };
  const auto G = count_or_none(Grounds);
  const auto N2 = count_or_none(Second_Conductors);
  if (!N || !F || !Y || !G || !N2) return out.Alert(All_Inputs_Required);
  if (*N < 0 || *F < 0 || *Y < 0 || *G < 0 || *N2 < 0) return out.Alert("Alert_Message_Count_Bad");
  const auto* size = Row_With_Caption(tables.Box_Fill_Data, out.Caption(Size));
  const auto* second = Row_With_Caption(tables.Box_Fill_Data, out.Caption(Second_Size));
  const auto* ground = Row_With_Caption(tables.Box_Fill_Data, out.Caption(Ground_Size));
  const int clamps = Entry_Number(texts, "Yes_No_List", out.Caption(Clamps));
  const int isolated = Entry_Number(texts, "Yes_No_List", out.Caption(Isolated));
  if (!size || clamps == 0 || isolated == 0) return out.Alert(All_Inputs_Required);
  if (*N2 > 0 && !second) return out.Alert(All_Inputs_Required);

  // Volumes are worked in cubic inches, the unit of the code's tables; the metric setting
  // converts only what is typed and what is shown (1 in³ = 16.387064 cm³).
  constexpr double cm3_per_in3 = 16.387064;
  const bool metric = units.Measurement == "Metric";
  const bool other = out.Caption(Box) == out.Velmora_Text("Box_Fill_Other_Box");
  double box = 0;
  if (other) {
    const auto typed = Stored_Number(out.Value(Volume));
    if (!typed) return out.Alert(All_Inputs_Required);
    if (*typed <= 0) return out.Alert("Alert_Message_Box_Volume_Bad");
    box = metric ? *typed / cm3_per_in3 : *typed;
  } else {
    const auto* row = Row_With_Caption(tables.Metal_Box_Data, out.Caption(Box));
    if (!row) return out.Alert(All_Inputs_Required);
    box = row->Inch_Cubed;
  }

  Box_Fill_Count count{.Conductors = *N,
                       .Conductor_Volume = size->Inch_Cubed,
                       .Second_Conductors = *N2,
                       .Second_Volume = second ? second->Inch_Cubed : 0,
                       .Clamps = clamps == 1 ? 1.0 : 0.0,
                       .Fittings = *F,
                       .Yokes = *Y,
                       .Ground_Volumes = tables.Box_Grounds.Volumes(*G),
                       .Isolated = isolated == 1 ? 1.0 : 0.0,
                       .Ground_Volume = ground ? std::optional<double>(ground->Inch_Cubed) : std::nullopt};
  const double total = count.Total();
  const bool fits = total <= box + Tolerance;
  const int most = count.Most_Conductors(box);
  const Metal_Box_Row* smallest = nullptr;
  for (const auto& row : tables.Metal_Box_Data)
    if (row.Inch_Cubed >= total - Tolerance && (!smallest || row.Inch_Cubed < smallest->Inch_Cubed)) smallest = &row;
  if (!fits && !smallest) return out.Alert("Alert_Message_Box_Too_Small");

  // Every volume in the unit shown; the total and the box with as many decimals as it takes
  // for them to compare as the answer does, so that "Fits" never contradicts the figures.
  const std::string in3 = " in\u00B3", cm3 = " cm\u00B3";
  auto shown = [&](double inches, int places) {
    // Cubic inches as the table gives them; cubic centimetres, converted, to `places` decimals.
    return metric ? Number_Text(Rounded(inches * cm3_per_in3, places)) + cm3 : Number_Text(inches) + in3;
  };
  int places = metric ? 1 : 2;
  auto agrees = [&](int p) {
    const double scale = metric ? cm3_per_in3 : 1;
    return (Rounded(total * scale, p) <= Rounded(box * scale, p)) == fits;
  };
  while (places < 6 && !agrees(places)) ++places;
  auto item = [&](std::string_view key, double items, double volumes_each, double each, std::string_view label) {
    const std::string times = volumes_each == 1 ? " x " : " x " + Number_Text(volumes_each) + " x ";
    out.Keyed_Line(key, Number_Text(items) + times + shown(each, 2) + " = " + shown(items * volumes_each * each, 2),
                   {label});
  };
  const std::string size_text = out.Caption(Size);
  out.Answer(most > 0 ? Text_With(out.Velmora_Text(fits ? "Box_Fill_Answer_Fits" : "Box_Fill_Answer_Over"),
                                  {Number_Text(most), size_text})
                      : Text_With(out.Velmora_Text(fits ? "Box_Fill_Answer_Full" : "Box_Fill_Answer_None"), {size_text}));
  out.Keyed_Line("Results_Message_Line_57", "");
  item("Results_Message_Line_47", *N, 1, count.Conductor_Volume, "box_conductors");
  if (*N2 > 0) item("Box_Fill_Second_Line", *N2, 1, count.Second_Volume, "box_conductors");
  item("Results_Message_Line_48", count.Clamps, 1, count.Largest(), "box_clamps");
  item("Results_Message_Line_49", *F, 1, count.Largest(), "box_fittings");
  item("Results_Message_Line_50", *Y, 2, count.Largest(), "box_devices");
  // Grounding conductors count by the edition's rule: how many there are, then the volumes.
  const std::string counted = count.Ground_Volumes == *G
                                  ? ""
                                  : out.Velmora_Text("Results_Message_Line_61") + Number_Text(count.Ground_Volumes);
  out.Keyed_Line("Results_Message_Line_51",
                 Number_Text(*G) + counted + " x " + shown(count.Grounding(), 2) + " = " +
                     shown(count.Ground_Volumes * count.Grounding(), 2),
                 {"box_grounds"});
  item("Results_Message_Line_52", count.Isolated, 1, count.Grounding(), "box_grounds");
  out.Line("");
  out.Keyed_Line("Results_Message_Line_53", shown(total, places));
  out.Keyed_Line("Results_Message_Line_54", shown(box, places));
  out.Keyed_Line("Results_Message_Line_45", Yes_No(texts, fits));
  out.Keyed_Line("Box_Fill_Most_Line", Text_With(out.Velmora_Text("Box_Fill_Most_Value"), {Number_Text(most), size_text}));
  if (other)
    out.Keyed_Line("Results_Message_Line_55",
                   smallest ? smallest->Caption + ", " + shown(smallest->Inch_Cubed, metric ? 1 : 2)
                            : out.Velmora_Text("Results_Message_Line_56"),
                   {"box_volume"});
  std::map<size_t, std::string> left_out;
  if (*N2 == 0 && !second) left_out[Second_Size] = out.Velmora_Text("Box_Fill_No_Second_Size");
  if (!ground) left_out[Ground_Size] = out.Velmora_Text("Box_Fill_Ground_As_Largest");
  out.Input_Lines_With_Units(units, left_out);
  return out.Finish();
}

// Whole and half feet as the code writes them: "3 ft", "3½ ft".
std::string Feet_Text(double feet) {
  const double whole = std::floor(feet + Tolerance);
  const bool half = feet - whole > 0.25;
  return Number_Text(whole) + (half ? "\u00BD" : "") + " ft";
}

std::string Fixed_Text(double value, int places) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", places, value);
  return text;
}

// A length in both units, the unit of the settings first.
std::string Both_Units(const std::string& standard, const std::string& metric, const Units& units) {
  return units.Measurement == "Metric" ? metric + " (" + standard + ")" : standard + " (" + metric + ")";
}

Calculation_Results Working_Space_Results(Results_Builder& out, const Reference_Tables& tables,
                                          const Text_Table& texts, const Units& units) {
  enum { Voltage, Condition, Width, Height, Rating };
  if (!out.Has_All({Voltage, Condition, Width, Height, Rating})) return out.Alert(All_Inputs_Required);
  const auto volts = Stored_Number(out.Value(Voltage));
  const auto width = Stored_Number(out.Value(Width));
  const auto height = Stored_Number(out.Value(Height));
  const auto amperes = Stored_Number(out.Value(Rating));
  const int condition = Entry_Number(texts, "Working_Space_Condition_List", out.Caption(Condition));
  if (!volts || !width || !height || !amperes || condition == 0) return out.Alert(All_Inputs_Required);
  if (*volts <= 0) return out.Alert("Alert_Message_Voltage_To_Ground_Bad");
  if (*width < 0 || *height < 0) return out.Alert("Alert_Message_Dimension_Bad");
  if (*amperes < 0) return out.Alert("Alert_Message_Rating_Bad");
  const auto& rules = tables.Working_Space;
  if (*volts > rules.Part_II_Volts + Tolerance) return out.Alert("Alert_Message_Working_Space_Over_Part_II");
  const Working_Space_Row* row = nullptr;
  for (const auto& r : rules.Depth)
    if (*volts <= r.Up_To_Volts + Tolerance) {
      row = &r;
      break;
    }
  if (!row) return out.Alert("Alert_Message_Working_Space_Row_Missing");

  const bool metric = units.Measurement == "Metric";
  const auto c = static_cast<size_t>(condition - 1);
  // The equipment's dimensions are entered in inches, or millimetres under the metric setting.
  const double width_in = metric ? *width / 25.4 : *width;
  const double height_in = metric ? *height / 25.4 : *height;
  auto inches = [&](double in) {
    return Both_Units(Number_Text(Rounded(in, 1)) + " in", Number_Text(Rounded(in * 25.4, 0)) + " mm", units);
  };
  const std::string depth = Both_Units(Feet_Text(row->Feet[c]), Fixed_Text(row->Meters[c], 1) + " m", units);
  const bool wider = width_in > rules.Width_Inches + Tolerance;
  const std::string width_text =
      wider ? inches(width_in)
            : Both_Units(Number_Text(rules.Width_Inches) + " in", Number_Text(rules.Width_Millimeters) + " mm", units);
  const bool taller = height_in > rules.Height_Feet * 12 + Tolerance;
  const std::string height_text =
      taller ? inches(height_in)
             : Both_Units(Feet_Text(rules.Height_Feet), Fixed_Text(rules.Height_Meters, 1) + " m", units);
  // The answer in the unit of the settings only: what comes before " (".
  auto first = [](const std::string& both) { return both.substr(0, both.find(" (")); };
  out.Answer(Text_With(out.Velmora_Text("Working_Space_Answer"), {first(depth), first(width_text), first(height_text)}));

  out.Keyed_Line("Working_Space_Depth_Line", depth, {"working_space_depth"});
  out.Keyed_Line(wider ? "Working_Space_Width_Equipment_Line" : "Working_Space_Width_Line", width_text,
                 {"working_space_width"});
  out.Keyed_Line(taller ? "Working_Space_Height_Equipment_Line" : "Working_Space_Height_Line", height_text,
                 {"working_space_height"});
  out.Line("");
  const bool large = *amperes >= rules.Large_Amperes - Tolerance && width_in > rules.Large_Width_Inches + Tolerance;
  if (large) {
    const std::string entrance =
        Both_Units(Number_Text(rules.Entrance_Width_Inches) + " in",
                   Number_Text(rules.Entrance_Width_Millimeters) + " mm", units);
    const std::string high = Both_Units(Feet_Text(rules.Height_Feet), Fixed_Text(rules.Height_Meters, 1) + " m", units);
    const std::string doubled =
        Both_Units(Feet_Text(2 * row->Feet[c]), Fixed_Text(2 * row->Meters[c], 1) + " m", units);
    out.Line(Text_With(out.Velmora_Text("Working_Space_Large_Line"), {entrance, high, doubled}));
  } else {
    out.Line(out.Velmora_Text("Working_Space_Entrance_Line"));
  }
  if (*amperes >= rules.Door_Amperes - Tolerance)
    out.Line(Text_With(out.Velmora_Text("Working_Space_Doors_Line"),
                       {Both_Units(Number_Text(rules.Door_Within_Feet) + " ft",
                                   Number_Text(rules.Door_Within_Meters) + " m", units)}));
  out.Caution(out.Velmora_Text("Working_Space_Caution"));
  out.Input_Lines_With_Units(units);
  return out.Finish();
}

// The ampacity a column gives a size; nothing where it lists none.
std::optional<int> Column_Ampacity(const Ampacity_Table& table, int rating, std::string_view size) {
  for (const auto& column : table)
    if (column.Key == std::to_string(rating))
      if (const auto* row = Row_With_Key(column.Conductor, size)) return row->Value;
  return std::nullopt;
}

std::optional<long> Circular_Mils_Of(const Reference_Tables& tables, std::string_view size) {
  const auto* row = Row_With_Caption(tables.Circular_Mils_Data, size);
  return row ? std::optional<long>(row->Value) : std::nullopt;
}

Calculation_Results Wire_Size_Results(Results_Builder& out, const Reference_Tables& tables, const Text_Table& texts,
                                      const Units& units) {
  enum { Load, Continuous, System, Voltage, Material, Rating, Terminations, Temperature, Conductors, Length, Raceway };
  if (!out.Has_All({Load, Continuous, System, Voltage, Material, Rating, Terminations, Temperature, Conductors, Length,
                    Raceway}))
    return out.Alert(All_Inputs_Required);
  const auto I = Stored_Number(out.Value(Load));
  const auto continuous = Stored_Number(out.Value(Continuous));
  const auto E = Stored_Number(out.Value(Voltage));
  const auto T = Stored_Number(out.Value(Temperature));
  const auto N = Stored_Number(out.Value(Conductors));
  const auto L = Stored_Number(out.Value(Length));
  const int system = Entry_Number(texts, "Voltage_Drop_System_List", out.Caption(System));
  const int material = Entry_Number(texts, "Conductor_Material_List", out.Caption(Material));
  const int raceway = Entry_Number(texts, "Voltage_Drop_Raceway_List", out.Caption(Raceway));
  const int termination_entry = Entry_Number(texts, "Termination_Rating_List", out.Caption(Terminations));
  const int column = Rating_Column(out.Caption(Rating));
  if (!I || !continuous || !E || !T || !N || !L || system == 0 || material == 0 || raceway == 0 ||
      termination_entry == 0 || column < 0)
    return out.Alert(All_Inputs_Required);
  if (*I <= 0) return out.Alert("Alert_Message_Current_Bad");
  if (*continuous < 0 || *continuous > *I + Tolerance) return out.Alert("Alert_Message_Continuous_Bad");
  if (*E <= 0) return out.Alert("Alert_Message_Voltage_Bad");
  if (*L <= 0) return out.Alert("Alert_Message_Length_Bad");

  // 210.20(A), 215.3 and 210.19(A), 215.2(A): 125 % of the continuous load plus the rest.
  const double sizing = 1.25 * *continuous + (*I - *continuous);
  std::optional<int> device;
  for (const int rating : tables.Standard_Ampere_Ratings)
    if (rating >= sizing - Tolerance) {
      device = rating;
      break;
    }
  if (!device) return out.Alert("Alert_Message_Wire_Size_Too_Large");

  const bool copper = material == 1;
  const auto& table = copper ? tables.Copper_Ampacity_Data : tables.Aluminum_Ampacity_Data;
  static constexpr int column_ratings[] = {60, 75, 90};
  const int insulation = column_ratings[column];
  // 110.14(C)(1) by the circuit's rating, the device's.
  const bool by_rule = termination_entry == 1;
  const int termination = by_rule ? Default_Termination_Rating(*device) : termination_entry == 2 ? 60 : 75;
  const auto C = Ambient_Correction_Factor(tables, units, *T, out.Caption(Rating));
  if (!C) return out.Alert("Alert_Message_Correction_Missing");
  const double F = Adjustment_Factor(tables, *N);
  // 210.19(A)(1), 215.2(A)(1): 125 % of the continuous load plus the rest before correction
  // and adjustment, in the insulation's column and at the terminations; the load itself after them.
  const auto sized = Size_Installed_Conductor(table,
                                              {.Copper = copper,
                                               .Insulation_Rating = insulation,
                                               .Termination_Rating = termination,
                                               .Amperage = sizing},
                                              tables);
  const auto derated = Size_Installed_Conductor(table,
                                                {.Copper = copper,
                                                 .Insulation_Rating = insulation,
                                                 .Termination_Rating = insulation,
                                                 .Correction = *C,
                                                 .Adjustment = F,
                                                 .Amperage = *I},
                                                tables);
  if (!sized.Found || !derated.Found) return out.Alert("Alert_Message_Conductor_Size_Missing");

  // 240.4: the device protects the conductor at its ampacity (corrected and adjusted, no more
  // than at its terminations): the next standard rating above it up to 800 A (240.4(B)), at
  // most the ampacity above (240.4(C)), within 240.4(D) for small conductors.
  auto usable = [&](std::string_view size) -> std::optional<double> {
    const auto at_insulation = Column_Ampacity(table, insulation, size);
    const auto at_terminals = Column_Ampacity(table, std::min(insulation, termination), size);
    if (!at_insulation || !at_terminals) return std::nullopt;
    return std::min(*at_insulation * *C * F, static_cast<double>(*at_terminals));
  };
  auto protects = [&](std::string_view size) {
    const auto ampacity = usable(size);
    if (!ampacity) return false;
    if (const auto limit = Small_Conductor_Limit(tables, copper, size); limit && *limit < *device) return false;
    if (*device <= *ampacity + Tolerance) return true;
    if (*device > 800) return false;
    for (const int rating : tables.Standard_Ampere_Ratings)
      if (rating >= *ampacity - Tolerance) return rating == *device;
    return false;
  };
  const int before_derating = Size_Order(sized.Size);
  int order = std::max(before_derating, Size_Order(derated.Size));
  const int for_load = order;
  while (order < static_cast<int>(Conductor_Size_Texts.size()) &&
         !protects(Conductor_Size_Texts[static_cast<size_t>(order)]))
    ++order;
  if (order >= static_cast<int>(Conductor_Size_Texts.size())) return out.Alert("Alert_Message_Conductor_Size_Missing");
  const std::string by_ampacity(Conductor_Size_Texts[static_cast<size_t>(order)]);

  // Voltage drop at the load current, Table 9's Z at 0.85 power factor (or Table 8's DC resistance).
  const bool single_phase = system == 1;
  const double feet = units.Measurement == "Metric" ? *L / 0.3048 : *L;
  const auto R = Effective_Ohms(tables, raceway, copper, by_ampacity, Table_9_Power_Factor);
  if (!R) return out.Alert("Alert_Message_Wire_Size_No_Impedance");
  const double drop = Voltage_Drop(single_phase, *I, *R, feet);
  std::string size = by_ampacity;
  double final_drop = drop;
  const double limit_percent = 3;
  if (100 * drop / *E > limit_percent + Tolerance) {
    const auto for_drop =
        Smallest_Size_For_Drop(tables, raceway, copper, Table_9_Power_Factor, single_phase, *I, feet, *E, limit_percent);
    if (!for_drop) return out.Alert("Alert_Message_Wire_Size_Drop_Too_Large");
    if (Size_Order(*for_drop) > Size_Order(size)) size = *for_drop;
    final_drop = Voltage_Drop(single_phase, *I, *Effective_Ohms(tables, raceway, copper, size, Table_9_Power_Factor), feet);
  }

  // Table 250.122 by the device, in the conductors' metal; increased in proportion to the
  // circular mils where the conductors were made larger than the load needs (250.122(B)),
  // but never larger than the circuit conductors (250.122(A)).
  const Conductor_Pair_Row* egc_row = Equipment_Grounding_Row(tables, *device);
  if (!egc_row) return out.Alert("Alert_Message_Wire_Size_Too_Large");
  const std::string egc_table = copper ? egc_row->Copper_Conductor : egc_row->Aluminum_Conductor;
  std::string egc = egc_table;
  std::optional<double> egc_needed;
  bool egc_capped = false;
  if (size != by_ampacity) {
    const auto from = Circular_Mils_Of(tables, by_ampacity), to = Circular_Mils_Of(tables, size),
               base = Circular_Mils_Of(tables, egc_table);
    if (from && to && base) {
      egc_needed = static_cast<double>(*base) * static_cast<double>(*to) / static_cast<double>(*from);
      for (const auto& row : tables.Circular_Mils_Data)
        if (static_cast<double>(row.Value) >= *egc_needed - Tolerance) {
          egc = row.Caption;
          break;
        }
    }
  }
  if (Size_Order(egc) > Size_Order(size)) {
    egc = size;
    egc_capped = true;
  }

  const std::string metal = Lower_Text(out.Caption(Material));
  out.Answer(Text_With(out.Velmora_Text("Wire_Size_Answer"), {Number_Text(*device), size, metal, egc}));
  out.Line(Text_With(out.Velmora_Text("Wire_Size_Sizing_Line"),
                     {Number_Text(*continuous), Number_Text(*I - *continuous), Number_Text(Rounded(sizing, 2))}) +
           " (" + out.Cite({"continuous_device", "continuous_conductors"}) + ")");
  out.Keyed_Line("Wire_Size_Device_Line", Number_Text(*device) + " A", {"continuous_device", "standard_ratings"});
  out.Line("");
  Sizing_Step_Lines(out, sized, insulation, *device, "Wire_Size_Step_Insulation");
  if (for_load > before_derating)
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Derated_Step"), {Number_Text(*I), derated.Size}) + " (" +
             out.Cite({"continuous_conductors", "ambient_correction", "adjustment_factors"}) + ")");
  if (order > for_load)
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Protection_Step"), {Number_Text(*device), by_ampacity}) + " (" +
             out.Cite({"conductor_protection"}) + ")");
  const auto shown_ampacity = usable(by_ampacity);
  out.Keyed_Line("Results_Message_Line_5", Percent(*C), {"ambient_correction"});
  out.Keyed_Line("Results_Message_Line_6", Percent(F), {"adjustment_factors"});
  out.Line(Text_With(out.Velmora_Text("Wire_Size_Ampacity_Line"),
                     {by_ampacity, Number_Text(Rounded(shown_ampacity.value_or(0), 2)), Degrees(sized.Termination_Rating)}));
  if (shown_ampacity && *device <= *shown_ampacity + Tolerance)
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Protected_Line"), {Number_Text(*device)}) + " (" +
             out.Cite({"conductor_protection"}) + ")");
  else
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Protected_Next_Line"),
                       {Number_Text(*device), Number_Text(Rounded(shown_ampacity.value_or(0), 2))}) +
             " (" + out.Cite({"conductor_protection_next"}) + ")");
  out.Line("");
  const std::string_view ohms_table = raceway == 4 ? "conductor_properties" : "impedance";
  out.Line(Text_With(out.Velmora_Text("Wire_Size_Drop_Line"),
                     {by_ampacity, Number_Text(Rounded(drop, 2)), Number_Text(Rounded(100 * drop / *E, 2))}) +
           " (" + out.Cite({ohms_table}) + ")");
  out.Line(out.Velmora_Text(raceway == 4 ? "Voltage_Drop_DC_Line" : "Voltage_Drop_Table_Z_Line"));
  if (size != by_ampacity)
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Drop_Raised_Line"),
                       {size, Number_Text(Rounded(final_drop, 2)), Number_Text(Rounded(100 * final_drop / *E, 2))}) +
             " (" + out.Cite({"vd_branch", "vd_feeder"}) + ")");
  out.Keyed_Line("Wire_Size_Conductor_Line", size + " " + metal);
  out.Line("");
  out.Keyed_Line("Wire_Size_Grounding_Table_Line", egc_table, {"egc"});
  if (egc_needed)
    out.Line(Text_With(out.Velmora_Text("Wire_Size_Grounding_Raised_Line"),
                       {Format_Number(static_cast<double>(*Circular_Mils_Of(tables, size)), true),
                        Format_Number(static_cast<double>(*Circular_Mils_Of(tables, by_ampacity)), true),
                        Format_Number(std::ceil(*egc_needed - Tolerance), true), egc_capped ? size : egc}) +
             " (" + out.Cite({"egc_upsize", "conductor_properties"}) + ")");
  if (egc_capped) out.Line(out.Velmora_Text("Wire_Size_Grounding_Capped_Line"));
  out.Keyed_Line("Wire_Size_Grounding_Line", egc + " " + metal);
  out.Caution(out.Velmora_Text("Wire_Size_Caution"));
  out.Input_Lines_With_Units(units);
  return out.Finish();
}

Calculation_Results Bonding_Jumper_Results(Results_Builder& out, const Reference_Tables& tables,
                                           const Text_Table& texts, const Units& units) {
  enum { Material, Size, Parallel };
  if (!out.Has_All({Material, Size, Parallel})) return out.Alert(All_Inputs_Required);
  const int material = Entry_Number(texts, "Conductor_Material_List", out.Caption(Material));
  const auto* row = Row_With_Caption(tables.Circular_Mils_Data, out.Caption(Size));
  const auto sets = Stored_Number(out.Value(Parallel));
  if (material == 0 || !row || !sets) return out.Alert(All_Inputs_Required);
  if (*sets < 1 || *sets != std::floor(*sets)) return out.Alert("Alert_Message_Parallel_Sets_Bad");
  const bool copper = material == 1;
  const double area = static_cast<double>(row->Value) * *sets;
  const auto jumper = Size_Bonding_Jumper(tables, copper, area);
  const std::string& own = copper ? jumper.Copper : jumper.Aluminum;
  if (jumper.By_Percent && own.empty()) return out.Alert("Alert_Message_Bonding_Jumper_Too_Large");

  std::string area_text = Format_Number(area, true) + " cmil";
  // Circular mils to square millimetres: 1 cmil = 0.0005067075 mm².
  if (units.Measurement == "Metric") area_text += " (" + Number_Text(Rounded(area * 5.067075e-4, 1)) + " mm\u00B2)";
  out.Keyed_Line("Bonding_Jumper_Area_Line", area_text, {"conductor_properties"});
  if (!jumper.By_Percent) {
    out.Answer(Text_With(out.Velmora_Text("Conductor_Pair_Answer"), {jumper.Copper, jumper.Aluminum}));
    out.Keyed_Line("Results_Message_Line_9", jumper.Copper, {"bonding_jumper"});
    out.Keyed_Line("Results_Message_Line_10", jumper.Aluminum, {"bonding_jumper"});
  } else {
    out.Answer(Text_With(out.Velmora_Text(copper ? "Bonding_Jumper_Answer_Copper" : "Bonding_Jumper_Answer_Aluminum"),
                         {own}));
    out.Line(Text_With(out.Velmora_Text("Bonding_Jumper_Percent_Line"),
                       {Number_Text(tables.Bonding_Jumper_Percent), Format_Number(jumper.Required_Circular_Mils, true)}) +
             " (" + out.Cite({"bonding_jumper"}) + ")");
    out.Keyed_Line(copper ? "Results_Message_Line_9" : "Results_Message_Line_10", own, {"bonding_jumper", "conductor_properties"});
    out.Line(out.Velmora_Text("Bonding_Jumper_Other_Metal_Line"));
  }
  out.Line("");
  out.Line(out.Velmora_Text("Bonding_Jumper_Raceways_Line"));
  out.Input_Lines_With_Units(units);
  return out.Finish();
}

}  // namespace

const Conductor_Pair_Row* Equipment_Grounding_Row(const Reference_Tables& tables, double device_amperes) {
  const auto& rows = Edition_Data()["equipment_grounding"]["rows"];
  for (size_t i = 0; i < rows.size() && i < tables.Equipment_Grounding_Data.size(); ++i)
    if (rows[i][0].get<double>() >= device_amperes - Tolerance) return &tables.Equipment_Grounding_Data[i];
  return nullptr;
}

Bonding_Jumper_Size Size_Bonding_Jumper(const Reference_Tables& tables, bool copper, double circular_mils) {
  Bonding_Jumper_Size size;
  for (const auto& row : tables.Bonding_Jumper_Data) {
    if (circular_mils <= static_cast<double>(copper ? row.Copper_Up_To : row.Aluminum_Up_To)) {
      size.Copper = row.Copper_Jumper;
      size.Aluminum = row.Aluminum_Jumper;
      return size;
    }
  }
  size.By_Percent = true;
  size.Required_Circular_Mils = circular_mils * tables.Bonding_Jumper_Percent / 100;
  std::string& own = copper ? size.Copper : size.Aluminum;
  for (const auto& row : tables.Circular_Mils_Data)
    if (static_cast<double>(row.Value) >= size.Required_Circular_Mils - Tolerance) {
      own = row.Caption;
      break;
    }
  return size;
}

std::optional<double> Ambient_Correction_Factor(const Reference_Tables& tables, const Units& units,
                                                double temperature, std::string_view rating) {
  const int column = Rating_Column(rating);
  if (column < 0) return std::nullopt;
  const auto& rows = tables.Ambient_Correction_Data;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    // The bounds are kept in Fahrenheit and converted for every comparison.
    const auto upper = units.Set_Temperature_Value(row.Upper);
    const auto lower = units.Set_Temperature_Value(row.Lower);
    if (!upper || !lower) return std::nullopt;
    const bool match = i == 0 ? temperature <= *upper : (*lower <= temperature && temperature <= *upper);
    if (!match) continue;
    const Table_Number factors[] = {row.Sixty_Degree, row.Seventy_Five_Degree, row.Ninety_Degree};
    return factors[column];
  }
  return std::nullopt;
}

double Adjustment_Factor(const Reference_Tables& tables, double conductors) {
  const auto& rows = tables.Adjustment_Factor_Data;
  if (rows.empty()) return 1;
  for (size_t i = 0; i < rows.size(); ++i) {
    const auto& row = rows[i];
    const bool match = i == 0                 ? conductors <= row.Lower
                       : i + 1 == rows.size() ? conductors >= row.Upper
                                              : (row.Lower <= conductors && conductors <= row.Upper);
    if (match) return row.Value;
  }
  // Between two rows: the ranges are read as continuous, so a fraction of a conductor
  // counts as one more conductor.
  for (const auto& row : rows)
    if (row.Lower > conductors) return row.Value;
  return rows.back().Value;
}

Ampacity_Selection Select_Conductor(const Ampacity_Column& column, double correction, double adjustment,
                                    double amperage, double sets) {
  Ampacity_Selection selection;
  for (const auto& row : column.Conductor) {
    const double derated = (row.Value * correction) * adjustment;
    if (derated >= amperage) {
      selection = {true, row.Key, row.Value, derated, derated};
      break;
    }
  }
  if (sets > 1) {
    // Parallel runs are allowed from 1/0 up; each of the sets carries its share.
    const int smallest_parallel = Size_Order("1/0");
    for (const auto& row : column.Conductor) {
      const double derated = (row.Value * correction) * adjustment;
      if (Size_Order(row.Key) >= smallest_parallel && derated * sets >= amperage) {
        // When no single conductor is large enough, the derated ampacity is that of all
        // the sets together.
        if (!selection.Found) selection.Derated = derated * sets;
        selection.Found = true;
        selection.Size = row.Key;
        selection.Table_Ampacity = row.Value;
        selection.Shown = derated;
        break;
      }
    }
  }
  return selection;
}

Table_Number Effective_Ohms(const Reference_Tables& tables, int raceway, bool copper, std::string_view size,
                            double power_factor) {
  if (raceway == 4) {
    const auto* row = Row_With_Caption(tables.Conductor_Resistance_Data, size);
    if (!row) return std::nullopt;
    return copper ? row->Copper : row->Aluminum;
  }
  if (raceway < 1 || raceway > 3) return std::nullopt;
  const size_t conduit = static_cast<size_t>(raceway - 1);
  if (std::fabs(power_factor - Table_9_Power_Factor) < Tolerance) {
    // The printed Z, which Table 9 worked from unrounded R and X.
    const auto* row = Row_With_Caption(tables.Conductor_Impedance_Data, size);
    if (!row) return std::nullopt;
    const Table_Number copper_z[] = {row->Copper_PVC, row->Copper_Aluminum_Conduit, row->Copper_Steel};
    const Table_Number aluminum_z[] = {row->Aluminum_PVC, row->Aluminum_Aluminum_Conduit, row->Aluminum_Steel};
    return copper ? copper_z[conduit] : aluminum_z[conduit];
  }
  const auto* row = Row_With_Caption(tables.Conductor_AC_Data, size);
  if (!row) return std::nullopt;
  const Table_Number r = copper ? Table_Number(row->Copper[conduit]) : row->Aluminum[conduit];
  if (!r) return std::nullopt;
  const double x = raceway == 3 ? row->XL_Steel : row->XL_Nonmagnetic;
  return *r * power_factor + x * std::sqrt(std::max(0.0, 1 - power_factor * power_factor));
}

double Voltage_Drop(bool single_phase, double amperes, double ohms_per_1000_ft, double feet) {
  // Single phase counts both conductors of the loop; three phase gives the line-to-line drop.
  return (single_phase ? 2 : 1.732) * amperes * ohms_per_1000_ft * feet / 1000;
}

std::optional<std::string> Smallest_Size_For_Drop(const Reference_Tables& tables, int raceway, bool copper,
                                                  double power_factor, bool single_phase, double amperes,
                                                  double feet, double volts, double percent) {
  const int smallest = Size_Order(Smallest_General_Size(copper));
  for (size_t i = static_cast<size_t>(smallest); i < Conductor_Size_Texts.size(); ++i) {
    const auto ohms = Effective_Ohms(tables, raceway, copper, Conductor_Size_Texts[i], power_factor);
    if (ohms && 100 * Voltage_Drop(single_phase, amperes, *ohms, feet) / volts <= percent + Tolerance)
      return std::string(Conductor_Size_Texts[i]);
  }
  return std::nullopt;
}

bool Motor_Part_II_Applies(double volts) { return volts <= 1000; }

double Box_Fill_Count::Largest() const {
  double largest = Conductors > 0 || Second_Conductors <= 0 ? Conductor_Volume : 0;
  if (Second_Conductors > 0) largest = std::max(largest, Second_Volume);
  return largest;
}

double Box_Fill_Count::Grounding() const { return Ground_Volume.value_or(Largest()); }

double Box_Fill_Count::Total() const {
  return Conductors * Conductor_Volume + Second_Conductors * Second_Volume +
         (Clamps + Fittings + 2 * Yokes) * Largest() + (Ground_Volumes + Isolated) * Grounding();
}

int Box_Fill_Count::Most_Conductors(double box) const {
  // With at least one of them in the box, the allowances stay at the largest size present.
  Box_Fill_Count trial = *this;
  trial.Conductors = 1;
  const double room = box - (trial.Total() - Conductor_Volume);
  if (room < Conductor_Volume - Tolerance) return 0;
  // A typed volume may have room for more than an int counts: the count stops there.
  const double most = std::floor(room / Conductor_Volume + Tolerance);
  constexpr int Most_Counted = std::numeric_limits<int>::max();
  return most >= Most_Counted ? Most_Counted : static_cast<int>(most);
}

Calculation_Results Compute_Results(const Calculation_Definition& calculation, const Results_Array& values,
                                    const Reference_Tables& tables, const Text_Table& texts, const Units& units) {
  // Values saved under any edition, or before choices had identities, read as this version's.
  const Results_Array canonical = Canonical_Values(calculation, values);
  Results_Builder out(calculation, canonical, texts, tables.Edition);
  switch (calculation.Position) {
    case Position::Conductor_Ampacity: return Conductor_Ampacity_Results(out, tables, texts, units);
    case Position::Motor_Full_Load_Current: return Motor_Results(out, tables, texts);
    case Position::Circular_Mils: return Circular_Mils_Results(out, tables);
    case Position::Conductor_Area: return Conductor_Area_Results(out, tables, units);
    case Position::Dwelling_Service:
      if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
      return Conductor_Pair_Results(out, &tables.Dwelling_Service_Data, 0, "dwelling_table", "Dwelling_Rule_Line");
    case Position::Grounding_Electrode: {
      if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
      const std::vector<Conductor_Pair_Row>* rows = nullptr;
      switch (Entry_Number(texts, "Conductor_Material_List", out.Caption(0))) {
        case 1: rows = &tables.Copper_Electrode_Data; break;
        case 2: rows = &tables.Aluminum_Electrode_Data; break;
        default: break;
      }
      return Conductor_Pair_Results(out, rows, 1, "gec");
    }
    case Position::Equipment_Grounding:
      if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
      return Conductor_Pair_Results(out, &tables.Equipment_Grounding_Data, 0, "egc");
    case Position::Minimum_Cover: return Minimum_Cover_Results(out, tables, texts, units);
    case Position::Conduit_Area: return Conduit_Area_Results(out, tables, units);
    case Position::Overhead_Clearances: return Overhead_Clearance_Results(out, tables, units);
    case Position::Box_Fill: return Box_Fill_Results(out, tables);
    case Position::Enclosure_Types: return Enclosure_Results(out, tables, texts);
    case Position::Ampacity_Table: return Ampacity_Table_Results(out, tables, texts);
    case Position::Voltage_Drop: return Voltage_Drop_Results(out, tables, texts, units);
    case Position::Motor_Branch_Circuit: return Motor_Branch_Results(out, tables, texts, units);
    case Position::Conduit_Fill: return Conduit_Fill_Results(out, tables, texts, units);
    case Position::Box_Fill_Calculation: return Box_Fill_Calculation_Results(out, tables, texts, units);
    case Position::Bonding_Jumper: return Bonding_Jumper_Results(out, tables, texts, units);
    case Position::Working_Space: return Working_Space_Results(out, tables, texts, units);
    case Position::Wire_Size: return Wire_Size_Results(out, tables, texts, units);
    default: return out.Alert(All_Inputs_Required);
  }
}

}  // namespace velmora
