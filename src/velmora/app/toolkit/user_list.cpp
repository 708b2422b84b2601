// The selection control and its list window.

#include "velmora/app/toolkit/user_list.h"

#include "velmora/app/toolkit/functions.h"

namespace velmora {

std::shared_ptr<User_List> Functions::Create_User_List(const User_List_Parameters& parameters) {
  auto list = std::shared_ptr<User_List>(new User_List(*this));
  list->Parameters = parameters;
  return list;
}

std::string User_List::Get_Selection() const { return selection_; }
void User_List::Set_Selection(const std::string&) {}
void User_List::Clear_Selection() {}
void User_List::Set_Properties(const User_List_Properties&) {}
void User_List::Destroy() {}
std::string User_List::Face_Text() const { return selection_; }
void User_List::Show_Window() {}

}  // namespace velmora
