// Voltage drop, motor branch circuit, conduit fill and box fill: worked examples computed
// by hand from the code's tables, the limits that decide them, and their alerts.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <set>

#include "reference_fixture.h"
#include "velmora/reference/format.h"

namespace velmora {
namespace {

using fixture::Calculate;
using fixture::Conduit_Type;
using fixture::Value_After;
using fixture::Values_After;

constexpr int Voltage_Drop = 59, Motor_Branch = 60, Conduit_Fill = 61, Box_Fill = 62;

Units Metric() { return Derive_Units("Metric", "Fahrenheit"); }

const std::string Single = "Single Phase", Three = "Three Phase";
const std::string Copper = "Copper", Aluminum = "Aluminum";
const std::string PVC = "PVC Conduit (AC, Table 9)", Aluminum_Conduit = "Aluminum Conduit (AC, Table 9)",
                  Steel = "Steel Conduit (AC, Table 9)", DC = "DC Resistance (Table 8, Stranded)";

// The result lines that start with the caption of `key`, not counting the input lines.
std::vector<std::string> Result_Values(const Calculation_Results& results, std::string_view key) {
  Calculation_Results part = results;
  part.Results_Text = results.Results_Text.substr(0, results.Results_Text.find("\n\nUser Inputs: "));
  part.Working_Text = results.Working_Text.substr(0, results.Working_Text.find("\n\nUser Inputs: "));
  return Values_After(part, key);
}

void Expect_Alert(const Calculation_Results& results, const std::string& key) {
  EXPECT_TRUE(results.Is_Alert) << results.Results_Text;
  EXPECT_EQ(results.Alert_Text_Key, key);
  EXPECT_EQ(results.Alert_Title, "Please Try Again");
  EXPECT_FALSE(results.Alert_Text.empty()) << key << " has no text";
}

// ------------------------------------------------------------------ voltage drop

TEST(Voltage_Drop, WorkedExampleInTheWholeLayout) {
  // Table 8, 12 AWG stranded copper 1.98 ohm/kft: 2 x 1.98 x 16 x 100 / 1000 = 6.336 V, 5.28 %.
  // 10 AWG (1.24) gives 3.31 %, 8 AWG (0.778) 2.07 %: 8 AWG is the smallest within 3 %.
  const auto results = Calculate(Voltage_Drop, {Single, Copper, "12 AWG", DC, std::string("120"),
                                                std::string("16"), std::string("100")});
  ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
  EXPECT_EQ(results.Results_Text,
            "Voltage Drop\n\nVoltage drop 5.28% (6.34 V)\n\nResults: \n"
            "Voltage Drop: 6.34 V\n"
            "Voltage Drop in Percent: 5.28%\n"
            "Voltage at the Load: 113.66 V\n"
            "Ohms per 1000 ft Used: 1.98 (Chapter 9, Table 8, NEC 2023)\n"
            "DC Resistance, Chapter 9, Table 8 (power factor not used)\n"
            "\n"
            "Smallest Size for 3% or Less: 8 AWG\n"
            "Smallest Size to Carry 16 A (60\u00B0C, 110.14(C), 240.4(D)): 12 AWG\n"
            "Smallest Size for Both: 8 AWG\n"
            "\n" +
                fixture::Velmora_Text("Results_Message_Line_32") +
                "\n\nUser Inputs: \n"
                "System: Single Phase\n"
                "Conductor Material: Copper\n"
                "Conductor Size: 12 AWG\n"
                "Raceway or Resistance: DC Resistance (Table 8, Stranded)\n"
                "Source Voltage: 120 V\n"
                "Load Current: 16 A\n"
                "One-Way Length: 100 ft\n"
                "Power Factor: 0.85\n"
                "Code Release: NEC 2023");
  EXPECT_EQ(results.Answer, "Voltage drop 5.28% (6.34 V)");
  EXPECT_NE(results.Results_Text.find("210.19(A), informational note"), std::string::npos);
  EXPECT_EQ(results.Header_Text, "Voltage Drop Results");
  EXPECT_EQ(results.Calculation_Number, 59);
}

TEST(Voltage_Drop, WorkedExamples) {
  struct Case {
    std::string system, material, size, raceway;
    double volts, amps, length;
    std::string drop, percent, at_load, ohms, smallest;
    Units units = fixture::Standard_Fahrenheit();
    const char* ohms_key = "Results_Message_Line_30";
  };
  const Case cases[] = {
      // 1.732 x 150 x 0.08 x 300 / 1000 = 6.2352 V of 480; 3 % is 14.4 V, so Z <= 0.1848: 1 AWG (0.16).
      {Three, Copper, "4/0", Steel, 480, 150, 300, "6.24 V", "1.3%", "473.76 V", "0.08", "1 AWG"},
      // 2 x 50 x 0.3 x 150 / 1000 = 4.5 V of 240; 3 % is 7.2 V: 4 AWG aluminum in PVC (0.46).
      {Single, Aluminum, "2 AWG", PVC, 240, 50, 150, "4.5 V", "1.88%", "235.5 V", "0.3", "4 AWG"},
      // 6 AWG takes the majority's Z (0.45, not 0.44) in aluminum conduit: 0.9 V. 3 % of 120 V
      // is 3.6 V, so Z <= 1.8: 12 AWG copper (1.7), 10 AWG aluminum (1.8, exactly).
      {Single, Copper, "6 AWG", Aluminum_Conduit, 120, 10, 100, "0.9 V", "0.75%", "119.1 V", "0.45", "12 AWG"},
      {Single, Aluminum, "6 AWG", Steel, 120, 10, 100, "1.44 V", "1.2%", "118.56 V", "0.72", "10 AWG"},
      // 700 kcmil has no Table 9 row but a Table 8 one: 1.732 x 400 x 0.0184 x 500 / 1000 = 6.37 V;
      // 3 % (14.4 V) needs R <= 0.0416: 350 kcmil (0.0367), not 300 (0.0429).
      {Three, Copper, "700 KCMIL", DC, 480, 400, 500, "6.37 V", "1.33%", "473.63 V", "0.0184", "350 KCMIL"},
      // 30.48 m is 100 ft; the ohms are per kilometre (1.98 / 0.3048 = 6.496).
      {Single, Copper, "12 AWG", DC, 120, 16, 30.48, "6.34 V", "5.28%", "113.66 V", "6.496", "8 AWG", Metric(),
       "Voltage_Drop_Ohms_Per_Km"},
      // Nothing within 3 %: 1000 kcmil aluminum in steel still drops 66 %.
      {Three, Aluminum, "1000 KCMIL", Steel, 120, 1000, 1000, "79.67 V", "66.39%", "40.33 V", "0.046",
       "None in the table"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system + " " + c.material + " " + c.size + " " + c.raceway);
    const auto results = Calculate(Voltage_Drop, {c.system, c.material, c.size, c.raceway, c.volts, c.amps, c.length},
                                   c.units);
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_27"), c.drop);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_28"), c.percent);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_29"), c.at_load);
    EXPECT_EQ(Value_After(results, c.ohms_key), c.ohms);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_31"), c.smallest);
  }
  // The metric length is shown in metres, and nothing per 1000 ft.
  const auto metric = Calculate(Voltage_Drop, {Single, Copper, "12 AWG", DC, 120.0, 16.0, 30.48}, Metric());
  EXPECT_NE(metric.Results_Text.find("One-Way Length: 30.48 m"), std::string::npos);
  EXPECT_EQ(metric.Results_Text.find("1000 ft"), std::string::npos);
}

TEST(Voltage_Drop, APowerFactorOtherThanTable9sIsWorkedFromItsResistanceAndReactance) {
  // 12 AWG copper in PVC: Z at 0.85 is the printed 1.7; at 1.0 it is R = 2.0, about 18 % more.
  // At 0.7: 2.0 x 0.7 + 0.054 x 0.71414 = 1.43856.
  struct Case {
    Stored_Value pf;
    std::string raceway, ohms, percent, line;
  };
  const Case cases[] = {
      {0.85, PVC, "1.7", "4.53%", "Power Factor 0.85: Z of Chapter 9, Table 9"},
      {std::string(), PVC, "1.7", "4.53%", "Power Factor 0.85: Z of Chapter 9, Table 9"},  // saved before it was asked
      {1.0, PVC, "2", "5.33%", "Power Factor 1: Z = R cos\u03b8 + X sin\u03b8, Table 9"},
      {std::string("0.7"), PVC, "1.439", "3.84%", "Power Factor 0.7: Z = R cos\u03b8 + X sin\u03b8, Table 9"},
      // Steel conduit takes the steel reactance: 2.0 x 0.7 + 0.068 x 0.71414 = 1.44856.
      {0.7, Steel, "1.449", "3.86%", "Power Factor 0.7: Z = R cos\u03b8 + X sin\u03b8, Table 9"},
      // DC resistance does not depend on it.
      {1.0, DC, "1.98", "5.28%", "DC Resistance, Chapter 9, Table 8 (power factor not used)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Stored_Text(c.pf) + " " + c.raceway);
    const auto results = Calculate(Voltage_Drop, {Single, Copper, "12 AWG", c.raceway, 120.0, 16.0, 100.0, c.pf});
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_30"), c.ohms);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_28"), c.percent);
    const auto lines = fixture::Lines(results.Working_Text);
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
  }
  const auto& tables = fixture::Data().tables;
  EXPECT_NEAR(*Effective_Ohms(tables, 1, true, "12 AWG", 1.0) / *Effective_Ohms(tables, 1, true, "12 AWG", 0.85),
              2.0 / 1.7, 1e-12);
  EXPECT_FALSE(Effective_Ohms(tables, 1, false, "14 AWG", 1.0));  // no aluminum 14 AWG in Table 9
  EXPECT_FALSE(Effective_Ohms(tables, 1, true, "800 KCMIL", 1.0));
  for (const Stored_Value& pf : {Stored_Value(0.0), Stored_Value(-0.5), Stored_Value(1.01), Stored_Value(std::string("x"))})
    Expect_Alert(Calculate(Voltage_Drop, {Single, Copper, "12 AWG", PVC, 120.0, 16.0, 100.0, pf}),
                 std::holds_alternative<std::string>(pf) ? "Alert_Message_All_Inputs_Required"
                                                         : "Alert_Message_Power_Factor_Bad");
}

TEST(Voltage_Drop, TheSmallestSizeAlsoCarriesTheLoadAndIsNeverBelowTheGeneralWiringSizes) {
  struct Case {
    std::string material, raceway;
    double amps, length;
    std::string for_drop, to_carry, both;
  };
  const Case cases[] = {
      // 100 A over 10 ft: 14 AWG keeps the drop under 3 %, but 100 A needs 1 AWG at 60 C.
      {Copper, PVC, 100, 10, "14 AWG", "1 AWG", "1 AWG"},
      // 101 A: 75 C terminations, 2 AWG.
      {Copper, PVC, 101, 10, "14 AWG", "2 AWG", "2 AWG"},
      // Aluminum starts at 12 AWG even where Table 8's 18 AWG would keep the drop small.
      {Aluminum, DC, 1, 10, "12 AWG", "12 AWG", "12 AWG"},
      // 25 A: 10 AWG at 60 C; 200 ft at 3 % of 240 V asks Z <= 0.72, 8 AWG (0.69).
      {Copper, PVC, 25, 200, "8 AWG", "10 AWG", "8 AWG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.material + " " + Number_Text(c.amps) + " A");
    const auto results = Calculate(Voltage_Drop, {Single, c.material, "12 AWG", c.raceway, 240.0, c.amps, c.length});
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_31"), c.for_drop);
    EXPECT_EQ(Value_After(results, "Voltage_Drop_Both_Line"), c.both);
    const auto lines = fixture::Lines(results.Working_Text);
    const std::string carry_line = "Smallest Size to Carry " + Number_Text(c.amps) + " A (" +
                                   (c.amps <= 100 ? "60" : "75") + "\u00B0C, 110.14(C), 240.4(D)): " + c.to_carry;
    EXPECT_NE(std::find(lines.begin(), lines.end(), carry_line), lines.end()) << carry_line;
  }
}

TEST(Voltage_Drop, ExactlyThreePercentStillCounts) {
  // 2 x 10 x 1.8 x 100 / 1000 = 3.6 V, exactly 3 % of 120 V, for 10 AWG aluminum in PVC.
  const auto results = Calculate(Voltage_Drop, {Single, Aluminum, "10 AWG", PVC, 120.0, 10.0, 100.0});
  ASSERT_FALSE(results.Is_Alert);
  EXPECT_EQ(Value_After(results, "Results_Message_Line_28"), "3%");
  EXPECT_EQ(Value_After(results, "Results_Message_Line_31"), "10 AWG");
}

TEST(Voltage_Drop, Alerts) {
  struct Case {
    Results_Array values;
    std::string alert;
  };
  const Case cases[] = {
      {{Single, Copper, "12 AWG", DC, 120.0, 16.0}, "Alert_Message_All_Inputs_Required"},
      {{Single, "", "12 AWG", DC, 120.0, 16.0, 100.0}, "Alert_Message_All_Inputs_Required"},
      {{Single, Copper, "12 AWG", DC, std::string("12O"), 16.0, 100.0}, "Alert_Message_All_Inputs_Required"},
      {{Single, Copper, "12 AWG", DC, 0.0, 16.0, 100.0}, "Alert_Message_Voltage_Bad"},
      {{Single, Copper, "12 AWG", DC, -120.0, 16.0, 100.0}, "Alert_Message_Voltage_Bad"},
      {{Single, Copper, "12 AWG", DC, 120.0, 0.0, 100.0}, "Alert_Message_Current_Bad"},
      {{Single, Copper, "12 AWG", DC, 120.0, std::string("-5"), 100.0}, "Alert_Message_Current_Bad"},
      {{Single, Copper, "12 AWG", DC, 120.0, 16.0, 0.0}, "Alert_Message_Length_Bad"},
      {{Single, Copper, "12 AWG", DC, 120.0, 16.0, -1.0}, "Alert_Message_Length_Bad"},
      // Table 9 has no aluminum 14 AWG, no 700 to 900 kcmil and nothing above 1000 kcmil.
      {{Single, Aluminum, "14 AWG", PVC, 120.0, 16.0, 100.0}, "Alert_Message_Voltage_Drop_Size_Bad"},
      {{Three, Copper, "800 KCMIL", Steel, 480.0, 16.0, 100.0}, "Alert_Message_Voltage_Drop_Size_Bad"},
      {{Three, Copper, "1250 KCMIL", PVC, 480.0, 16.0, 100.0}, "Alert_Message_Voltage_Drop_Size_Bad"},
      {{Single, Copper, "18 AWG", Steel, 480.0, 16.0, 100.0}, "Alert_Message_Voltage_Drop_Size_Bad"},
      // 2 x 100 x 3.14 x 1000 / 1000 = 628 V: more than the source gives.
      {{Single, Copper, "14 AWG", DC, 120.0, 100.0, 1000.0}, "Alert_Message_Drop_Too_Large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    Expect_Alert(Calculate(Voltage_Drop, c.values), c.alert);
  }
}

// ------------------------------------------------------------------ motor branch circuit

const std::string Single_AC = "Single Phase AC", Three_AC = "Three Phase AC", DC_Motor = "Direct Current (DC)";
const std::string Single_Row = "Single-Phase Motors", Squirrel = "Squirrel Cage, Other Than Design B Energy-Efficient",
                  Design_B = "Design B Energy-Efficient", Synchronous = "Synchronous", Wound = "Wound Rotor",
                  DC_Row = "DC (Constant Voltage)";
const std::string Nontime = "Nontime-Delay Fuse", Dual = "Dual-Element (Time-Delay) Fuse",
                  Instantaneous = "Instantaneous-Trip Breaker", Inverse = "Inverse Time Breaker";

TEST(Motor_Branch, WorkedExamples) {
  struct Case {
    Results_Array values;  // type, hp, voltage, row, device, service factor, material, nameplate current
    std::string flc, ampacity, conductor_key, conductor, at_75, maximum, next, overload;
  };
  const std::string no_nameplate = "125% of the nameplate current (enter it for the rating)";
  const Case cases[] = {
      // 28 A: 35 A in the 60 °C column, 8 AWG (40), or 10 AWG (35) at 75 °C for a Design B, C or D
      // motor; 250 % = 70 A, a standard rating; the overload 125 % of the nameplate's 26.5 A.
      {{Three_AC, "10.00", "230", Squirrel, Inverse, "Yes", Copper, 26.5}, "28 A", "35 A", "Results_Message_Line_35",
       "8 AWG", "10 AWG", "70 A (250%)", "70 A", "33.13 A (125% of 26.5 A)"},
      // 175 % = 49 A, next fuse 50 A; 115 % of 27 A = 31.05 A.
      {{Three_AC, "10.00", "230", Squirrel, Dual, "No", Copper, std::string("27")}, "28 A", "35 A",
       "Results_Message_Line_35", "8 AWG", "10 AWG", "49 A (175%)", "50 A", "31.05 A (115% of 27 A)"},
      // 124 A: 155 A is over 100 A, so the 75 °C column: 2/0 copper (175), 3/0 aluminum (155, exactly).
      {{Three_AC, "100.0", "460", Wound, Nontime, "Yes", Copper, 120.0}, "124 A", "155 A", "Results_Message_Line_36",
       "2/0", "", "186 A (150%)", "200 A", "150 A (125% of 120 A)"},
      {{Three_AC, "100.0", "460", Squirrel, Nontime, "Yes", Aluminum, 0.0}, "124 A", "155 A",
       "Results_Message_Line_36", "3/0", "", "372 A (300%)", "400 A", no_nameplate},
      // 16 A: 20 A, 12 AWG copper at 60 °C exactly; 800 % = 128 A, next 150 A.
      {{Single_AC, "1.000", "115", Single_Row, Instantaneous, "No", Copper, 15.0}, "16 A", "20 A",
       "Results_Message_Line_35", "12 AWG", "", "128 A (800%)", "150 A", "17.25 A (115% of 15 A)"},
      // Design B energy-efficient: 1100 % of 7.6 A = 83.6 A, next 90 A.
      {{Three_AC, "5.000", "460", Design_B, Instantaneous, "Yes", Copper, 7.2}, "7.6 A", "9.5 A",
       "Results_Message_Line_35", "14 AWG", "14 AWG", "83.6 A (1100%)", "90 A", "9 A (125% of 7.2 A)"},
      // Direct current: 250 % instantaneous.
      {{DC_Motor, "5.000", "240", DC_Row, Instantaneous, "Yes", Copper, 19.0}, "20 A", "25 A",
       "Results_Message_Line_35", "10 AWG", "", "50 A (250%)", "50 A", "23.75 A (125% of 19 A)"},
      // Below 15 A fuses have the additional ratings 1, 3 and 6 A; in 2023 breakers and fuses
      // start at 10 A (15 A before, see the edition cases).
      {{Three_AC, "0.500", "460", Synchronous, Nontime, "Yes", Copper, 1.0}, "1.1 A", "1.375 A",
       "Results_Message_Line_35", "14 AWG", "", "3.3 A (300%)", "6 A", "1.25 A (125% of 1 A)"},
      // Saved before the nameplate current was asked.
      {{Three_AC, "0.500", "460", Synchronous, Inverse, "Yes", Copper}, "1.1 A", "1.375 A",
       "Results_Message_Line_35", "14 AWG", "", "2.75 A (250%)", "10 A", no_nameplate},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    const auto results = Calculate(Motor_Branch, c.values);
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_33"), c.flc);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_34"), c.ampacity);
    EXPECT_EQ(Value_After(results, c.conductor_key), c.conductor);
    EXPECT_EQ(Values_After(results, c.conductor_key == "Results_Message_Line_35" ? "Results_Message_Line_36"
                                                                               : "Results_Message_Line_35")
                  .size(),
              0u);
    EXPECT_EQ(Result_Values(results, "Motor_Branch_75_Line"),
              c.at_75.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.at_75});
    EXPECT_EQ(Value_After(results, "Results_Message_Line_37"), c.maximum);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_38"), c.next);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_39"), c.overload);
    EXPECT_EQ(results.Answer.rfind("Use " + c.conductor + " ", 0), 0u);
    EXPECT_NE(results.Answer.find("protection up to " + c.next), std::string::npos);
    // A calculation saved without the nameplate current gives it back as nothing entered.
    EXPECT_EQ(results.Values.size(), 8u);
    EXPECT_TRUE(std::equal(c.values.begin(), c.values.end(), results.Values.begin()));
  }
}

TEST(Motor_Branch, AboveOneThousandVoltsPartElevenAppliesInstead) {
  EXPECT_TRUE(Motor_Part_II_Applies(1000));
  EXPECT_FALSE(Motor_Part_II_Applies(1001));
  // 575 V still gets its answer; 2300 V gets the message, in either AC table.
  EXPECT_FALSE(Calculate(Motor_Branch, {Three_AC, "100.0", "575", Squirrel, Inverse, "Yes", Copper, 0.0}).Is_Alert);
  Expect_Alert(Calculate(Motor_Branch, {Three_AC, "100.0", "2300", Squirrel, Inverse, "Yes", Copper, 0.0}),
               "Alert_Message_Motor_Over_1000_V");
  Expect_Alert(Calculate(Motor_Branch, {"Two Phase AC", "100.0", "2300", Squirrel, Inverse, "Yes", Copper, 0.0}),
               "Alert_Message_Motor_Over_1000_V");
  EXPECT_NE(fixture::Velmora_Text("Alert_Message_Motor_Over_1000_V").find("430.224"), std::string::npos);
  // The full-load current calculation keeps its 2300 V currents.
  EXPECT_FALSE(Calculate(38, {Three_AC, "100.0", "2300"}).Is_Alert);
}

TEST(Motor_Branch, Alerts) {
  struct Case {
    Results_Array values;
    std::string alert;
  };
  const Case cases[] = {
      {{Three_AC, "", "", Squirrel, Inverse, "Yes", Copper}, "Alert_Message_All_Inputs_Required"},
      {{Three_AC, "10.00", "230", Squirrel, Inverse, "", Copper}, "Alert_Message_All_Inputs_Required"},
      {{Three_AC, "3.000", "115", Squirrel, Inverse, "Yes", Copper}, "Alert_Message_Horsepower_Bad"},
      // The Table 430.52 row must fit the motor type.
      {{Single_AC, "1.000", "115", Wound, Inverse, "Yes", Copper}, "Alert_Message_Motor_Design_Bad"},
      {{DC_Motor, "5.000", "240", Synchronous, Inverse, "Yes", Copper}, "Alert_Message_Motor_Design_Bad"},
      {{Three_AC, "10.00", "230", DC_Row, Inverse, "Yes", Copper}, "Alert_Message_Motor_Design_Bad"},
      {{Three_AC, "10.00", "230", Single_Row, Inverse, "Yes", Copper}, "Alert_Message_Motor_Design_Bad"},
      // 552 A x 1.25 = 690 A: more than 2000 kcmil copper at 75 °C (665).
      {{Three_AC, "200.0", "200", Squirrel, Inverse, "Yes", Copper}, "Alert_Message_Motor_Conductor_Missing"},
      {{Three_AC, "10.00", "230", Squirrel, Inverse, "Yes", Copper, -1.0}, "Alert_Message_Current_Bad"},
      {{Three_AC, "10.00", "230", Squirrel, Inverse, "Yes", Copper, std::string(".")},
       "Alert_Message_All_Inputs_Required"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    Expect_Alert(Calculate(Motor_Branch, c.values), c.alert);
  }
}

// ------------------------------------------------------------------ conduit fill

const std::string Half = "\u00BD\"", Three_Quarter = "\u00BE\"";

TEST(Conduit_Fill, WorkedExamples) {
  const std::string EMT = Conduit_Type(1);
  struct Case {
    Results_Array values;
    std::vector<std::string> groups;
    std::string total, conduit, used, allowed, fits, smallest;
    Units units = fixture::Standard_Fahrenheit();
  };
  const Case cases[] = {
      // 3 x 0.0133 + 1 x 0.0211 = 0.061 in² of 0.304: 20.07 %, four conductors at 40 %.
      {{EMT, Half, 3.0, "THHN", "12 AWG", 1.0, "THHN", "10 AWG", 0.0, "", ""},
       {"1: 3 x 0.0133 in\u00B2 = 0.0399 in\u00B2", "2: 1 x 0.0211 in\u00B2 = 0.0211 in\u00B2"},
       "0.061 in\u00B2", "0.304 in\u00B2", "20.07%", "40%", "Yes", Half},
      // One conductor at 53 %: 0.1855 is 61.02 % of ½ in.; ¾ in. holds 0.533 x 0.53 = 0.2825.
      {{EMT, Half, 1.0, "THHN", "1/0", 0.0, "", "", 0.0, "", ""},
       {"1: 1 x 0.1855 in\u00B2 = 0.1855 in\u00B2"}, "0.1855 in\u00B2", "0.304 in\u00B2", "61.02%", "53%", "No",
       Three_Quarter},
      // Two conductors at 31 %: 0.0732 of 0.09424 allowed. An empty first group is skipped.
      {{EMT, Half, 0.0, "", "", 0.0, "THHN", "", 2.0, "THHN", "8 AWG"},
       {"3: 2 x 0.0366 in\u00B2 = 0.0732 in\u00B2"}, "0.0732 in\u00B2", "0.304 in\u00B2", "24.08%", "31%", "Yes",
       Half},
      // Areas in cm² (x 6.4516), the percentage unchanged.
      {{EMT, Half, 3.0, "THHN", "12 AWG", 1.0, "THHN", "10 AWG", 0.0, "", ""},
       // Metric areas to four significant figures, as the table's own are given.
       {"1: 3 x 0.08581 cm\u00B2 = 0.2574 cm\u00B2", "2: 1 x 0.1361 cm\u00B2 = 0.1361 cm\u00B2"},
       "0.3935 cm\u00B2", "1.961 cm\u00B2", "20.07%", "40%", "Yes", Half, Metric()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    const auto results = Calculate(Conduit_Fill, c.values, c.units);
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Result_Values(results, "Results_Message_Line_40"), c.groups);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_41"), c.total);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_42"), c.conduit);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_43"), c.used);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_44"), c.allowed);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_45"), c.fits);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_46"), c.smallest);
    // The answer first: the fill against its limit, and where it is too full, the size that holds it.
    EXPECT_EQ(results.Answer, c.fits == "Yes" ? "Fits: " + c.used + " of " + c.allowed + " allowed"
                                              : "Too full: " + c.used + " of " + c.allowed + "; " + c.smallest +
                                                    " holds them");
  }
}

TEST(Conduit_Fill, TwelveFourteensFitHalfInchEmtAndThirteenDoNot) {
  // 40 % of 0.304 in² is 0.1216: 12 x 0.0097 = 0.1164 fits, 13 x 0.0097 = 0.1261 does not.
  const std::string EMT = Conduit_Type(1);
  const auto inside = Calculate(Conduit_Fill, {EMT, Half, 12.0, "THHN", "14 AWG", 0.0, "", "", 0.0, "", ""});
  const auto outside = Calculate(Conduit_Fill, {EMT, Half, 13.0, "THHN", "14 AWG", 0.0, "", "", 0.0, "", ""});
  EXPECT_EQ(Value_After(inside, "Results_Message_Line_45"), "Yes");
  EXPECT_EQ(Value_After(outside, "Results_Message_Line_45"), "No");
  EXPECT_EQ(Value_After(outside, "Results_Message_Line_46"), Three_Quarter);
}

TEST(Conduit_Fill, Alerts) {
  const std::string EMT = Conduit_Type(1), EB = Conduit_Type(12);
  struct Case {
    Results_Array values;
    std::string alert;
  };
  const Case cases[] = {
      {{"", Half, 3.0, "THHN", "12 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_All_Inputs_Required"},
      // A group with a count but no size, or no insulation.
      {{EMT, Half, 3.0, "THHN", "", 0.0, "", "", 0.0, "", ""}, "Alert_Message_All_Inputs_Required"},
      {{EMT, Half, 3.0, "", "12 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_All_Inputs_Required"},
      {{EMT, Half, 2.5, "THHN", "12 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_Count_Bad"},
      {{EMT, Half, 3.0, "THHN", "12 AWG", -1.0, "THHN", "12 AWG", 0.0, "", ""}, "Alert_Message_Count_Bad"},
      {{EMT, Half, 0.0, "THHN", "12 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_No_Conductors"},
      {{EMT, Half, 1.0, "RHH", "18 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_Insulation_Type_Bad"},
      {{EB, Half, 3.0, "THHN", "12 AWG", 0.0, "", "", 0.0, "", ""}, "Alert_Message_No_Conduit_Area"},
      // 40 x 0.3237 = 12.948 in²: more than 40 % of 4 in. EMT (5.9012).
      {{EMT, Half, 40.0, "THHN", "4/0", 0.0, "", "", 0.0, "", ""}, "Alert_Message_Conduit_Too_Small"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    Expect_Alert(Calculate(Conduit_Fill, c.values), c.alert);
  }
}

// ------------------------------------------------------------------ box fill

const std::string Other_Box = "Other Box (Volume Entered)";

TEST(Box_Fill, WorkedExamples) {
  struct Case {
    Results_Array values;  // box, volume, conductors, size, clamps, fittings, yokes, grounds, isolated
    std::vector<std::string> items;
    std::string total, box, fits, smallest;  // smallest "" when a box of the table is chosen
    Units units = fixture::Standard_Fahrenheit();
  };
  const Case cases[] = {
      // (4 + 1 clamp + 2 for the yoke + 1 ground) x 2.25 = 18 in³, exactly the box: it fits, and
      // the first of the 18.0 in³ boxes of the table is the smallest that does.
      {{Other_Box, 18.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"},
       {"4 x 2.25 in\u00B3 = 9 in\u00B3", "1 x 2.25 in\u00B3 = 2.25 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3",
        "1 x 2 x 2.25 in\u00B3 = 4.5 in\u00B3", "1 x 2.25 in\u00B3 = 2.25 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3"},
       "18 in\u00B3", "18 in\u00B3", "Yes", "4 x 1-1/4 Square, 18 in\u00B3"},
      // (2 + 2 + 1) x 2 = 10 in³ in a 3 x 2 x 2-1/2 device box (12.5); the typed volume is ignored.
      {{"3 x 2 x 2-1/2 Device", 99.0, 2.0, "14 AWG", "No", 0.0, 1.0, "Yes", "No"},
       {"2 x 2 in\u00B3 = 4 in\u00B3", "0 x 2 in\u00B3 = 0 in\u00B3", "0 x 2 in\u00B3 = 0 in\u00B3",
        "1 x 2 x 2 in\u00B3 = 4 in\u00B3", "1 x 2 in\u00B3 = 2 in\u00B3", "0 x 2 in\u00B3 = 0 in\u00B3"},
       "10 in\u00B3", "12.5 in\u00B3", "Yes", ""},
      // (3 + 2) x 2.25 = 11.25 in³ does not fit the 10.3 in³ device box.
      {{"4 x 2-1/8 x 1-1/2 Device", 0.0, 3.0, "12 AWG", "No", 0.0, 1.0, "No", "No"},
       {"3 x 2.25 in\u00B3 = 6.75 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3",
        "1 x 2 x 2.25 in\u00B3 = 4.5 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3", "0 x 2.25 in\u00B3 = 0 in\u00B3"},
       "11.25 in\u00B3", "10.3 in\u00B3", "No", ""},
      // An isolated set counts one more; a stud counts one: (6 + 1 + 1 + 1) x 2.5 = 22.5 in³.
      {{"4-11/16 x 1-1/4 Square", 0.0, 6.0, "10 AWG", "No", 1.0, 0.0, "Yes", "Yes"},
       {"6 x 2.5 in\u00B3 = 15 in\u00B3", "0 x 2.5 in\u00B3 = 0 in\u00B3", "1 x 2.5 in\u00B3 = 2.5 in\u00B3",
        "0 x 2 x 2.5 in\u00B3 = 0 in\u00B3", "1 x 2.5 in\u00B3 = 2.5 in\u00B3", "1 x 2.5 in\u00B3 = 2.5 in\u00B3"},
       "22.5 in\u00B3", "25.5 in\u00B3", "Yes", ""},
      // A typed 295 cm³ is 18.002 in³: the 18 in³ of the first example fit.
      // Under Metric every volume is in cm³ (2.25 in³ = 36.87 cm³).
      {{Other_Box, 295.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"},
       {"4 x 36.87 cm\u00B3 = 147.48 cm\u00B3", "1 x 36.87 cm\u00B3 = 36.87 cm\u00B3", "0 x 36.87 cm\u00B3 = 0 cm\u00B3",
        "1 x 2 x 36.87 cm\u00B3 = 73.74 cm\u00B3", "1 x 36.87 cm\u00B3 = 36.87 cm\u00B3",
        "0 x 36.87 cm\u00B3 = 0 cm\u00B3"},
       "295 cm\u00B3", "295 cm\u00B3", "Yes", "4 x 1-1/4 Square, 295 cm\u00B3", Metric()},
  };
  const char* item_keys[] = {"Results_Message_Line_47", "Results_Message_Line_48", "Results_Message_Line_49",
                             "Results_Message_Line_50", "Results_Message_Line_51", "Results_Message_Line_52"};
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    const auto results = Calculate(Box_Fill, c.values, c.units);
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    for (size_t i = 0; i < c.items.size(); ++i) EXPECT_EQ(Value_After(results, item_keys[i]), c.items[i]) << i;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_53"), c.total);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_54"), c.box);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_45"), c.fits);
    if (c.smallest.empty())
      EXPECT_TRUE(Values_After(results, "Results_Message_Line_55").empty());
    else
      EXPECT_EQ(Value_After(results, "Results_Message_Line_55"), c.smallest);
  }
}

TEST(Box_Fill, HowManyFitAtTheBoundaryAndConductorsOfTwoSizes) {
  struct Case {
    Results_Array values;  // ..., second-size count, second size, largest grounding conductor
    std::string total, fits, most, answer;
  };
  const Case cases[] = {
      // (4 + 1 clamp + 2 for the yoke + 1 ground) x 2.25 = 18 in³: exactly full, and no room for a fifth.
      {{Other_Box, 18.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, 1.0, "No"}, "18 in\u00B3", "Yes", "4 \u00D7 12 AWG",
       "Fits: up to 4 \u00D7 12 AWG"},
      {{Other_Box, 18.0, 5.0, "12 AWG", "Yes", 0.0, 1.0, 1.0, "No"}, "20.25 in\u00B3", "No", "4 \u00D7 12 AWG",
       "Too full: 4 \u00D7 12 AWG at most"},
      {{Other_Box, 17.99, 4.0, "12 AWG", "Yes", 0.0, 1.0, 1.0, "No"}, "18 in\u00B3", "No", "3 \u00D7 12 AWG",
       "Too full: 3 \u00D7 12 AWG at most"},
      // Each size at its own volume: 4 x 2 + 2 x 2.25, the clamp and yoke at the largest (3 x 2.25),
      // the ground at its own 14 AWG (2): 21.25 in³. Room for 14 AWG: 21.25 - 13.25 = 8 in³, four.
      {{Other_Box, 21.25, 4.0, "14 AWG", "Yes", 0.0, 1.0, 1.0, "No", 2.0, "12 AWG", "14 AWG"}, "21.25 in\u00B3",
       "Yes", "4 \u00D7 14 AWG", "Fits: up to 4 \u00D7 14 AWG"},
      // Without the grounding conductor's size it counts at the largest conductor: 21.5 in³.
      {{Other_Box, 21.25, 4.0, "14 AWG", "Yes", 0.0, 1.0, 1.0, "No", 2.0, "12 AWG", ""}, "21.5 in\u00B3", "No",
       "3 \u00D7 14 AWG", "Too full: 3 \u00D7 14 AWG at most"},
      // A yoke alone fits, with no room for a conductor.
      {{Other_Box, 5.0, 0.0, "12 AWG", "No", 0.0, 1.0, 0.0, "No"}, "4.5 in\u00B3", "Yes", "0 \u00D7 12 AWG",
       "Fits, with no room for a 12 AWG conductor"},
      // A typed volume with room for more conductors than can be counted: as many as an int holds.
      {{Other_Box, 1e160, 4.0, "12 AWG", "Yes", 0.0, 1.0, 1.0, "No"}, "18 in\u00B3", "Yes", "2147483647 \u00D7 12 AWG",
       "Fits: up to 2147483647 \u00D7 12 AWG"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    const auto results = Calculate(Box_Fill, c.values);
    ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
    EXPECT_EQ(Value_After(results, "Results_Message_Line_53"), c.total);
    EXPECT_EQ(Value_After(results, "Results_Message_Line_45"), c.fits);
    EXPECT_EQ(Value_After(results, "Box_Fill_Most_Line"), c.most + ", with everything else");
    EXPECT_EQ(results.Answer, c.answer);
  }
  // A second size needs its size.
  Expect_Alert(Calculate(Box_Fill, {Other_Box, 30.0, 4.0, "14 AWG", "Yes", 0.0, 1.0, 1.0, "No", 2.0, "", ""}),
               "Alert_Message_All_Inputs_Required");
  Expect_Alert(Calculate(Box_Fill, {Other_Box, 30.0, 4.0, "14 AWG", "Yes", 0.0, 1.0, 1.0, "No", -2.0, "12 AWG", ""}),
               "Alert_Message_Count_Bad");
}

TEST(Box_Fill, MetricFiguresNeverContradictTheAnswer) {
  // 22.5 in³ needed is 368.71 cm³; a box typed as 368.7 cm³ is 22.4996 in³ and too small. To
  // one decimal both read 368.7, so the figures take one more.
  const auto results =
      Calculate(Box_Fill, {Other_Box, 368.7, 6.0, "10 AWG", "No", 1.0, 0.0, 1.0, "Yes"}, Metric());
  ASSERT_FALSE(results.Is_Alert) << results.Alert_Text;
  EXPECT_EQ(Value_After(results, "Results_Message_Line_45"), "No");
  EXPECT_EQ(Value_After(results, "Results_Message_Line_53"), "368.71 cm\u00B3");
  EXPECT_EQ(Value_After(results, "Results_Message_Line_54"), "368.7 cm\u00B3");
  // Where one decimal already tells them apart, one is shown.
  const auto roomy = Calculate(Box_Fill, {Other_Box, 400.0, 6.0, "10 AWG", "No", 1.0, 0.0, 1.0, "Yes"}, Metric());
  EXPECT_EQ(Value_After(roomy, "Results_Message_Line_53"), "368.7 cm\u00B3");
  EXPECT_EQ(Value_After(roomy, "Results_Message_Line_45"), "Yes");
  // No line under Metric is in cubic inches.
  EXPECT_EQ(results.Working_Text.substr(0, results.Working_Text.find("User Inputs")).find("in\u00B3"),
            std::string::npos);
}

TEST(Box_Fill, Alerts) {
  struct Case {
    Results_Array values;
    std::string alert;
  };
  const Case cases[] = {
      {{Other_Box, 18.0, 4.0, "", "Yes", 0.0, 1.0, "Yes", "No"}, "Alert_Message_All_Inputs_Required"},
      {{"", 18.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"}, "Alert_Message_All_Inputs_Required"},
      {{Other_Box, 18.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", ""}, "Alert_Message_All_Inputs_Required"},
      {{Other_Box, 0.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"}, "Alert_Message_Box_Volume_Bad"},
      {{Other_Box, -3.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"}, "Alert_Message_Box_Volume_Bad"},
      {{Other_Box, 18.0, 1.5, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No"}, "Alert_Message_Count_Bad"},
      {{Other_Box, 18.0, 4.0, "12 AWG", "Yes", -1.0, 1.0, "Yes", "No"}, "Alert_Message_Count_Bad"},
      {{Other_Box, 18.0, 4.0, "12 AWG", "Yes", 0.0, 0.5, "Yes", "No"}, "Alert_Message_Count_Bad"},
      // 20 x 5 = 100 in³: more than the box and more than any box of the table (42 in³).
      {{Other_Box, 18.0, 20.0, "6 AWG", "No", 0.0, 0.0, "No", "No"}, "Alert_Message_Box_Too_Small"},
      {{"4-11/16 x 2-1/8 Square", 0.0, 20.0, "6 AWG", "No", 0.0, 0.0, "No", "No"}, "Alert_Message_Box_Too_Small"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(To_Json(c.values).dump());
    Expect_Alert(Calculate(Box_Fill, c.values), c.alert);
  }
  // A typed volume that holds more than any box of the table is answered, with no box to offer.
  const auto big = Calculate(Box_Fill, {Other_Box, 150.0, 20.0, "6 AWG", "No", 0.0, 0.0, "No", "No"});
  ASSERT_FALSE(big.Is_Alert);
  EXPECT_EQ(Value_After(big, "Results_Message_Line_55"), "None in the table");
}

// ------------------------------------------------------------------ every list, every setting

// Every option of every list of the four answers, with the typed values held at a plain
// case, in all four unit settings: with a result text, or with one of the expected alerts.
TEST(Circuit_Calculations, EveryOptionOfEveryListAnswersInEveryUnitSetting) {
  const std::map<int, std::set<std::string>> allowed = {
      {Voltage_Drop, {"Alert_Message_Voltage_Drop_Size_Bad", "Alert_Message_Drop_Too_Large"}},
      {Motor_Branch,
       {"Alert_Message_Horsepower_Bad", "Alert_Message_Motor_Design_Bad", "Alert_Message_Motor_Conductor_Missing",
        "Alert_Message_Motor_Over_1000_V"}},
      {Conduit_Fill,
       {"Alert_Message_Insulation_Type_Bad", "Alert_Message_No_Conduit_Area", "Alert_Message_Conduit_Too_Small"}},
      {Box_Fill, {}},
  };
  const std::map<int, Results_Array> base = {
      {Voltage_Drop, {Single, Copper, "12 AWG", DC, 240.0, 20.0, 50.0, 0.85}},
      {Motor_Branch, {Three_AC, "10.00", "230", Squirrel, Inverse, "Yes", Copper, 26.0}},
      {Conduit_Fill, {Conduit_Type(1), "1\"", 3.0, "THHN", "12 AWG", 1.0, "THHN", "10 AWG", 1.0, "THHN", "8 AWG"}},
      {Box_Fill, {Other_Box, 30.0, 4.0, "12 AWG", "Yes", 0.0, 1.0, "Yes", "No", 1.0, "14 AWG", "12 AWG"}},
  };
  int answered = 0;
  for (const auto& units : {Derive_Units("Standard", "Fahrenheit"), Derive_Units("Standard", "Celsius"),
                            Derive_Units("Metric", "Fahrenheit"), Derive_Units("Metric", "Celsius")}) {
    for (const auto& [number, values] : base) {
      const auto& calculation = fixture::Calculation(number);
      for (size_t i = 0; i < calculation.Inputs.size(); ++i) {
        if (calculation.Inputs[i].Kind != Input_Kind::List) continue;
        const int parent = calculation.Inputs[i].Depends_On;
        const auto options = Build_Option_List(calculation, static_cast<int>(i), fixture::Data().tables,
                                               fixture::Texts(),
                                               parent >= 0 ? Stored_Text(values[static_cast<size_t>(parent)]) : "");
        EXPECT_FALSE(options.empty()) << number << " input " << i;
        for (const auto& option : options) {
          Results_Array trial = values;
          ASSERT_LT(i, trial.size()) << number << ": the base values must cover every input";
          trial[i] = option.Caption;
          const auto results = Compute_Results(calculation, trial, fixture::Data().tables, fixture::Texts(), units);
          if (results.Is_Alert) {
            EXPECT_TRUE(allowed.at(number).count(results.Alert_Text_Key))
                << number << ": " << results.Alert_Text_Key << " for " << To_Json(trial).dump();
            continue;
          }
          ++answered;
          // Values come back as stored: a choice with an identity as the identity.
          EXPECT_EQ(results.Values, Canonical_Values(calculation, trial));
          static const std::regex not_a_number("\\b(nan|inf)\\b|-0\\b");
          EXPECT_FALSE(std::regex_search(results.Results_Text, not_a_number)) << To_Json(trial).dump();
        }
      }
    }
  }
  EXPECT_GT(answered, 400);
}

}  // namespace
}  // namespace velmora
