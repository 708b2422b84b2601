// The help window.

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

struct Help_Window_State {};

void Header::Show_Help_Window(const Help_Window_Request&) {}

}  // namespace velmora
