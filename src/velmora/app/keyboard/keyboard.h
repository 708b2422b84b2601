#pragma once
// The numeric keypad with which the user edits an input field's value. It covers the
// screen: a title bar naming the field, its own display of the value being typed, and
// the keypad with a Done key. Whichever way it closes, the edited text is handed back.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "velmora/app/toolkit/window.h"
#include "velmora/reference/values.h"

namespace velmora {

class App;
class User_Input;

struct Show_User_Input_Request {
  std::shared_ptr<velmora::User_Input> User_Input;  // receives the edited value at close
  Stored_Value Input_Caption = 0.0;        // the value the edit starts from
  std::optional<Stored_Value> Default_Caption;
  std::string Title;
  bool Minus_Active = false;
  bool Disable_Decimal = false;
  int Whole_Digits = 0;     // the most digits before the point; 0: any number
  int Decimal_Digits = -1;  // the most after it; -1: any number
};

class Keyboard {
 public:
  explicit Keyboard(App& app);
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  App& app;
  const Window_Flag Keyboard_Active{app, window_name::Keyboard, Window_Flag::Kind::Active}, Keyboard_Transition{app, window_name::Keyboard, Window_Flag::Kind::Transition};

  void Show_User_Input(const Show_User_Input_Request& request);
  // Closes the open keyboard and hands the value back, exactly as Done does.
  void Clear_Keyboard();
  // A key of a physical keyboard, by its platform name ("1", "numPad5", "deleteBack", ...).
  void Grab_Key_Input(std::string_view key_name);

  // The value being typed, for tests and scripts.
  Stored_Value Edited_Value() const;

 private:
  struct State;
  std::shared_ptr<State> state_;  // the latest showing (one never shown at first)
};

}  // namespace velmora
