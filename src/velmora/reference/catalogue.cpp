#include "velmora/reference/catalogue.h"

#include <algorithm>
#include <cctype>

namespace velmora {

namespace {

namespace Position = Calculation_Position;

Input_Definition List_Input(std::string_view title, std::string_view help, std::string_view list, int place,
                            bool sort = true, int font_size = 0, int depends_on = -1) {
  Input_Definition input;
  input.Kind = Input_Kind::List;
  input.Title_Key = title;
  input.Help_Key = help;
  input.List_Name = list;
  input.Form_Place = place;
  input.Sort = sort;
  input.Font_Size = font_size;
  input.Depends_On = depends_on;
  return input;
}

Input_Definition Number_Input(std::string_view title, std::string_view help, int place, Number_Default value,
                              bool temperature = false, bool whole = false, End_Unit unit = End_Unit::None) {
  Input_Definition input;
  input.Kind = Input_Kind::Number;
  input.Title_Key = title;
  input.Help_Key = help;
  input.Form_Place = place;
  input.Default = value;
  input.Temperature_End_Text = temperature;
  input.Disable_Decimal = whole;
  input.Unit = unit;
  return input;
}

Input_Definition Yes_No_Count(Input_Definition input) {
  input.Was_Yes_No = true;
  return input;
}

std::vector<Calculation_Definition> Make_Catalogue() {
  constexpr bool unsorted = false;
  std::vector<Calculation_Definition> all;
  all.push_back({Position::Conductor_Ampacity, 37, "Conductor_Ampacity_Main_Help",
                 {List_Input("Ampacity_Material_Title", "Ampacity_Material_Help", "Conductor_Material_List", 1),
                  List_Input("Ampacity_Rating_Title", "Ampacity_Rating_Help", "Conductor_Rating_List", 2, unsorted),
                  Number_Input("Ampacity_Amperage_Title", "Ampacity_Amperage_Help", 4, Number_Default::Zero),
                  Number_Input("Ampacity_Temperature_Title", "Ampacity_Temperature_Help", 6,
                               Number_Default::Ambient_Temperature, true),
                  Number_Input("Ampacity_Conductors_Title", "Ampacity_Conductors_Help", 7, Number_Default::Three, false,
                               true),
                  Number_Input("Ampacity_Parallel_Title", "Ampacity_Parallel_Help", 5, Number_Default::One, false,
                               true),
                  List_Input("Ampacity_Rooftop_Title", "Ampacity_Rooftop_Help", "Rooftop_List", 8, unsorted),
                  // After the others in the array, so that a calculation saved before it loads as it was.
                  List_Input("Ampacity_Termination_Title", "Ampacity_Termination_Help", "Termination_Rating_List", 3,
                             unsorted)}});
  all.push_back({Position::Motor_Full_Load_Current, 38, "Motor_FLA_Main_Help",
                 {List_Input("Motor_FLA_Type_Title", "Motor_FLA_Type_Help", "Motor_Type_List", 1),
                  List_Input("Motor_FLA_Horsepower_Title", "Motor_FLA_Horsepower_Help", "Motor_Horsepower_List", 2,
                             unsorted, 0, 0),
                  List_Input("Motor_FLA_Voltage_Title", "Motor_FLA_Voltage_Help", "Motor_Voltage_List", 3, unsorted,
                             0, 0)}});
  all.push_back({Position::Circular_Mils, 39, "Circular_Mils_Main_Help",
                 {List_Input("Circular_Mils_Size_Title", "Circular_Mils_Size_Help", "Conductor_Size_List", 1,
                             unsorted)}});
  all.push_back({Position::Conductor_Area, 40, "Conductor_Area_Main_Help",
                 {List_Input("Conductor_Area_Size_Title", "Conductor_Area_Size_Help", "Conductor_Size_List", 1,
                             unsorted),
                  List_Input("Conductor_Area_Insulation_Title", "Conductor_Area_Insulation_Help",
                             "Conductor_Insulation_List", 2)}});
  all.push_back({Position::Dwelling_Service, 41, "Dwelling_Service_Main_Help",
                 {List_Input("Dwelling_Service_Size_Title", "Dwelling_Service_Size_Help", "Dwelling_Size_List", 1)}});
  all.push_back({Position::Grounding_Electrode, 42, "Grounding_Electrode_Main_Help",
                 {List_Input("Grounding_Elecrode_Material_Title", "Grounding_Elecrode_Material_Help",
                             "Conductor_Material_List", 1),
                  List_Input("Grounding_Electrode_Size_Title", "Grounding_Electrode_Size_Help", "Feeder_Size_List", 2,
                             unsorted, 0, 0)}});
  all.push_back({Position::Equipment_Grounding, 43, "Equipment_Grounding_Main_Help",
                 {List_Input("Equipment_Grounding_Rating_Title", "Equipment_Grounding_Rating_Help", "OCPD_Size_List",
                             1, unsorted)}});
  all.push_back({Position::Minimum_Cover, 44, "Minimum_Ground_Cover_Main_Help",
                 {List_Input("Minimum_Cover_Location_Title", "Minimum_Cover_Location_Help", "Location_List", 1, true,
                             12),
                  List_Input("Minimum_Cover_Method_Title", "Minimum_Cover_Method_Help", "Method_List", 2, true,
                             12)}});
  all.push_back({Position::Conduit_Area, 45, "Conduit_Area_Main_Help",
                 {List_Input("Conduit_Area_Type_Title", "Conduit_Area_Type_Help", "Conduit_Type_List", 1),
                  List_Input("Conduit_Area_Size_Title", "Conduit_Area_Size_Help", "Conduit_Size_List", 2,
                             unsorted)}});
  all.push_back({Position::Overhead_Clearances, 46, "Service_Drop_Main_Help",
                 {List_Input("Service_Drop_Location_Title", "Service_Drop_Location_Help", "Drop_Location_List", 1,
                             true, 12)}});
  all.push_back({Position::Box_Fill, 47, "Box_Fill_Main_Help",
                 {List_Input("Box_Fill_Size_Title", "Box_Fill_Size_Help", "Box_Fill_List", 1, unsorted)}});
  all.push_back({Position::Enclosure_Types, 48, "NEMA_Enclosure_Main_Help",
                 {List_Input("NEMA_Enclosure_Use_Title", "NEMA_Enclosure_Use_Help", "Enclosure_Use_List", 1),
                  List_Input("NEMA_Enclosure_Environment_Title", "NEMA_Enclosure_Environment_Help",
                             "Enclosure_Envionment_List", 2, true, 12, 0)}});
  all.push_back({Position::Ampacity_Table, 58, "Ampacity_Table_Main_Help",
                 {List_Input("Ampacity_Table_Conductor_Title", "Ampacity_Table_Conductor_Help", "Conductor_Size_List",
                             1, unsorted)}});
  constexpr bool whole = true;
  all.push_back({Position::Voltage_Drop, 59, "Voltage_Drop_Main_Help",
                 {List_Input("Voltage_Drop_System_Title", "Voltage_Drop_System_Help", "Voltage_Drop_System_List", 1,
                             unsorted),
                  List_Input("Voltage_Drop_Material_Title", "Voltage_Drop_Material_Help", "Conductor_Material_List", 2),
                  List_Input("Voltage_Drop_Size_Title", "Voltage_Drop_Size_Help", "Conductor_Size_List", 3, unsorted),
                  List_Input("Voltage_Drop_Raceway_Title", "Voltage_Drop_Raceway_Help", "Voltage_Drop_Raceway_List", 4,
                             unsorted, 12),
                  Number_Input("Voltage_Drop_Voltage_Title", "Voltage_Drop_Voltage_Help", 5, Number_Default::Zero,
                               false, false, End_Unit::Volts),
                  Number_Input("Voltage_Drop_Current_Title", "Voltage_Drop_Current_Help", 6, Number_Default::Zero,
                               false, false, End_Unit::Amps),
                  Number_Input("Voltage_Drop_Length_Title", "Voltage_Drop_Length_Help", 7, Number_Default::Zero,
                               false, false, End_Unit::Length),
                  Number_Input("Voltage_Drop_Power_Factor_Title", "Voltage_Drop_Power_Factor_Help", 8,
                               Number_Default::Power_Factor)}});
  all.push_back({Position::Motor_Branch_Circuit, 60, "Motor_Branch_Main_Help",
                 {List_Input("Motor_Branch_Type_Title", "Motor_Branch_Type_Help", "Motor_Type_List", 1),
                  List_Input("Motor_Branch_Horsepower_Title", "Motor_Branch_Horsepower_Help", "Motor_Horsepower_List",
                             2, unsorted, 0, 0),
                  List_Input("Motor_Branch_Voltage_Title", "Motor_Branch_Voltage_Help", "Motor_Voltage_List", 3,
                             unsorted, 0, 0),
                  List_Input("Motor_Branch_Design_Title", "Motor_Branch_Design_Help", "Motor_Design_List", 4, unsorted,
                             12),
                  List_Input("Motor_Branch_Device_Title", "Motor_Branch_Device_Help", "Motor_Device_List", 5, unsorted,
                             12),
                  List_Input("Motor_Branch_Service_Factor_Title", "Motor_Branch_Service_Factor_Help",
                             "Service_Factor_List", 6, unsorted),
                  List_Input("Motor_Branch_Material_Title", "Motor_Branch_Material_Help", "Conductor_Material_List",
                             7),
                  Number_Input("Motor_Branch_Nameplate_Title", "Motor_Branch_Nameplate_Help", 8, Number_Default::Zero,
                               false, false, End_Unit::Amps)}});
  // Each group of conductors has its own lists, so that Clear resets every one of them.
  // In the two-column landscape form a group is a count and an insulation on one row and
  // the size below; places 6 and 10 stay empty there.
  Calculation_Definition conduit_fill{Position::Conduit_Fill, 61, "Conduit_Fill_Main_Help",
                                      {List_Input("Conduit_Fill_Type_Title", "Conduit_Fill_Type_Help",
                                                  "Conduit_Type_List", 1),
                                       List_Input("Conduit_Fill_Size_Title", "Conduit_Fill_Size_Help",
                                                  "Conduit_Size_List", 2, unsorted)}};
  static constexpr std::string_view count_titles[] = {"Conduit_Fill_Count_1_Title", "Conduit_Fill_Count_2_Title",
                                                      "Conduit_Fill_Count_3_Title"};
  static constexpr std::string_view insulation_titles[] = {
      "Conduit_Fill_Insulation_1_Title", "Conduit_Fill_Insulation_2_Title", "Conduit_Fill_Insulation_3_Title"};
  static constexpr std::string_view size_titles[] = {"Conduit_Fill_Conductor_Size_1_Title",
                                                     "Conduit_Fill_Conductor_Size_2_Title",
                                                     "Conduit_Fill_Conductor_Size_3_Title"};
  static constexpr std::string_view insulation_lists[] = {"Conductor_Insulation_List", "Conductor_Insulation_List_2",
                                                          "Conductor_Insulation_List_3"};
  static constexpr std::string_view size_lists[] = {"Conductor_Size_List", "Conductor_Size_List_2",
                                                    "Conductor_Size_List_3"};
  for (int g = 0; g < 3; ++g) {
    const int place = 3 + 4 * g;
    conduit_fill.Inputs.push_back(Number_Input(count_titles[g], "Conduit_Fill_Count_Help", place,
                                               Number_Default::Zero, false, whole));
    conduit_fill.Inputs.push_back(
        List_Input(insulation_titles[g], "Conduit_Fill_Insulation_Help", insulation_lists[g], place + 1));
    conduit_fill.Inputs.push_back(
        List_Input(size_titles[g], "Conduit_Fill_Conductor_Size_Help", size_lists[g], place + 2, unsorted));
  }
  all.push_back(std::move(conduit_fill));
  all.push_back({Position::Box_Fill_Calculation, 62, "Box_Fill_Calculation_Main_Help",
                 {List_Input("Box_Fill_Box_Title", "Box_Fill_Box_Help", "Metal_Box_List", 1, unsorted, 12),
                  Number_Input("Box_Fill_Volume_Title", "Box_Fill_Volume_Help", 2, Number_Default::Zero, false, false,
                               End_Unit::Volume),
                  Number_Input("Box_Fill_Conductors_Title", "Box_Fill_Conductors_Help", 3, Number_Default::Zero, false,
                               whole),
                  List_Input("Box_Fill_Largest_Size_Title", "Box_Fill_Largest_Size_Help", "Box_Fill_List", 4,
                             unsorted),
                  List_Input("Box_Fill_Clamps_Title", "Box_Fill_Clamps_Help", "Cable_Clamps_List", 5, unsorted),
                  Number_Input("Box_Fill_Fittings_Title", "Box_Fill_Fittings_Help", 6, Number_Default::Zero, false,
                               whole),
                  Number_Input("Box_Fill_Yokes_Title", "Box_Fill_Yokes_Help", 7, Number_Default::Zero, false, whole),
                  Yes_No_Count(Number_Input("Box_Fill_Grounds_Title", "Box_Fill_Grounds_Help", 8,
                                            Number_Default::Zero, false, whole)),
                  List_Input("Box_Fill_Isolated_Title", "Box_Fill_Isolated_Help", "Isolated_Ground_List", 9,
                             unsorted),
                  // After the others in the array, so that a calculation saved before them loads as it was.
                  Number_Input("Box_Fill_Second_Conductors_Title", "Box_Fill_Second_Conductors_Help", 10,
                               Number_Default::Zero, false, whole),
                  List_Input("Box_Fill_Second_Size_Title", "Box_Fill_Second_Size_Help", "Box_Fill_List_2", 11,
                             unsorted),
                  List_Input("Box_Fill_Ground_Size_Title", "Box_Fill_Ground_Size_Help", "Box_Fill_List_3", 12,
                             unsorted)}});
  all.push_back({Position::Bonding_Jumper, 63, "Bonding_Jumper_Main_Help",
                 {List_Input("Bonding_Jumper_Material_Title", "Bonding_Jumper_Material_Help", "Conductor_Material_List",
                             1),
                  List_Input("Bonding_Jumper_Size_Title", "Bonding_Jumper_Size_Help", "Conductor_Size_List", 2,
                             unsorted),
                  Number_Input("Bonding_Jumper_Parallel_Title", "Bonding_Jumper_Parallel_Help", 3, Number_Default::One,
                               false, whole)}});
  all.push_back({Position::Working_Space, 64, "Working_Space_Main_Help",
                 {Number_Input("Working_Space_Voltage_Title", "Working_Space_Voltage_Help", 1, Number_Default::Zero,
                               false, false, End_Unit::Volts),
                  List_Input("Working_Space_Condition_Title", "Working_Space_Condition_Help",
                             "Working_Space_Condition_List", 2, unsorted, 12),
                  Number_Input("Working_Space_Width_Title", "Working_Space_Width_Help", 3, Number_Default::Zero, false,
                               false, End_Unit::Short_Length),
                  Number_Input("Working_Space_Height_Title", "Working_Space_Height_Help", 4, Number_Default::Zero,
                               false, false, End_Unit::Short_Length),
                  Number_Input("Working_Space_Rating_Title", "Working_Space_Rating_Help", 5, Number_Default::Zero,
                               false, false, End_Unit::Amps)}});
  all.push_back({Position::Wire_Size, 65, "Wire_Size_Main_Help",
                 {Number_Input("Wire_Size_Load_Title", "Wire_Size_Load_Help", 1, Number_Default::Zero, false, false,
                               End_Unit::Amps),
                  Number_Input("Wire_Size_Continuous_Title", "Wire_Size_Continuous_Help", 2, Number_Default::Zero,
                               false, false, End_Unit::Amps),
                  List_Input("Voltage_Drop_System_Title", "Voltage_Drop_System_Help", "Voltage_Drop_System_List", 3,
                             unsorted),
                  Number_Input("Voltage_Drop_Voltage_Title", "Wire_Size_Voltage_Help", 4, Number_Default::Zero, false,
                               false, End_Unit::Volts),
                  List_Input("Ampacity_Material_Title", "Wire_Size_Material_Help", "Conductor_Material_List", 5),
                  List_Input("Ampacity_Rating_Title", "Ampacity_Rating_Help", "Conductor_Rating_List", 6, unsorted),
                  List_Input("Ampacity_Termination_Title", "Ampacity_Termination_Help", "Termination_Rating_List", 7,
                             unsorted),
                  Number_Input("Ampacity_Temperature_Title", "Ampacity_Temperature_Help", 8,
                               Number_Default::Ambient_Temperature, true),
                  Number_Input("Ampacity_Conductors_Title", "Ampacity_Conductors_Help", 9, Number_Default::Three, false,
                               true),
                  Number_Input("Voltage_Drop_Length_Title", "Voltage_Drop_Length_Help", 10, Number_Default::Zero,
                               false, false, End_Unit::Length),
                  List_Input("Voltage_Drop_Raceway_Title", "Wire_Size_Raceway_Help", "Voltage_Drop_Raceway_List", 11,
                             unsorted, 12)}});
  return all;
}

template <typename Rows>
std::vector<std::string> Captions_Of(const Rows& rows) {
  std::vector<std::string> captions;
  for (const auto& row : rows) captions.push_back(row.Caption);
  return captions;
}

const Ampacity_Column* Column_With_Key(const Ampacity_Table& table, std::string_view key) {
  for (const auto& column : table)
    if (column.Key == key) return &column;
  return nullptr;
}

// Position (1-based) of `value` among the entries of a text list; 0 when it is none of them.
int Entry_Number(const std::vector<std::string>& entries, std::string_view value) {
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i] == value) return static_cast<int>(i) + 1;
  return 0;
}

std::vector<std::string> Motor_Voltages(int type_entry) {
  switch (type_entry) {
    case 1: return {"115", "200", "208", "230"};
    case 2: return {"115", "200", "208", "230", "460", "575", "2300"};
    case 3: return {"115", "230", "460", "575", "2300"};
    case 4: return {"90", "120", "180", "240", "500", "550"};
    default: return {};
  }
}

std::vector<std::string> Motor_Horsepowers(const Reference_Tables& tables, int type_entry) {
  switch (type_entry) {
    case 1: return Captions_Of(tables.Single_Phase_Motor_Data);
    case 2: return Captions_Of(tables.Three_Phase_Motor_Data);
    case 3: return Captions_Of(tables.Two_Phase_Motor_Data);
    case 4: return Captions_Of(tables.DC_Motor_Data);
    default: return {};
  }
}

// The captions of one list before any sorting.
std::vector<std::string> Raw_Captions(const Calculation_Definition& calculation, const Input_Definition& input,
                                      const Reference_Tables& tables, const Text_Table& texts,
                                      std::string_view parent_value) {
  const std::string_view name = input.List_Name;
  if (name == "Conductor_Material_List") return Velmora_List(texts, "Conductor_Material_List");
  if (name == "Termination_Rating_List") return Velmora_List(texts, "Termination_Rating_List");
  if (name == "Motor_Type_List") return Velmora_List(texts, "Motor_Type_Table");
  if (name == "Motor_Horsepower_List")
    return Motor_Horsepowers(tables, Entry_Number(Velmora_List(texts, "Motor_Type_Table"), parent_value));
  if (name == "Motor_Voltage_List")
    return Motor_Voltages(Entry_Number(Velmora_List(texts, "Motor_Type_Table"), parent_value));
  // The second and third conductor groups of the conduit fill take the same lists.
  if (name == "Conductor_Insulation_List_2" || name == "Conductor_Insulation_List_3")
    return Captions_Of(tables.Conductor_Area_Data);
  if (name == "Conductor_Size_List_2" || name == "Conductor_Size_List_3") return Captions_Of(tables.Circular_Mils_Data);
  if (name == "Conductor_Size_List") {
    if (calculation.Position == Position::Ampacity_Table) {
      std::vector<std::string> sizes;
      if (const auto* column = Column_With_Key(tables.Copper_Ampacity_Data, "75"))
        for (const auto& row : column->Conductor) sizes.push_back(row.Key);
      return sizes;
    }
    return Captions_Of(tables.Circular_Mils_Data);
  }
  if (name == "Conductor_Insulation_List") return Captions_Of(tables.Conductor_Area_Data);
  if (name == "Dwelling_Size_List") return Captions_Of(tables.Dwelling_Service_Data);
  if (name == "Feeder_Size_List") {
    switch (Entry_Number(Velmora_List(texts, "Conductor_Material_List"), parent_value)) {
      case 1: return Captions_Of(tables.Copper_Electrode_Data);
      case 2: return Captions_Of(tables.Aluminum_Electrode_Data);
      default: return {};
    }
  }
  if (name == "OCPD_Size_List") return Captions_Of(tables.Equipment_Grounding_Data);
  if (name == "Location_List") return Captions_Of(tables.Minimum_Cover_Data);
  if (name == "Method_List") return Velmora_List(texts, "Wiring_Method_Table");
  if (name == "Conduit_Type_List") return Captions_Of(tables.Conduit_Area_Data);
  if (name == "Conduit_Size_List") return {Conduit_Size_Captions.begin(), Conduit_Size_Captions.end()};
  if (name == "Drop_Location_List") return Captions_Of(tables.Service_Drop_Data);
  if (name == "Box_Fill_List" || name == "Box_Fill_List_2" || name == "Box_Fill_List_3")
    return {Box_Fill_Captions.begin(), Box_Fill_Captions.end()};
  if (name == "Enclosure_Use_List") return Velmora_List(texts, "Enclosure_Use_List");
  if (name == "Enclosure_Envionment_List") {
    switch (Entry_Number(Velmora_List(texts, "Enclosure_Use_List"), parent_value)) {
      case 1: return Captions_Of(tables.Enclosure_Data.Indoor.Locations);
      case 2: return Captions_Of(tables.Enclosure_Data.Outdoor.Locations);
      default: return {};
    }
  }
  if (name == "Voltage_Drop_System_List") return Velmora_List(texts, "Voltage_Drop_System_List");
  if (name == "Voltage_Drop_Raceway_List") return Velmora_List(texts, "Voltage_Drop_Raceway_List");
  if (name == "Working_Space_Condition_List") return Velmora_List(texts, "Working_Space_Condition_List");
  if (name == "Motor_Design_List") return Captions_Of(tables.Motor_Protection_Data);
  if (name == "Motor_Device_List") return Velmora_List(texts, "Motor_Device_List");
  if (name == "Service_Factor_List" || name == "Cable_Clamps_List" || name == "Isolated_Ground_List")
    return Velmora_List(texts, "Yes_No_List");
  if (name == "Metal_Box_List") {
    auto captions = Captions_Of(tables.Metal_Box_Data);
    captions.push_back(Text(texts, "Velmora", "Box_Fill_Other_Box"));
    return captions;
  }
  return {};
}

}  // namespace

std::vector<int> Calculation_Definition::Dependents_Of(int index) const {
  std::vector<int> dependents;
  for (size_t i = 0; i < Inputs.size(); ++i)
    if (Inputs[i].Depends_On == index) dependents.push_back(static_cast<int>(i));
  return dependents;
}

const std::vector<Calculation_Definition>& Calculation_Catalogue() {
  static const std::vector<Calculation_Definition> catalogue = Make_Catalogue();
  return catalogue;
}

std::vector<std::string> Calculation_Names(const Text_Table& texts) {
  std::vector<std::string> names;
  const auto& list = Text_Node(texts, {"Home_Scene", "Calculation_Lists", Edition_Icon_Number});
  for (int k = 1; k <= static_cast<int>(Calculation_Catalogue().size()); ++k) {
    const auto& node = Text_Node(list, {k});
    names.push_back(node.is_string() ? node.get<std::string>() : std::string());
  }
  return names;
}

std::string Calculation_Name(const Text_Table& texts, const Calculation_Definition& calculation) {
  const auto& node = Text_Node(texts, {"Home_Scene", "Calculation_Lists", Edition_Icon_Number, calculation.Position});
  return node.is_string() ? node.get<std::string>() : std::string();
}

const Calculation_Definition* Find_Calculation(const Text_Table& texts, std::string_view name) {
  const auto names = Calculation_Names(texts);
  for (size_t i = 0; i < names.size(); ++i)
    if (!names[i].empty() && names[i] == name) return &Calculation_Catalogue()[i];
  return nullptr;
}

const Calculation_Definition* Find_Calculation_By_Number(int calculation_number) {
  for (const auto& calculation : Calculation_Catalogue())
    if (calculation.Calculation_Number == calculation_number) return &calculation;
  return nullptr;
}

std::string Help_Window_Main_Text(const Text_Table& texts, const Calculation_Definition& calculation,
                                  Code_Edition edition) {
  std::string name = Calculation_Name(texts, calculation);
  for (size_t i = 0; i < name.size(); ++i) {
    auto& c = name[i];
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Latin letters with accents (á, é, ñ, ü ...): U+00E0 to U+00FE but the division sign,
    // two bytes in UTF-8, their capitals 0x20 below.
    const auto next = i + 1 < name.size() ? static_cast<unsigned char>(name[i + 1]) : 0;
    if (static_cast<unsigned char>(c) == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7)
      name[++i] = static_cast<char>(next - 0x20);
  }
  return name + ":\n\n" + Edition_Text(texts, "Velmora", calculation.Main_Help_Key, edition);
}

std::string Input_Title(const Text_Table& texts, const Input_Definition& input) {
  return Text(texts, "Velmora", input.Title_Key);
}

std::string Input_Help(const Text_Table& texts, const Input_Definition& input, Code_Edition edition) {
  return Edition_Text(texts, "Velmora", input.Help_Key, edition);
}

Option_List Build_Option_List(const Calculation_Definition& calculation, int input_index,
                              const Reference_Tables& tables, const Text_Table& texts,
                              std::string_view parent_value) {
  Option_List list;
  if (input_index < 0 || static_cast<size_t>(input_index) >= calculation.Inputs.size()) return list;
  const auto& input = calculation.Inputs[static_cast<size_t>(input_index)];
  if (input.Kind != Input_Kind::List) return list;
  // Choices with identities of their own come from the editions' data.
  const auto choices = Edition_Choices(input.List_Name, tables.Edition, texts);
  if (!choices.empty()) {
    for (const auto& choice : choices) list.push_back({choice.Caption, choice.Id, false});
  } else {
    for (auto& caption : Raw_Captions(calculation, input, tables, texts, parent_value))
      list.push_back({std::move(caption), "", false});
  }
  // Sorting changes only the order shown; lookups go by value.
  if (input.Sort)
    std::stable_sort(list.begin(), list.end(),
                     [](const Option_Entry& a, const Option_Entry& b) { return a.Caption < b.Caption; });
  return list;
}

Stored_Value Canonical_Value(const Calculation_Definition& calculation, size_t index, const Stored_Value& value) {
  if (index >= calculation.Inputs.size()) return value;
  const auto& input = calculation.Inputs[index];
  const auto* text = std::get_if<std::string>(&value);
  if (!text) return value;
  if (input.Kind == Input_Kind::List) return Canonical_Choice(input.List_Name, *text);
  if (input.Was_Yes_No && *text == "Yes") return 1.0;
  if (input.Was_Yes_No && *text == "No") return 0.0;
  return value;
}

Results_Array Canonical_Values(const Calculation_Definition& calculation, const Results_Array& values) {
  Results_Array canonical;
  for (size_t i = 0; i < values.size(); ++i) canonical.push_back(Canonical_Value(calculation, i, values[i]));
  return canonical;
}

Results_Array Translated_Values(const Calculation_Definition& calculation, const Results_Array& values,
                                const Text_Table& texts, const std::vector<const Text_Table*>& others,
                                Code_Edition edition) {
  Results_Array translated = values;
  if (others.empty()) return translated;
  const Reference_Tables tables = Build_Reference_Tables(texts, edition);
  std::vector<Reference_Tables> other_tables;
  for (const auto* other : others) other_tables.push_back(Build_Reference_Tables(*other, edition));
  auto text_at = [](const Results_Array& array, int index) {
    return index >= 0 && static_cast<size_t>(index) < array.size() ? Stored_Text(array[static_cast<size_t>(index)])
                                                                   : std::string();
  };
  // Inputs come after the inputs they depend on, so a parent is translated before its dependents.
  for (size_t i = 0; i < values.size() && i < calculation.Inputs.size(); ++i) {
    const auto& input = calculation.Inputs[i];
    const auto* text = std::get_if<std::string>(&values[i]);
    if (input.Kind != Input_Kind::List || !text || text->empty()) continue;
    if (!Edition_Choices(input.List_Name, edition).empty()) continue;  // identities, in no language
    const auto own = Raw_Captions(calculation, input, tables, texts, text_at(translated, input.Depends_On));
    if (std::find(own.begin(), own.end(), *text) != own.end()) continue;
    for (size_t k = 0; k < others.size(); ++k) {
      const auto theirs =
          Raw_Captions(calculation, input, other_tables[k], *others[k], text_at(values, input.Depends_On));
      const auto found = std::find(theirs.begin(), theirs.end(), *text);
      const auto place = static_cast<size_t>(found - theirs.begin());
      if (found == theirs.end() || place >= own.size()) continue;
      translated[i] = own[place];
      break;
    }
  }
  return translated;
}

std::string Shown_Value(const Calculation_Definition& calculation, size_t index, const Stored_Value& value,
                        Code_Edition edition, const Text_Table& texts) {
  const std::string text = Stored_Text(value);
  if (index >= calculation.Inputs.size() || calculation.Inputs[index].Kind != Input_Kind::List) return text;
  return Choice_Caption(calculation.Inputs[index].List_Name, text, edition, texts);
}

std::vector<std::string> Option_Captions(const Option_List& list) {
  std::vector<std::string> captions;
  for (const auto& entry : list) captions.push_back(entry.Caption);
  return captions;
}

Digit_Limit Digit_Limit_Of(const Input_Definition& input) {
  if (input.Disable_Decimal) return {3, 0};
  if (input.Temperature_End_Text) return {3, 1};
  if (input.Default == Number_Default::Power_Factor) return {1, 2};  // 0.85, 1

  return {5, 2};
}

Stored_Value Default_Value(const Input_Definition& input, const Units& units) {
  if (input.Kind == Input_Kind::List) return std::string();
  switch (input.Default) {
    case Number_Default::Zero: return 0.0;
    case Number_Default::One: return 1.0;
    case Number_Default::Three: return 3.0;
    case Number_Default::Power_Factor: return 0.85;
    case Number_Default::Ambient_Temperature:
      // A temperature unit the conversion does not know leaves the field at its blank default, 0.
      return units.Set_Temperature_Value(78).value_or(0.0);
  }
  return 0.0;
}

std::string End_Text(const Input_Definition& input, const Units& units) {
  if (input.Temperature_End_Text) return units.Temperature_Symbol;
  const bool metric = units.Measurement == "Metric";
  switch (input.Unit) {
    case End_Unit::None: return {};
    case End_Unit::Volts: return " V";
    case End_Unit::Amps: return " A";
    case End_Unit::Length: return metric ? " m" : " ft";
    case End_Unit::Volume: return metric ? " cm\u00B3" : " in\u00B3";
    case End_Unit::Short_Length: return metric ? " mm" : " in";
  }
  return {};
}

std::vector<std::string> Velmora_List(const Text_Table& texts, std::string_view name) {
  std::vector<std::string> entries;
  const auto& node = Text_Node(texts, {"Velmora", "Lists", name});
  if (!node.is_array()) return entries;
  for (const auto& entry : node) entries.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
  return entries;
}

}  // namespace velmora
