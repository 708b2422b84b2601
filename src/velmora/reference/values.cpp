/*
 * Reads a stored control value, held as either text or a double, in the forms callers need: plain
 * text, number, formatted text or JSON. The functions branch on the alternative held, and
 * std::get<double> is reached only once text has been ruled out. Stored_Number alone parses text
 * strictly, while To_Json writes text as a string even when it looks numeric.
 */
#include "velmora/reference/values.h"

#include <cctype>
#include <cmath>
#include <cstdlib>

#include "velmora/reference/format.h"

namespace velmora {

std::string Stored_Text(const Stored_Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  return Number_Text(std::get<double>(value));
}

std::optional<double> Stored_Number(const Stored_Value& value) {
  if (const auto* number = std::get_if<double>(&value)) {
    if (!std::isfinite(*number)) return std::nullopt;
    return *number;
  }
  const std::string& text = std::get<std::string>(value);
  size_t begin = 0, end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  if (begin == end) return std::nullopt;
  // Decimal notation only: no hexadecimal, no words such as inf or nan.
  bool digit = false;
  // This filter runs before strtod, which would accept "0x10" or "inf"; it also refuses "1,000" at
  // the comma.
  for (size_t i = begin; i < end; ++i) {
    const char c = text[i];
    if (std::isdigit(static_cast<unsigned char>(c))) digit = true;
    else if (c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E') return std::nullopt;
  }
  if (!digit) return std::nullopt;
  const std::string trimmed = text.substr(begin, end - begin);
  char* stop = nullptr;
  const double number = std::strtod(trimmed.c_str(), &stop);
  // The parse must use up the whole text: "1-2" passes the filter but stops after the 1, and
  // "1e999" overflows to infinity, so both give nothing.
  if (stop != trimmed.c_str() + trimmed.size() || !std::isfinite(number)) return std::nullopt;
  return number;
}

std::string Stored_Formatted(const Stored_Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return Format_Number(*text, true);
  return Format_Number(std::get<double>(value), true);
}

bool Is_Empty(const Stored_Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  // A number is never empty, not even 0, and neither is text made only of blanks.
  return text && text->empty();
}

nlohmann::json To_Json(const Stored_Value& value) {
  if (const auto* text = std::get_if<std::string>(&value)) return *text;
  const double number = std::get<double>(value);
  // Whole numbers are written as integers (3, not 3.0), as the saved documents hold them.
  if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e15)
    return static_cast<long long>(number);
  // Fractions and magnitudes from 1e15 up stay doubles; that bound also keeps the cast above
  // within long long.
  return number;
}

nlohmann::json To_Json(const Results_Array& values) {
  // Starting from an explicit array makes an empty list come out as [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& value : values) list.push_back(To_Json(value));
  return list;
}

}  // namespace velmora
