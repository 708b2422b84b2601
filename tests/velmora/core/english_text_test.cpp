// Every text key the interface looks up must be present in the English table, as
// loaded from the shipped resources.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "velmora/core/language_handler.h"

using nlohmann::json;

namespace {

const velmora::Text_Table& English() {
  static const velmora::Text_Table table = velmora::Language_Handler().Load_External_Language({.Number = 1});
  return table;
}

struct Section_Keys {
  const char* section;
  std::vector<std::string> keys;
};

const std::vector<Section_Keys>& Text_Keys() {
  static const std::vector<Section_Keys> keys = [] {
    std::vector<Section_Keys> k = {
        {"Whats_New", {"Whats_New_Title", "Whats_New_Message"}},
        {"Common_Text",
         {"Alert_Please_Try_Again_Text", "Amperage", "Amps", "Cancel_Text", "Clear_Text", "Close_Text", "Edit",
          "Email_Text", "Error", "No_Selection", "No_Text", "Results", "Results_Title", "Save_Text", "Selection",
          "User_Input", "Yes_Text"}},
        {"Calculation_Save_Load",
         {"Load_Window_Title", "Save_Header_Title", "Save_Window_Text", "No_Saved_Values_Found",
          "Alert_Title_Save_Successful", "Alert_Message_Not_Enough_Characters", "Alert_Message_Existing_Name_Found",
          "Alert_Message_Save_Successful_1", "Alert_Message_Save_Successful_2", "Save_Window_Limit_Text_1",
          "Save_Window_Limit_Text_2", "Alert_Message_Too_Many_Characters_1", "Alert_Message_Too_Many_Characters_2",
          "Unreadable_Saved_Values_1", "Partly_Unreadable_Saved_Values_1", "Unreadable_Saved_Values_2",
          "Unreadable_Saved_Values_Left"}},
        {"Clear_Fields", {"Header_Title_Text", "Message_Clear_Text"}},
        {"Home_Scene", {"Exit_Alert_Header_Text", "Exit_Alert_Message_Text", "Search_Placeholder", "Favourites_Heading",
                        "Recent_Heading", "All_Heading", "No_Match", "Favourite_Add", "Favourite_Remove", "Saved_Button",
                        "Saved_List_Title", "Saved_Search_Placeholder", "Saved_No_Match"}},
        {"Keyboard_Widget", {"Delete_Text", "Done_Text", "Input_Text"}},
        {"Main_Menu",
         {"Settings_Button_Text", "Contact_Us_Button_Text", "Rate_Us_Button_Text", "More_Apps_Button_Text",
          "Copyright_Information_Text"}},
        {"Settings",
         {"Alert_Message_Favourite_Not_Saved", "Language_Settings_Text", "Code_Settings_Text", "Measurement_Settings_Text", "Temperature_Settings_Text",
          "Theme_Settings_Text", "Restore_Settings_Text", "Reset_Tutorials_Text", "Restore_Settings_Alert_Header_Text",
          "Restore_Settings_Alert_Message_Text", "Reset_Tutorials_Alert_Header_Text",
          "Reset_Tutorials_Alert_Message_Text", "Selection_Header_Text", "Selection_Cancel_Button_Text",
          "Selection_Save_Button_Text"}},
        {"Terms_And_Conditions", {"Header_Text", "Message_Text", "Accept_Button_Text", "Decline_Button_Text"}},
    };
    // The calculation scene's texts.
    Section_Keys velmora{"Velmora", {}};
    for (const char* stem :
         {"Ampacity_Amperage", "Ampacity_Conductors", "Ampacity_Material", "Ampacity_Parallel", "Ampacity_Rating",
          "Ampacity_Table_Conductor", "Ampacity_Temperature", "Box_Fill_Size", "Circular_Mils_Size",
          "Conductor_Area_Insulation", "Conductor_Area_Size", "Conduit_Area_Size", "Conduit_Area_Type",
          "Dwelling_Service_Size", "Equipment_Grounding_Rating", "Grounding_Elecrode_Material",
          "Grounding_Electrode_Size", "Minimum_Cover_Location", "Minimum_Cover_Method", "Motor_FLA_Horsepower",
          "Motor_FLA_Type", "Motor_FLA_Voltage", "NEMA_Enclosure_Environment", "NEMA_Enclosure_Use",
          "Service_Drop_Location"}) {
      velmora.keys.push_back(std::string(stem) + "_Title");
      velmora.keys.push_back(std::string(stem) + "_Help");
    }
    for (const char* key :
         {"Ampacity_Table_Main_Help", "Box_Fill_Main_Help", "Circular_Mils_Main_Help", "Conductor_Ampacity_Main_Help",
          "Conductor_Area_Main_Help", "Conduit_Area_Main_Help", "Dwelling_Service_Main_Help",
          "Equipment_Grounding_Main_Help", "Grounding_Electrode_Main_Help", "Minimum_Ground_Cover_Main_Help",
          "Motor_FLA_Main_Help", "NEMA_Enclosure_Main_Help", "Service_Drop_Main_Help",
          "Alert_Message_All_Inputs_Required", "Alert_Message_Conductor_Size_Missing", "Alert_Message_Conduit_Size_Bad",
          "Alert_Message_Correction_Missing", "Alert_Message_Horsepower_Bad", "Alert_Message_Insulation_Type_Bad",
          "Alert_Message_No_Conduit_Area"})
      velmora.keys.push_back(key);
    for (int line = 1; line <= 26; ++line) velmora.keys.push_back("Results_Message_Line_" + std::to_string(line));
    k.push_back(velmora);
    return k;
  }();
  return keys;
}

// A list of texts at a path, holding at least `minimum` entries.
struct Text_List {
  std::vector<velmora::Text_Path_Step> path;
  size_t minimum;
};

bool Is_Text_List(const json& node, size_t minimum) {
  if (!node.is_array() || node.size() < minimum) return false;
  for (const auto& entry : node)
    if (!entry.is_string()) return false;
  return true;
}

const json& Node_At(const std::vector<velmora::Text_Path_Step>& path) {
  const json* node = &English();
  static const json null_node;
  for (const auto& step : path) {
    node = &velmora::Text_Node(*node, {step});
    if (node->is_null()) return null_node;
  }
  return *node;
}

std::string Path_Name(const std::vector<velmora::Text_Path_Step>& path) {
  std::string name;
  for (const auto& step : path) name += (name.empty() ? "" : ".") + (step.key.empty() ? "[" + std::to_string(step.index) + "]" : step.key);
  return name;
}

}  // namespace

TEST(English_Text, EveryNamedTextKeyIsPresent) {
  std::vector<std::string> missing;
  for (const auto& [section, keys] : Text_Keys())
    for (const auto& key : keys)
      if (!velmora::Text_Node(English(), {section, std::string_view(key)}).is_string()) missing.push_back(std::string(section) + "." + key);
  EXPECT_TRUE(missing.empty()) << [&] {
    std::string all;
    for (const auto& m : missing) all += "\n  " + m;
    return "missing texts:" + all;
  }();
}

TEST(English_Text, EveryNamedListIsPresent) {
  const std::vector<Text_List> lists = {
      {{"Email_Subjects"}, 14},
      {{"Email_Bodies"}, 14},
      {{"Individual_Applications_List"}, 3},
      {{"Home_Scene", "Calculation_Lists", 3}, 13},
      {{"Home_Scene", "Icon_Text"}, 3},
      {{"Settings", "Lists", "Settings_Measurement_List"}, 2},
      {{"Settings", "Lists", "Settings_Theme_List"}, 2},
      {{"Conduit_Fill", "Lists", "Conduit_Type_Table"}, 13},
      {{"Velmora", "Lists", "Aluminum_Electrode_Table"}, 7},
      {{"Velmora", "Lists", "Copper_Electrode_Table"}, 7},
      {{"Velmora", "Lists", "Conductor_Material_List"}, 2},
      {{"Velmora", "Lists", "Enclosure_Indoor_Table"}, 11},
      {{"Velmora", "Lists", "Enclosure_Outdoor_Table"}, 8},
      {{"Velmora", "Lists", "Enclosure_Use_List"}, 1},
      {{"Velmora", "Lists", "Minimum_Cover_Table"}, 7},
      {{"Velmora", "Lists", "Motor_Type_Table"}, 1},
      {{"Velmora", "Lists", "Service_Drop_Table"}, 20},
      {{"Velmora", "Lists", "Wiring_Method_Table"}, 1},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(Path_Name(list.path));
    EXPECT_TRUE(Is_Text_List(Node_At(list.path), list.minimum));
  }
  EXPECT_TRUE(English()["More_Applications_List"].is_array());
  EXPECT_TRUE(English()["More_Applications_List_Android"].is_array());
}

TEST(English_Text, FixedTextsReadExactly) {
  const auto& t = English();
  EXPECT_EQ(velmora::Text(t, "Whats_New", "Whats_New_Title"), "What's New");
  EXPECT_EQ(velmora::Text(t, "Whats_New", "Whats_New_Message"),
            "- CODE EDITIONS -\n\nThe answers now follow {edition}, and every result names the edition and the "
            "tables it comes from.\n\nTo answer from NEC 2014, 2017, 2020 or 2023: Menu, Settings, Code Release.");
  const auto& number = velmora::Text_Node(t, {"Whats_New", "Whats_New_Settings_Number"});
  ASSERT_TRUE(number.is_number());
  EXPECT_EQ(number.get<double>(), 2000);

  const std::vector<std::pair<const char*, const char*>> common = {
      {"Yes_Text", "Yes"}, {"No_Text", "No"}, {"Cancel_Text", "Cancel"}, {"Close_Text", "Close"},
      {"Clear_Text", "Clear"}, {"Save_Text", "Save"}, {"Email_Text", "Email"}, {"Edit", "Edit"}, {"Error", "Error"},
      {"Alert_Please_Try_Again_Text", "Please Try Again"}, {"Results", "Results: "}, {"Results_Title", "Results"},
      {"Amperage", "Amperage: "}, {"Amps", " Amps"}, {"User_Input", "User Inputs: "}, {"No_Selection", "No Selection"},
      {"Selection", " Selection"}};
  for (const auto& [key, text] : common) EXPECT_EQ(velmora::Text(t, "Common_Text", key), text) << key;

  const std::vector<std::pair<const char*, const char*>> save_load = {
      {"Load_Window_Title", "Load Calculation"},
      {"Save_Header_Title", "Save Calculation"},
      {"Save_Window_Text", "Calculation Save Name:"},
      {"No_Saved_Values_Found", "There are no calculations to load..."},
      {"Alert_Title_Save_Successful", "Save Successful"},
      {"Alert_Message_Not_Enough_Characters",
       "The calculation save name must contain more than 3 characters. All spaces at the beginning and end of the "
       "name are removed so these will not count."},
      {"Alert_Message_Existing_Name_Found",
       "The name that was input already exists. Please select no and choose another name or select yes to overwrite "
       "the existing calculation data.\n\nOverwrite Data?"},
      {"Alert_Message_Save_Successful_1", "The calculation has been successfully saved using the name: "},
      {"Alert_Message_Save_Successful_2",
       ". This saved file can be retrieved by touching the folder icon in the calculation scene."}};
  for (const auto& [key, text] : save_load) EXPECT_EQ(velmora::Text(t, "Calculation_Save_Load", key), text) << key;

  EXPECT_EQ(velmora::Text_Node(t, {"Email_Subjects", 5}), "Electrical Velmora Support");
  EXPECT_EQ(velmora::Text_Node(t, {"Email_Bodies", 5}), "");
  EXPECT_EQ(velmora::Text_Node(t, {"Individual_Applications_List", 3}), "Velmora");
  // The measurement entries are stored as they read and compared with "Metric"; entry 1 of the
  // theme list stands for "Dark", entry 2 for "Light".
  EXPECT_EQ(velmora::Text_Node(t, {"Settings", "Lists", "Settings_Measurement_List"}), json({"Standard", "Metric"}));
  EXPECT_EQ(velmora::Text_Node(t, {"Settings", "Lists", "Settings_Theme_List"}), json({"Dark", "Light", "Sunlight"}));
}
