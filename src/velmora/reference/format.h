#pragma once
// Numbers as the result texts and input fields show them.

#include <string>
#include <string_view>

namespace velmora {

// A number written with at most 14 significant digits, without trailing zeros or a
// trailing decimal point, in plain notation, or in exponent notation (1e+20, 1e-05)
// when its decimal exponent is below -4 or 14 or more.
std::string Number_Text(double number);

// The number as text (Number_Text), or a text unchanged; with `comma` the part before
// the decimal point is grouped by thousands ("1,234,567", "-1,234.5"). Nothing is rounded.
std::string Format_Number(double number, bool comma);
std::string Format_Number(std::string_view text, bool comma);

}  // namespace velmora
