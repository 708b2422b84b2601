#pragma once
// The calculator overlay: a four-function pocket calculator that slides up over the
// scene under the header bar, and forgets everything when it closes.

#include <memory>
#include <string>

#include "velmora/app/header.h"
#include "velmora/app/toolkit/window.h"

namespace velmora {

class App;

class Calculator {
 public:
  explicit Calculator(App& app);
  ~Calculator();
  Calculator(const Calculator&) = delete;
  Calculator& operator=(const Calculator&) = delete;

  App& app;
  const Window_Flag Calculator_Active{app, window_name::Calculator, Window_Flag::Kind::Active},
      Calculator_Transition{app, window_name::Calculator, Window_Flag::Kind::Transition};
  std::string Calculator_Header_Text;  // what the display shows
  int Max_String_Length = 0;

  // Ignored while it is open or moving. Each showing is a window object of its own.
  void Show_Calculator();
  // A showing of it for the header button's press to ask for; none while one is on screen.
  std::shared_ptr<Window> Calculator_To_Ask();
  // Ignored while it moves.
  void Destroy();
  // Closes it also while it is still waiting or sliding in: the main menu makes way so.
  void Make_Way();
  bool Calculator_Orientation_Handler(const Orientation_Request& request);

  // Acts on a key as a touch on it does ("7", "+", "=", "AC", ...), for tests and scripts.
  void Press_Key(const std::string& caption);

 private:
  struct State;
  std::shared_ptr<State> state_;  // the latest showing
};

}  // namespace velmora
