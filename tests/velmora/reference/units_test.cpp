#include "velmora/reference/units.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

TEST(Units, MeasurementSettingGivesTheUnits) {
  struct Case {
    const char* setting;
    const char* measurement;
    double multiplier;
    const char* small;
    const char* area;
  };
  const Case cases[] = {
      {"Standard", "Standard", 1, "\"", " in\u00B2"},
      {"Metric", "Metric", 2.54, " cm", " cm\u00B2"},
      {"", "Standard", 1, "\"", " in\u00B2"},        // anything but "Metric" is standard
      {"metric", "Standard", 1, "\"", " in\u00B2"},  // the comparison is exact
  };
  for (const auto& c : cases) {
    const Units units = Derive_Units(c.setting, "Fahrenheit");
    EXPECT_EQ(units.Measurement, c.measurement) << c.setting;
    EXPECT_EQ(units.Measurement_Multiplier_Small, c.multiplier) << c.setting;
    EXPECT_EQ(units.Measurement_Small, c.small) << c.setting;
    EXPECT_EQ(units.Measurement_Area, c.area) << c.setting;
  }
}

TEST(Units, SwitchingBackToStandardRestoresEveryField) {
  Units units = Derive_Units("Metric", "Celsius");
  units.Set_Measurement_Values("Standard");
  const Units standard;
  EXPECT_EQ(units.Measurement, standard.Measurement);
  EXPECT_EQ(units.Measurement_Multiplier_Small, standard.Measurement_Multiplier_Small);
  EXPECT_EQ(units.Measurement_Small, standard.Measurement_Small);
  EXPECT_EQ(units.Measurement_Area, standard.Measurement_Area);
}

TEST(Units, TemperatureSymbolFollowsTheSetting) {
  EXPECT_EQ(Derive_Units("Standard", "Fahrenheit").Temperature_Symbol, "\u00B0F");
  EXPECT_EQ(Derive_Units("Standard", "Celsius").Temperature_Symbol, "\u00B0C");
  EXPECT_EQ(Derive_Units("Standard", "Kelvin").Temperature_Symbol, "\u00B0F");
}

TEST(Units, CelsiusConversionRoundsWithTheEightFivesFactor) {
  const Units celsius = Derive_Units("Standard", "Celsius");
  const std::pair<double, double> cases[] = {
      {78, 26}, {32, 0}, {212, 100}, {0, -18}, {86, 30},
      // the correction-factor bounds the ampacity calculation converts
      {50, 10}, {51, 11}, {59, 15}, {60, 16}, {176, 80}, {177, 81}, {185, 85},
      {31.5, 0},  // rounds to zero, never to a negative zero
  };
  for (const auto& [fahrenheit, expected] : cases) {
    const auto value = celsius.Set_Temperature_Value(fahrenheit);
    ASSERT_TRUE(value.has_value()) << fahrenheit;
    EXPECT_EQ(*value, expected) << fahrenheit;
    EXPECT_FALSE(std::signbit(*value) && *value == 0) << fahrenheit;
  }
}

TEST(Units, ConversionWritesBackOnlyForCelsius) {
  Temperature_Value_Request request{78};
  EXPECT_EQ(Derive_Units("Standard", "Celsius").Set_Temperature_Value(request), 26);
  EXPECT_EQ(request.Value, 26);

  Temperature_Value_Request unchanged{78};
  EXPECT_EQ(Derive_Units("Standard", "Fahrenheit").Set_Temperature_Value(unchanged), 78);
  EXPECT_EQ(unchanged.Value, 78);

  Temperature_Value_Request unknown{78};
  EXPECT_FALSE(Derive_Units("Standard", "Kelvin").Set_Temperature_Value(unknown).has_value());
  EXPECT_EQ(unknown.Value, 78);
}

TEST(Units, ASavedTemperatureComesBackInWholeDegreesOfTheUnitInForce) {
  struct Case {
    const char* in_force;
    double saved;
    const char* saved_unit;
    double expected;
  };
  const Case cases[] = {
      {"Fahrenheit", 40, "Celsius", 104},   {"Fahrenheit", 26, "Celsius", 79},  // 78.8
      {"Fahrenheit", 0, "Celsius", 32},     {"Fahrenheit", -18, "Celsius", 0},  // -0.4, never -0
      {"Fahrenheit", 36.4, "Celsius", 98},  // 97.52
      {"Celsius", 104, "Fahrenheit", 40},   {"Celsius", 78, "Fahrenheit", 26},
      {"Celsius", 97.5, "Fahrenheit", 36},
      // The same unit, or a unit it does not know, leaves the value exactly as saved.
      {"Celsius", 36.4, "Celsius", 36.4},   {"Fahrenheit", 77.7, "Fahrenheit", 77.7},
      {"Fahrenheit", 40, "", 40},           {"Fahrenheit", 40, "Kelvin", 40},
      {"Kelvin", 40, "Celsius", 40},
      {"Fahrenheit", 1e308, "Celsius", 1e308},  // no whole degrees beyond what a number holds
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.saved_unit) + " " + std::to_string(c.saved) + " under " + c.in_force);
    const double value = Derive_Units("Standard", c.in_force).Saved_Temperature(c.saved, c.saved_unit);
    EXPECT_EQ(value, c.expected);
    EXPECT_FALSE(std::signbit(value) && value == 0);
  }
}

}  // namespace
}  // namespace velmora
