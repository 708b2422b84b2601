#pragma once
// The selection control: a wide button whose face shows the current choice, a title
// above it and, when it has help, a help icon at its right end. Tapping the face opens
// the selection list window, which slides up with the choices, the current one ticked.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "stage/core/display.h"
#include "stage/widgets/scroll_view.h"
#include "velmora/app/toolkit/press_slop.h"
#include "stage/widgets/table_view.h"
#include "velmora/reference/catalogue.h"

namespace velmora {

class Functions;

struct User_List_Parameters {
  float X = 0, Y = 0;  // centre of the face
  float Width = 200;   // clamped to 80 ... 320
  std::string Title;
  // The caller's list: the control reads it and writes the Selected marks into it.
  std::shared_ptr<Option_List> List;
  bool Sort = true;  // sort the caller's list in place by caption, once, at creation
  std::string Help_Text;  // a help icon when longer than 5 characters
  stage::Ref<stage::Scroll_View> Scroll_View_Reference;  // drags are handed to it
  std::optional<float> Font_Size;  // rows of the window: 13 when absent; title 16 when absent
  float Row_Height = 40;
  // Each runs only while the control is on the stage: the form that holds it may have
  // gone while its window was up, and then nothing follows the choice.
  std::function<void()> On_Complete;        // after a row has been chosen
  std::function<void()> Clear_On_Complete;  // after the window's Clear
  // Group that receives the control; without one it is made in the header group, from
  // where the caller may move it.
  stage::Ref<stage::Group> Display_Group;
};

struct User_List_Properties {
  std::optional<float> Width, X, Y;
  std::optional<std::string> Title;
  std::optional<stage::Ref<stage::Scroll_View>> Scroll_View_Reference;
};

class User_List : public std::enable_shared_from_this<User_List> {
 public:
  User_List_Parameters Parameters;
  stage::Ref<stage::Group> Object;  // the face, the title and the help icon

  // The current selection's caption; "" when nothing is chosen.
  std::string Get_Selection() const;
  // The value stored for the current selection: its entry's identity where it has one
  // (Option_Entry::Value), else its caption; "" when nothing is chosen.
  std::string Get_Value() const;
  // Chooses the entry with this caption or this identity.
  void Set_Selection(const std::string& caption);
  void Clear_Selection();
  void Set_Properties(const User_List_Properties& properties);
  void Destroy();

  // The caption the face shows (the full text before shortening), for tests and scripts.
  std::string Face_Text() const;
  // Opens the list window, as a tap on the face does.
  void Show_Window();

 private:
  friend class Functions;
  explicit User_List(Functions& functions) : functions_(functions) {}

  // The face: pieces, caption, help icon and title, rebuilt in place inside Object.
  void Build_Face();
  void Build_Title(float size);
  void Show_Caption(const std::string& caption);
  void Show_Pressed(bool pressed);
  bool Face_Touch(const stage::Touch_Event& event);
  bool Help_Touch(const stage::Touch_Event& event);
  // A touch of the face or the help icon, `holder`, followed by `press`: `show` shows it
  // pressed or not, `act` runs on a release inside, and a drag goes to the page. Returns
  // whether the holder took the touch.
  bool Press_Touch(stage::Press_Tracker& press, const stage::Ref<stage::Object>& holder,
                   const stage::Touch_Event& event, const std::function<void(bool)>& show,
                   const std::function<void()>& act);
  bool Has_Help() const;
  bool On_Stage() const { return Object && Object->stage(); }
  std::string No_Selection_Text() const;
  std::string Shown_Selection() const;  // the current selection, or No Selection
  // The choice with its middle left out, fitting `room` at `size`.
  std::string Middle_Cut(const std::string& text, float room, const std::string& font, float size) const;
  Option_List& Entries();

  // The list window (user_list_window.cpp).
  struct Window;
  void Lay_Out_Window(stage::Orientation orientation);
  float Row_Font_Size() const;  // of the list window's entries, at the user's text size
  void Render_Row(stage::Row& row);
  void Row_Touch(const stage::Row_Touch& touch);
  void Choose_Row(size_t index);
  void Clear_Pressed();
  void Close_Window();

  Functions& functions_;
  std::string selection_, default_caption_;
  std::string face_text_;
  stage::Ref<stage::Group> face_;  // the pieces; catches the face's touches
  std::vector<std::pair<stage::Ref<stage::Image>, int>> pieces_;  // with their normal frames
  stage::Ref<stage::Image> help_;
  stage::Ref<stage::Text> caption_, title_;
  stage::Press_Tracker press_{slop::Button}, help_press_{slop::Button};
  std::shared_ptr<Window> window_;
};

}  // namespace velmora
