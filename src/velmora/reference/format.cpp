#include "velmora/reference/format.h"

#include <cctype>
#include <cstdio>

namespace velmora {

std::string Number_Text(double number) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.14g", number);
  return buffer;
}

std::string Format_Number(double number, bool comma) { return Format_Number(Number_Text(number), comma); }

std::string Format_Number(std::string_view text, bool comma) {
  std::string result(text);
  if (!comma || result.size() <= 3) return result;
  for (unsigned char c : result)
    if (std::isalpha(c)) return result;  // exponent notation, inf, nan or any word
  const auto point = result.find('.');
  // A decimal point among the first three characters means there are no thousands.
  if (point != std::string::npos && point < 3) return result;

  const std::string whole = result.substr(0, point);
  const std::string rest = point == std::string::npos ? std::string() : result.substr(point);
  std::string grouped;
  const size_t n = whole.size();
  for (size_t i = 0; i < n; ++i) {
    const size_t from_right = n - i;
    // A separator before every group of three counted from the right, except at the very
    // start and right after a leading minus sign.
    if (i > 0 && from_right % 3 == 0 && !(i == 1 && whole[0] == '-')) grouped += ',';
    grouped += whole[i];
  }
  return grouped + rest;
}

}  // namespace velmora
