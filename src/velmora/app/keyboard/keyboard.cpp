// The on-screen keyboard.

#include "velmora/app/keyboard/keyboard.h"

#include "velmora/app/app.h"

namespace velmora {

struct Keyboard::State {};

Keyboard::Keyboard(App& a) : app(a) {}
Keyboard::~Keyboard() = default;

void Keyboard::Show_User_Input(const Show_User_Input_Request&) {}
void Keyboard::Clear_Keyboard() {}
void Keyboard::Grab_Key_Input(std::string_view) {}
Stored_Value Keyboard::Edited_Value() const { return 0.0; }

}  // namespace velmora
