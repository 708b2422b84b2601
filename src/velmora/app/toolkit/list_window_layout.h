#pragma once
// The frame the selection list window and the load window share: a panel as wide as
// the screen from a third of the way down in portrait, a centred column as wide as the
// portrait screen from the top in landscape; a band with the title, the table of rows,
// a separator under it and two buttons near the bottom.

#include "stage/core/content.h"
#include "stage/core/display.h"
#include "stage/widgets/table_view.h"

namespace velmora {

class Common_Button;

struct List_Window_Layout {
  float Left = 0, Top = 0, Width = 0;  // the panel
  float Band_Height = 0;
  float Table_Top = 0, Table_Bottom = 0;
  float Button_Y = 0;                  // centre line of both buttons
  float Centre = 0;                    // the panel's centre across
  float Panel_Height = 0;
};

struct List_Window_Pieces {
  stage::Rect* Panel = nullptr;
  stage::Rect* Band = nullptr;
  stage::Text* Title = nullptr;
  stage::Table_View* Table = nullptr;
  stage::Rect* Separator = nullptr;
  Common_Button* Left_Button = nullptr;   // a quarter of the panel left of its centre
  Common_Button* Right_Button = nullptr;  // and right of it
};

List_Window_Layout Layout_List_Window(const stage::Viewport& viewport, bool landscape);
// Places every piece that is there.
void Place_List_Window(const List_Window_Layout& layout, const List_Window_Pieces& pieces);

}  // namespace velmora
