/*
 * Splits the work in two: one function turns the viewport into plain numbers, the other applies
 * them to whichever pieces the caller passes. Both must run again after a rotation.
 */
#include "velmora/app/toolkit/list_window_layout.h"

#include <algorithm>

#include "velmora/app/toolkit/functions.h"

namespace velmora {

namespace {
constexpr float Button_Lift = 30;  // the buttons' centre line above the bottom of the screen
constexpr float Table_Gap = 30;    // between the table's bottom and that line
constexpr float Separator_Height = 2;
}  // namespace

List_Window_Layout Layout_List_Window(const stage::Viewport& vp, bool landscape) {
  List_Window_Layout l;
  // A 480 by 320 landscape view gives a 320 wide column with 80 free on each side.
  l.Width = landscape ? vp.visible_height : vp.visible_width;
  l.Left = vp.origin_x + (vp.visible_width - l.Width) / 2;
  l.Top = landscape ? 0.f : vp.origin_y + vp.visible_height / 3.5f;
  l.Band_Height = landscape ? 30.f : 40.f;
  l.Button_Y = vp.origin_y + vp.visible_height - Button_Lift;
  l.Table_Top = l.Top + l.Band_Height;
  // On a very short view the table shrinks to zero height, never negative.
  l.Table_Bottom = std::max(l.Table_Top, l.Button_Y - Table_Gap);
  l.Centre = l.Left + l.Width / 2;
  // In portrait the panel starts lower but keeps the full height, so it runs past the bottom edge.
  l.Panel_Height = vp.visible_height;
  return l;
}

void Place_List_Window(const List_Window_Layout& l, const List_Window_Pieces& p) {
  if (p.Panel) {
    // Corner coordinates: panel, band and separator need their anchor at (0, 0) beforehand.
    p.Panel->set_position(l.Left, l.Top);
    p.Panel->set_size(l.Width, l.Panel_Height);
  }
  if (p.Band) {
    p.Band->set_position(l.Left, l.Top);
    p.Band->set_size(l.Width, l.Band_Height);
  }
  if (p.Title) p.Title->set_position(l.Centre, l.Top + l.Band_Height / 2);
  if (p.Table) {
    p.Table->set_position(l.Left, l.Table_Top);
    p.Table->set_size(l.Width, l.Table_Bottom - l.Table_Top);
  }
  if (p.Separator) {
    p.Separator->set_position(l.Left, l.Table_Bottom);
    p.Separator->set_size(l.Width, Separator_Height);
  }
  if (p.Left_Button) p.Left_Button->Set_Properties({.X = l.Centre - l.Width / 4, .Y = l.Button_Y});
  if (p.Right_Button) p.Right_Button->Set_Properties({.X = l.Centre + l.Width / 4, .Y = l.Button_Y});
}

}  // namespace velmora
