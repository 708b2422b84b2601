#pragma once
// The Save Calculation window: opened by the results window's Save, it asks for a name
// and stores the calculation's inputs under it in the saved calculations.

namespace velmora {

class Header;

// Installs the window's opening operation in the header (Show_Save_Calculation_Window).
// Its close operation and layout step are installed by the window itself while it is
// open; while it is closed they do nothing. Safe to call again.
void Install_Save_Calculation_Window(Header& header);

}  // namespace velmora
