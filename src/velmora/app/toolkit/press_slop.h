#pragma once
// Every press slop and travel of the application, in one place. A finger that moves
// farther than these from where it went down has not pressed.

#include <limits>

#include "stage/core/press.h"
#include "stage/widgets/table_view.h"

namespace velmora::slop {

// The common button, the selection control and the input field (face and help icon),
// the main menu's entries, the secondary window's buttons and the header's menu and
// calculator buttons: moving away ends the press.
inline constexpr stage::Press_Slop Button{.vertical = 15, .horizontal = 45};
// The calculation button bar: the release point alone decides.
inline constexpr stage::Press_Slop Button_Bar{.vertical = 25, .horizontal = 25, .edge_inside = false};
// The on-screen keyboard's keys.
inline constexpr stage::Press_Slop Keyboard_Key{.vertical = 20, .horizontal = 20, .edge_inside = false};
// The calculator's keys: they show up again beyond it, and act only when lifted inside.
inline constexpr stage::Press_Slop Calculator_Key{.vertical = 45, .horizontal = 60, .edge_inside = false};
// A row of a selection list, the load window or the list of other applications is chosen only when the
// finger lifted less than this above or below where it went down.
inline constexpr stage::Press_Slop Row_Choice{.vertical = 50, .edge_inside = false};
// A vertical move of more than this turns a touch on a list's rows into a scroll, as
// phones do: the drag threshold of the selection list, the load window and the list of
// other applications.
inline constexpr float Row_Scroll_Start = 10;

// Whether a touch of a list's row chooses the row: the finger lifted over it, after a
// press or a quick tap, less than Row_Choice from where it went down.
inline bool Row_Chosen(const stage::Row_Touch& touch) {
  return (touch.phase == stage::Row_Phase::release || touch.phase == stage::Row_Phase::tap) &&
         Row_Choice.inside(touch.touch);
}

}  // namespace velmora::slop
