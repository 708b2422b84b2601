// The load window.

#include "velmora/app/toolkit/functions.h"

namespace velmora {

void Functions::Show_Load_Window() {}

}  // namespace velmora
