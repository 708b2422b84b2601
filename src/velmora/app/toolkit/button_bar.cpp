// The calculation button bar and the question before Clear.

#include "velmora/app/toolkit/button_bar.h"

#include "velmora/app/toolkit/functions.h"

namespace velmora {

std::shared_ptr<Calculation_Button_Bar> Functions::Show_Calculation_Button_Bar() {
  return std::shared_ptr<Calculation_Button_Bar>(new Calculation_Button_Bar(*this));
}

void Functions::Show_Clear_Fields_Alert() {}

void Calculation_Button_Bar::Disable_Button(const std::vector<std::string>&) {}
void Calculation_Button_Bar::Enable_Button(const std::vector<std::string>&) {}
void Calculation_Button_Bar::Destroy(const Button_Bar_Destroy_Options&) {}
bool Calculation_Button_Bar::Button_Enabled(const std::string&) const { return true; }

}  // namespace velmora
