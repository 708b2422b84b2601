// The results window.

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

struct Results_Window_State {};

void Header::Show_Results_Window(const Results_Window_Request&) {}

}  // namespace velmora
