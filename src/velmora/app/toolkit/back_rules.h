#pragma once
// The back key's choice, as an ordered table of rules over the windows' states: the
// first rule that holds decides. Kept apart from the windows themselves so that every
// branch can be checked from a plain description of what is on screen.

#include <string>
#include <vector>

namespace velmora {

// The life of every window: closed, opening (its animation in), open and settled,
// closing (its animation out). The window flags are read from it: `_Active` while open
// or closing (the alert: also while opening), `_Transition` while opening or closing.
enum class Window_Life { closed, opening, open, closing };

const char* Window_Life_Name(Window_Life state);
inline bool Is_Moving(Window_Life s) { return s == Window_Life::opening || s == Window_Life::closing; }
inline bool Is_Shown(Window_Life s) { return s != Window_Life::closed; }

// Everything the back key looks at.
struct Back_Situation {
  Window_Life Main_Menu = Window_Life::closed;
  Window_Life Secondary_Window = Window_Life::closed;
  Window_Life Settings_Selection = Window_Life::closed;
  Window_Life Help_Window = Window_Life::closed;
  Window_Life Results_Window = Window_Life::closed;
  Window_Life Save_Window = Window_Life::closed;
  Window_Life User_List = Window_Life::closed;
  Window_Life Keyboard = Window_Life::closed;
  Window_Life Alert = Window_Life::closed;
  Window_Life Load_Window = Window_Life::closed;
  Window_Life Calculator = Window_Life::closed;
  Window_Life Terms = Window_Life::closed;
  Window_Life Scene_Selection = Window_Life::closed;
  bool Alert_Is_Exit_Question = false;
  bool Scene_Changing = false;
  bool On_Home_Scene = false;
  bool Previous_Is_Home = false;
  bool Home_Entered = false;  // the home list has been offered at least once
};

enum class Back_Action {
  End_Application,
  Nothing_While_Moving,
  Close_Main_Menu,
  Close_Settings_Selection,
  Close_Help_Window,
  Close_Results_Window,
  Close_Save_Window,
  Close_User_List,
  Clear_Keyboard,
  Close_Alert,
  Close_Load_Window,
  Return_Home,
  Ask_To_Exit,
  Close_Calculator,
  Nothing,
};

const char* Back_Action_Name(Back_Action action);

struct Back_Rule {
  Back_Action Action;
  bool (*Holds)(const Back_Situation&);
};

// The rules in the order they are tried; the last always holds.
const std::vector<Back_Rule>& Back_Rules();
Back_Action Choose_Back_Action(const Back_Situation& situation);

}  // namespace velmora
