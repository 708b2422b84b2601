// The calculator overlay.

#include "velmora/app/calculator/calculator.h"

#include "velmora/app/app.h"

namespace velmora {

struct Calculator::State {};

Calculator::Calculator(App& a) : app(a) {}
Calculator::~Calculator() = default;

void Calculator::Show_Calculator() {}
void Calculator::Destroy() {}
bool Calculator::Calculator_Orientation_Handler(const Orientation_Request&) { return true; }
void Calculator::Press_Key(const std::string&) {}

}  // namespace velmora
