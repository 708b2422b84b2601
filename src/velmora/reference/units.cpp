/*
 * Turns the settings' two unit texts into a length factor, suffixes and a symbol, and converts
 * temperatures to match. Derive_Units runs both setters on a default object; the conversions then
 * branch on the stored Temperature, so that setter must come before them.
 */
#include "velmora/reference/units.h"

#include <cmath>

namespace velmora {

void Units::Set_Measurement_Values(std::string_view measurement_setting) {
  if (measurement_setting == "Metric") {
    Measurement = "Metric";
    Measurement_Multiplier_Small = 2.54;
    Measurement_Small = " cm";
    Measurement_Area = " cm\u00B2";
  } else {
    Measurement = "Standard";
    Measurement_Multiplier_Small = 1;
    Measurement_Small = "\"";
    Measurement_Area = " in\u00B2";
  }
}

void Units::Set_Temperature_Unit(std::string_view temperature_setting) {
  // An unknown unit is kept as given: the symbol falls back to °F, yet Set_Temperature_Value then
  // yields nothing.
  Temperature = std::string(temperature_setting);
  Temperature_Symbol = temperature_setting == "Celsius" ? "\u00B0C" : "\u00B0F";
}

std::optional<double> Units::Set_Temperature_Value(double fahrenheit) const {
  // The write-back lands in this local copy, so the caller's number stays in Fahrenheit.
  Temperature_Value_Request request{fahrenheit};
  return Set_Temperature_Value(request);
}

std::optional<double> Units::Set_Temperature_Value(Temperature_Value_Request& request) const {
  if (Temperature == "Celsius") {
    // Nearest whole number, halves upwards; adding 0.0 keeps -0 from ever being shown.
    const double celsius = std::floor((request.Value - 32) * 0.55555555 + 0.5) + 0.0;
    request.Value = celsius;
    return celsius;
  }
  if (Temperature == "Fahrenheit") return request.Value;
  return std::nullopt;
}

double Units::Saved_Temperature(double value, std::string_view saved_unit) const {
  const bool known = [](std::string_view unit) { return unit == "Celsius" || unit == "Fahrenheit"; }(saved_unit);
  // Past this check the units differ, so a Celsius setting implies a Fahrenheit value and the
  // reverse: 86 °F gives floor(29.99 + 0.5 + 0.49), shown as 30, and 30 °C gives floor(86.5) = 86.
  if (!known || saved_unit == Temperature) return value;
  double converted = value;
  if (Temperature == "Celsius") converted = Set_Temperature_Value(value).value_or(value);
  if (Temperature == "Fahrenheit") converted = std::floor(value * 1.8 + 32 + 0.5) + 0.0;  // halves upwards, never -0
  // A huge value can overflow to infinity in the conversion; the saved number is then returned
  // unconverted.
  return std::isfinite(converted) ? converted : value;
}

Units Derive_Units(std::string_view measurement_setting, std::string_view temperature_setting) {
  Units units;
  units.Set_Measurement_Values(measurement_setting);
  units.Set_Temperature_Unit(temperature_setting);
  return units;
}

}  // namespace velmora
