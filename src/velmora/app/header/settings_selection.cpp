// The settings selection window.

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

struct Settings_Selection_State {};

void Header::Show_Settings_Selection_Window(const Settings_Selection_Request&) {}

}  // namespace velmora
