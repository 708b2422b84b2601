#pragma once
// The unit values derived from the settings: lengths, areas and the temperature unit.
// The header and the calculations read them from here, so there is one place that
// decides what "Metric" and "Celsius" mean.

#include <optional>
#include <string>
#include <string_view>

namespace velmora {

struct Temperature_Value_Request {
  double Value = 0;  // degrees Fahrenheit; holds the converted value after a Celsius conversion
};

struct Units {
  std::string Measurement = "Standard";           // system in force, "Standard" or "Metric"
  double Measurement_Multiplier_Small = 1;        // inches to the small length unit
  std::string Measurement_Small = "\"";           // suffix of small lengths (the inch mark, no space)
  std::string Measurement_Area = " in\u00B2";     // suffix of areas
  std::string Temperature = "Fahrenheit";         // the settings' temperature unit, as stored
  std::string Temperature_Symbol = "\u00B0F";     // "°F" or "°C"

  // Derives the measurement fields from the settings' `Measurement`: exactly "Metric"
  // gives metric units, anything else standard ones.
  void Set_Measurement_Values(std::string_view measurement_setting);
  // Takes the settings' `Temperature` and sets the symbol: "°C" for "Celsius", else "°F".
  void Set_Temperature_Unit(std::string_view temperature_setting);

  // A Fahrenheit temperature in the unit of the settings: unchanged for "Fahrenheit",
  // (Value - 32) x 0.55555555 rounded to a whole number for "Celsius" (the factor is the
  // one the results have always used, not exactly 5/9), nothing for any other unit.
  std::optional<double> Set_Temperature_Value(double fahrenheit) const;
  // The same; a Celsius result is also written back into the request's `Value`.
  std::optional<double> Set_Temperature_Value(Temperature_Value_Request& request) const;

  // A temperature saved under the unit `saved_unit` ("Fahrenheit" or "Celsius") in the
  // unit of the settings, in whole degrees as the input field shows them, so that the
  // same inputs give the same answer. The same unit, or one either side does not know
  // (an entry saved before units were recorded), leaves the value as saved.
  double Saved_Temperature(double value, std::string_view saved_unit) const;
};

Units Derive_Units(std::string_view measurement_setting, std::string_view temperature_setting);

}  // namespace velmora
