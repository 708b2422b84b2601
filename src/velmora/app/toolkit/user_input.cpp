// The numeric input field.

#include "velmora/app/toolkit/user_input.h"

#include "velmora/app/toolkit/functions.h"

namespace velmora {

std::shared_ptr<User_Input> Functions::Create_User_Input(const User_Input_Parameters& parameters) {
  auto input = std::shared_ptr<User_Input>(new User_Input(*this));
  input->Parameters = parameters;
  return input;
}

void User_Input::Set_Selection(const std::optional<Stored_Value>&) {}
Stored_Value User_Input::Get_Selection() const { return value_; }
std::optional<double> User_Input::Get_Selection_As_Number() const { return std::nullopt; }
std::string User_Input::Get_Selection_With_Commas() const { return ""; }
void User_Input::Clear_Selection() {}
void User_Input::Disable() {}
void User_Input::Enable() {}
bool User_Input::Enabled() const { return true; }
void User_Input::Set_Properties(const User_Input_Properties&) {}
void User_Input::Destroy() {}
std::string User_Input::Shown_Text() const { return ""; }

}  // namespace velmora
