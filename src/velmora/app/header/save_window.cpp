// The Save Calculation window.

#include "velmora/app/app.h"
#include "velmora/app/header.h"

namespace velmora {

struct Save_Window_State {};

}  // namespace velmora
