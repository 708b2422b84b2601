#include "velmora/app/toolkit/back_rules.h"

namespace velmora {

const char* Window_Life_Name(Window_Life state) {
  switch (state) {
    case Window_Life::closed: return "closed";
    case Window_Life::opening: return "opening";
    case Window_Life::open: return "open";
    case Window_Life::closing: return "closing";
  }
  return "closed";
}

const char* Back_Action_Name(Back_Action action) {
  switch (action) {
    case Back_Action::End_Application: return "End_Application";
    case Back_Action::Nothing_While_Moving: return "Nothing_While_Moving";
    case Back_Action::Close_Main_Menu: return "Close_Main_Menu";
    case Back_Action::Close_Settings_Selection: return "Close_Settings_Selection";
    case Back_Action::Close_Help_Window: return "Close_Help_Window";
    case Back_Action::Close_Results_Window: return "Close_Results_Window";
    case Back_Action::Close_Save_Window: return "Close_Save_Window";
    case Back_Action::Close_User_List: return "Close_User_List";
    case Back_Action::Clear_Keyboard: return "Clear_Keyboard";
    case Back_Action::Close_Alert: return "Close_Alert";
    case Back_Action::Close_Load_Window: return "Close_Load_Window";
    case Back_Action::Return_Home: return "Return_Home";
    case Back_Action::Ask_To_Exit: return "Ask_To_Exit";
    case Back_Action::Close_Calculator: return "Close_Calculator";
    case Back_Action::Nothing: return "Nothing";
  }
  return "Nothing";
}

namespace {

using S = Back_Situation;
using W = Window_Life;

bool Open(W w) { return w == W::open; }

// Every window the back key knows, for the rules that ask whether anything moves or is open.
template <class F>
bool Any_Window(const S& s, F test) {
  for (W w : {s.Main_Menu, s.Secondary_Window, s.Settings_Selection, s.Help_Window, s.Results_Window, s.Save_Window,
              s.User_List, s.Keyboard, s.Alert, s.Load_Window, s.Calculator, s.Terms, s.Scene_Selection})
    if (test(w)) return true;
  return false;
}

bool No_Alert(const S& s) { return s.Alert == W::closed; }

}  // namespace

const std::vector<Back_Rule>& Back_Rules() {
  static const std::vector<Back_Rule> rules = {
      // A second back while the exit question is on screen or still growing ends the
      // application; once it shrinks away after No it no longer does.
      {Back_Action::End_Application,
       [](const S& s) { return s.Alert_Is_Exit_Question && (s.Alert == W::opening || s.Alert == W::open); }},
      // While any window opens or closes, or a scene changes, back waits: acting on a
      // window on the move, or asking to leave behind it, is never what the user meant.
      {Back_Action::Nothing_While_Moving, [](const S& s) { return s.Scene_Changing || Any_Window(s, Is_Moving); }},
      {Back_Action::Close_Main_Menu,
       [](const S& s) {
         return (Open(s.Main_Menu) || Open(s.Secondary_Window)) && !Open(s.Settings_Selection) && No_Alert(s);
       }},
      {Back_Action::Close_Settings_Selection, [](const S& s) { return Open(s.Settings_Selection) && No_Alert(s); }},
      {Back_Action::Close_Help_Window, [](const S& s) { return Open(s.Help_Window) && No_Alert(s); }},
      {Back_Action::Close_Results_Window,
       [](const S& s) { return Open(s.Results_Window) && No_Alert(s) && s.Save_Window == W::closed; }},
      {Back_Action::Close_Save_Window, [](const S& s) { return Open(s.Save_Window) && No_Alert(s); }},
      {Back_Action::Close_User_List, [](const S& s) { return Open(s.User_List) && No_Alert(s); }},
      {Back_Action::Clear_Keyboard, [](const S& s) { return Open(s.Keyboard); }},
      {Back_Action::Close_Alert, [](const S& s) { return Open(s.Alert) && !s.Alert_Is_Exit_Question; }},
      {Back_Action::Close_Load_Window, [](const S& s) { return Open(s.Load_Window); }},
      {Back_Action::Return_Home,
       [](const S& s) {
         return !s.On_Home_Scene && s.Previous_Is_Home && s.Main_Menu == W::closed && No_Alert(s) &&
                s.Load_Window == W::closed && s.Help_Window == W::closed && s.Results_Window == W::closed &&
                s.User_List == W::closed && s.Keyboard == W::closed && s.Calculator == W::closed;
       }},
      // Only on the home scene, with nothing open over it but its own list.
      {Back_Action::Ask_To_Exit,
       [](const S& s) {
         S others = s;
         others.Scene_Selection = W::closed;
         return s.On_Home_Scene && s.Home_Entered && !Any_Window(others, Is_Shown);
       }},
      {Back_Action::Close_Calculator, [](const S& s) { return Open(s.Calculator); }},
      {Back_Action::Nothing, [](const S&) { return true; }},
  };
  return rules;
}

Back_Action Choose_Back_Action(const Back_Situation& situation) {
  for (const auto& rule : Back_Rules())
    if (rule.Holds(situation)) return rule.Action;
  return Back_Action::Nothing;
}

}  // namespace velmora
