#include "velmora/reference/results.h"

#include <algorithm>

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
  Results_Builder(const Calculation_Definition& calculation, const Results_Array& values, const Text_Table& texts)
      : calculation_(calculation), values_(values), texts_(texts) {}

  const Stored_Value& Value(size_t index) const { return Value_At(values_, index); }
  std::string Caption(size_t index) const { return Stored_Text(Value(index)); }
  std::string Velmora_Text(std::string_view key) const { return Text(texts_, "Velmora", key); }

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
  void Keyed_Line(std::string_view key, const std::string& value) { Line(Velmora_Text(key) + value); }
  void Input_Line(size_t index, const std::string& shown) {
    input_lines_.push_back(Text(texts_, "Velmora", calculation_.Inputs[index].Title_Key) + ": " + shown);
  }
  // The input lines of inputs shown exactly as chosen.
  void Input_Lines_As_Stored() {
    for (size_t i = 0; i < calculation_.Inputs.size(); ++i) Input_Line(i, Caption(i));
  }

  Calculation_Results Finish() const {
    Calculation_Results results;
    const std::string name = Calculation_Name(texts_, calculation_);
    std::string text = name + "\n\n" + Text(texts_, "Common_Text", "Results");
    for (const auto& line : result_lines_) text += "\n" + line;
    text += "\n\n" + Text(texts_, "Common_Text", "User_Input");
    for (const auto& line : input_lines_) text += "\n" + line;
    results.Header_Text = name + " " + Text(texts_, "Common_Text", "Results_Title");
    results.Results_Text = std::move(text);
    results.Calculation_Number = calculation_.Calculation_Number;
    for (size_t i = 0; i < calculation_.Inputs.size(); ++i) results.Values.push_back(Value(i));
    return results;
  }

 private:
  const Calculation_Definition& calculation_;
  const Results_Array& values_;
  const Text_Table& texts_;
  std::vector<std::string> result_lines_;
  std::vector<std::string> input_lines_;
};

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

int Rating_Column(std::string_view rating) {
  for (size_t i = 0; i < Conductor_Rating_Captions.size(); ++i)
    if (Conductor_Rating_Captions[i] == rating) return static_cast<int>(i);
  return -1;
}

int Size_Order(std::string_view size) {
  for (size_t i = 0; i < Conductor_Size_Texts.size(); ++i)
    if (Conductor_Size_Texts[i] == size) return static_cast<int>(i);
  return -1;
}

std::string Percent(double factor) { return Number_Text(factor * 100) + "%"; }

Calculation_Results Conductor_Ampacity_Results(Results_Builder& out, const Reference_Tables& tables,
                                               const Text_Table& texts, const Units& units) {
  enum { Material, Rating, Amperage, Temperature, Conductors, Sets };
  if (!out.Has_All({Material, Rating, Amperage})) return out.Alert(All_Inputs_Required);
  const auto A = Stored_Number(out.Value(Amperage));
  const auto T = Stored_Number(out.Value(Temperature));
  const auto N = Stored_Number(out.Value(Conductors));
  const auto P = Stored_Number(out.Value(Sets));
  // An input field whose text does not read as a number has nothing to compute with.
  if (!A || !T || !N || !P) return out.Alert(All_Inputs_Required);
  // At least one set carries the load; with none there is nothing to divide it among.
  if (*P < 1) return out.Alert("Alert_Message_Parallel_Sets_Bad");

  const std::string rating = out.Caption(Rating);
  const auto C = Ambient_Correction_Factor(tables, units, *T, rating);
  const double F = Adjustment_Factor(tables, *N);
  if (!C) return out.Alert("Alert_Message_Correction_Missing");

  const Ampacity_Table* table = nullptr;
  switch (Entry_Number(texts, "Conductor_Material_List", out.Caption(Material))) {
    case 1: table = &tables.Copper_Ampacity_Data; break;
    case 2: table = &tables.Aluminum_Ampacity_Data; break;
    default: break;
  }
  const int column = Rating_Column(rating);
  Ampacity_Selection selection;
  if (table && column >= 0 && static_cast<size_t>(column) < table->size())
    selection = Select_Conductor((*table)[static_cast<size_t>(column)], *C, F, *A, *P);
  if (!selection.Found) return out.Alert("Alert_Message_Conductor_Size_Missing");

  const std::string sets = Stored_Formatted(out.Value(Sets));
  out.Keyed_Line("Results_Message_Line_1", selection.Size);
  out.Keyed_Line("Ampacity_Parallel_Title", ": " + sets);
  out.Keyed_Line("Results_Message_Line_2", Number_Text(selection.Table_Ampacity));
  out.Keyed_Line("Results_Message_Line_3", Number_Text(selection.Derated));
  out.Keyed_Line("Results_Message_Line_26", Number_Text(selection.Shown));
  out.Line("");
  out.Keyed_Line("Results_Message_Line_4", Format_Number(selection.Derated / *P, true));
  out.Keyed_Line("Results_Message_Line_5", Percent(*C));
  out.Keyed_Line("Results_Message_Line_6", Percent(F));

  out.Input_Line(Material, out.Caption(Material));
  out.Input_Line(Rating, rating);
  out.Input_Line(Amperage, out.Caption(Amperage));
  out.Input_Line(Temperature, out.Caption(Temperature) + units.Temperature_Symbol);
  out.Input_Line(Conductors, Stored_Formatted(out.Value(Conductors)));
  out.Input_Line(Sets, sets);
  return out.Finish();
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
  switch (Entry_Number(texts, "Motor_Type_Table", out.Caption(0))) {
    case 1: current = Motor_Lookup(tables.Single_Phase_Motor_Data, horsepower, voltage); break;
    case 2: current = Motor_Lookup(tables.Three_Phase_Motor_Data, horsepower, voltage); break;
    case 3: current = Motor_Lookup(tables.Two_Phase_Motor_Data, horsepower, voltage); break;
    case 4: current = Motor_Lookup(tables.DC_Motor_Data, horsepower, voltage); break;
    default: break;
  }
  if (!current) return out.Alert("Alert_Message_Horsepower_Bad");
  out.Line(Text(texts, "Common_Text", "Amperage") + Number_Text(*current));
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Circular_Mils_Results(Results_Builder& out, const Reference_Tables& tables) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Circular_Mils_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  out.Keyed_Line("Results_Message_Line_7", Format_Number(static_cast<double>(row->Value), true));
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Conductor_Area_Results(Results_Builder& out, const Reference_Tables& tables,
                                           const Units& units) {
  if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Conductor_Area_Data, out.Caption(1));
  Table_Number area = row ? Conductor_Area(*row, out.Caption(0)) : std::nullopt;
  if (!area) return out.Alert("Alert_Message_Insulation_Type_Bad");
  if (units.Measurement == "Metric") *area *= 6.4516;
  out.Keyed_Line("Results_Message_Line_8", Number_Text(*area) + units.Measurement_Area);
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Conductor_Pair_Results(Results_Builder& out, const std::vector<Conductor_Pair_Row>* rows,
                                           size_t caption_index) {
  const auto* row = rows ? Row_With_Caption(*rows, out.Caption(caption_index)) : nullptr;
  if (!row) return out.Alert(All_Inputs_Required);
  out.Keyed_Line("Results_Message_Line_9", row->Copper_Conductor);
  out.Keyed_Line("Results_Message_Line_10", row->Aluminum_Conductor);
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
  if (second) {
    out.Keyed_Line("Results_Message_Line_11", Number_Text(cover) + units.Measurement_Small);
    out.Keyed_Line("Results_Message_Line_12",
                   Number_Text(*second * units.Measurement_Multiplier_Small) + units.Measurement_Small);
  } else {
    out.Keyed_Line("Results_Message_Line_13", Number_Text(cover) + units.Measurement_Small);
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
  out.Keyed_Line("Results_Message_Line_14", Number_Text(*area) + unit);
  out.Keyed_Line("Results_Message_Line_15", Number_Text(*area * 0.6) + unit);
  out.Keyed_Line("Results_Message_Line_16", Number_Text(*area * 0.53) + unit);
  out.Keyed_Line("Results_Message_Line_17", Number_Text(*area * 0.4) + unit);
  out.Keyed_Line("Results_Message_Line_18", Number_Text(*area * 0.31) + unit);
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Overhead_Clearance_Results(Results_Builder& out, const Reference_Tables& tables) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Service_Drop_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  auto shown = [](const std::string& clearance) { return clearance.empty() ? std::string("N/A") : clearance; };
  out.Keyed_Line("Results_Message_Line_19", row->Reference);
  out.Keyed_Line("Results_Message_Line_20", shown(row->Feet_Horizontal));
  out.Keyed_Line("Results_Message_Line_20", shown(row->Meters_Horizontal));
  out.Keyed_Line("Results_Message_Line_21", shown(row->Feet_Vertical));
  out.Keyed_Line("Results_Message_Line_21", shown(row->Meters_Vertical));
  out.Input_Lines_As_Stored();
  return out.Finish();
}

Calculation_Results Box_Fill_Results(Results_Builder& out, const Reference_Tables& tables) {
  if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
  const auto* row = Row_With_Caption(tables.Box_Fill_Data, out.Caption(0));
  if (!row) return out.Alert(All_Inputs_Required);
  out.Keyed_Line("Results_Message_Line_22", Number_Text(row->CM_Cubed) + " cm\u00B3");
  out.Keyed_Line("Results_Message_Line_22", Number_Text(row->Inch_Cubed) + " in\u00B3");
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
  out.Line(out.Velmora_Text("Results_Message_Line_23"));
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
    for (size_t c = 0; c < Conductor_Rating_Captions.size(); ++c) {
      std::string value = "N/A";
      if (c < table.size())
        for (const auto& row : table[c].Conductor)
          if (row.Key == size) {
            value = Number_Text(row.Value);
            break;
          }
      out.Line(std::string(Conductor_Rating_Captions[c]) + ": " + value + amps);
    }
  };
  out.Line("");
  out.Keyed_Line("Results_Message_Line_24", "");
  column_lines(tables.Copper_Ampacity_Data);
  out.Line("");
  out.Keyed_Line("Results_Message_Line_25", "");
  column_lines(tables.Aluminum_Ampacity_Data);
  out.Input_Lines_As_Stored();
  return out.Finish();
}

}  // namespace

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

Calculation_Results Compute_Results(const Calculation_Definition& calculation, const Results_Array& values,
                                    const Reference_Tables& tables, const Text_Table& texts, const Units& units) {
  Results_Builder out(calculation, values, texts);
  switch (calculation.Position) {
    case Position::Conductor_Ampacity: return Conductor_Ampacity_Results(out, tables, texts, units);
    case Position::Motor_Full_Load_Current: return Motor_Results(out, tables, texts);
    case Position::Circular_Mils: return Circular_Mils_Results(out, tables);
    case Position::Conductor_Area: return Conductor_Area_Results(out, tables, units);
    case Position::Dwelling_Service:
      if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
      return Conductor_Pair_Results(out, &tables.Dwelling_Service_Data, 0);
    case Position::Grounding_Electrode: {
      if (!out.Has_All({0, 1})) return out.Alert(All_Inputs_Required);
      const std::vector<Conductor_Pair_Row>* rows = nullptr;
      switch (Entry_Number(texts, "Conductor_Material_List", out.Caption(0))) {
        case 1: rows = &tables.Copper_Electrode_Data; break;
        case 2: rows = &tables.Aluminum_Electrode_Data; break;
        default: break;
      }
      return Conductor_Pair_Results(out, rows, 1);
    }
    case Position::Equipment_Grounding:
      if (!out.Has_All({0})) return out.Alert(All_Inputs_Required);
      return Conductor_Pair_Results(out, &tables.Equipment_Grounding_Data, 0);
    case Position::Minimum_Cover: return Minimum_Cover_Results(out, tables, texts, units);
    case Position::Conduit_Area: return Conduit_Area_Results(out, tables, units);
    case Position::Overhead_Clearances: return Overhead_Clearance_Results(out, tables);
    case Position::Box_Fill: return Box_Fill_Results(out, tables);
    case Position::Enclosure_Types: return Enclosure_Results(out, tables, texts);
    case Position::Ampacity_Table: return Ampacity_Table_Results(out, tables, texts);
    default: return out.Alert(All_Inputs_Required);
  }
}

}  // namespace velmora
