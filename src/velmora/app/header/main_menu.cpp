// The main menu and its secondary window.

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

struct Main_Menu_State {};
struct Secondary_Window_State {};

void Header::Show_Main_Menu_Window() {}
void Header::Refresh_Menu_Text() {}
void Header::Refresh_Menu_Colors() {}
void Header::Show_Main_Menu_Secondary_Window(const Secondary_Window_Request&) {}

}  // namespace velmora
