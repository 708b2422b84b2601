#pragma once
// The stored value of an input control: a caption or typed text, or a default number.
// This is what the results read, what the Results_Array holds and what Load gives back.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace velmora {

using Stored_Value = std::variant<std::string, double>;
using Results_Array = std::vector<Stored_Value>;

// The value as stored, written as text (a number through Number_Text).
std::string Stored_Text(const Stored_Value& value);
// The value as a number: a number itself, or a text that reads wholly as a finite decimal
// number (surrounding blanks allowed); nothing otherwise.
std::optional<double> Stored_Number(const Stored_Value& value);
// The value as text with thousands separators (Format_Number with the comma on).
std::string Stored_Formatted(const Stored_Value& value);
// True for the empty text, the value of a selection control with nothing chosen.
bool Is_Empty(const Stored_Value& value);

nlohmann::json To_Json(const Stored_Value& value);
nlohmann::json To_Json(const Results_Array& values);

}  // namespace velmora
