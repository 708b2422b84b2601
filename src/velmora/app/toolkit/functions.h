#pragma once
// The toolkit module: the contract between the shared windows and the scene on screen
// (hooks, window flags, the orientation every layout is built for), the building blocks
// of every window (modal background, common button, alert, scroll bar), the two image
// sheets and a few small helpers.
//
// Controls are returned as shared pointers to records that carry their methods and
// their `Parameters`. The display tree keeps a control alive for as long as its objects
// are on screen; a caller that keeps the pointer may call its methods at any time, and
// they do nothing once the control's objects are gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "stage/core/display.h"
#include "stage/core/image_sheet.h"
#include "stage/core/scene.h"
#include "stage/core/stage.h"
#include "stage/widgets/scroll_view.h"
#include "stage/widgets/table_view.h"
#include "velmora/app/app.h"
#include "velmora/app/header.h"
#include "velmora/app/toolkit/back_rules.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/toolkit/window.h"
#include "velmora/core/properties.h"
#include "velmora/reference/values.h"

namespace velmora {

class Functions;
class User_List;
struct User_List_Parameters;
class User_Input;
struct User_Input_Parameters;
class Calculation_Button_Bar;

// ------------------------------------------------------------------ owner-bound hooks

// A hook that a scene or a control installs on the toolkit, bound to an owner display
// object as Stage::timer(owner, ...) binds a timer: what was installed runs while the
// owner is in the tree, and the default (nothing, true) once it has left. The last
// owner to install wins. So what it runs may use what its owner keeps, and nobody puts
// the default back by hand.
template <class... Args>
class Owned_Hook {
 public:
  using Function = std::function<bool(Args...)>;
  void Install(stage::Ref<stage::Object> owner, Function function) {
    owner_ = std::move(owner);
    function_ = std::move(function);
  }
  // An owner's hook is in force: installed, and its owner on the stage.
  bool Installed() const {
    const stage::Object* owner = owner_.get();
    return function_ && owner && owner->stage();
  }
  // What the owner installed stops here, the owner staying (a scene being left).
  void Clear() { *this = {}; }
  bool operator()(Args... args) const {
    if (!Installed()) return true;
    auto function = function_;  // what runs may install another
    return function(args...);
  }

 private:
  stage::Ref<stage::Object> owner_;
  Function function_;
};

// ------------------------------------------------------------------ hooks' records

struct Load_Calculation_Request {
  Results_Array Variables;  // the saved input values, in the calculation's order, as saved
  std::string Temperature;  // the unit its temperatures were saved in; "" when not recorded
};

struct Load_Calculation_Reference {
  int Calculation_Number = 0;
};

// The list of every saved calculation, as the home list opens it.
struct Saved_List_Request {
  // The name a calculation number is listed under; "" for one the list does not offer.
  std::function<std::string(int calculation_number)> Calculation_Name;
  // A row chosen: its calculation opens with the entry's values.
  std::function<void(int calculation_number, const nlohmann::json& entry)> Open;
};

// ------------------------------------------------------------------ modal background

struct Modal_Background_Parameters {
  std::function<void()> Function;  // run when the settled background is tapped
  bool Full_Screen = false;        // false: starts below the header, which stays usable
  // Group that receives the background; without one it is made in the header group,
  // from where the caller may move it.
  stage::Ref<stage::Group> Display_Group;
  std::string Name;
  double Delay = 0;  // ms, of the fade in and of the fade out
  double Time = 500;  // ms, of the fade in and of the fade out
};

class Modal_Background : public std::enable_shared_from_this<Modal_Background> {
 public:
  Modal_Background_Parameters Parameters;
  stage::Ref<stage::Rect> Object;

  // Refits the background to the screen after a rotation.
  void Change_Orientation();
  // Fades the background out and removes it; a second call does nothing.
  void Destroy();
  // True while it fades in or out: taps are swallowed but do nothing then.
  bool Busy() const { return busy_; }

 private:
  friend class Functions;
  explicit Modal_Background(Functions& functions) : functions_(functions) {}
  bool Touch(const stage::Touch_Event& event);
  Functions& functions_;
  bool busy_ = true, destroying_ = false;
  stage::Transition_Id fade_in_ = 0;
};

// ------------------------------------------------------------------ common button

struct Common_Button_Parameters {
  float X = 0, Y = 0;  // centre
  float Width = 0;
  float Height = 25;
  // Taller with the user's text size (up to half as tall again), unless the button's
  // window grows whole.
  bool Fixed_Height = false;
  std::string Caption;
  std::function<void()> Function;  // run when the button is pressed
  // Group that receives the button; without one it is made in the header group, from
  // where the caller may move it.
  stage::Ref<stage::Group> Display_Group;
};

struct Common_Button_Properties {
  std::optional<float> Width, Height, X, Y;
};

struct Caption_Request {
  std::string Text;
};

class Common_Button : public std::enable_shared_from_this<Common_Button> {
 public:
  Common_Button_Parameters Parameters;
  stage::Ref<stage::Group> Object;  // at (X, Y): the background and the caption
  stage::Ref<stage::Rect> Background;
  stage::Ref<stage::Text> Caption;

  void Disable();
  void Enable();
  bool Enabled() const { return enabled_; }
  void Set_Properties(const Common_Button_Properties& properties);
  void Set_Caption(const Caption_Request& request);
  void Destroy();


 private:
  friend class Functions;
  explicit Common_Button(Functions& functions) : functions_(functions) {}
  bool Touch(const stage::Touch_Event& event);
  void Show_Normal();
  Functions& functions_;
  bool enabled_ = true;
  stage::Press_Tracker press_{slop::Button};
};

// ------------------------------------------------------------------ alert

struct Alert_Button {
  std::string Caption;
  std::function<void()> Function;  // closes the alert (its Destroy) if it should close
  bool Closes = false;             // the alert closes by itself once Function has run
};

struct User_Alert_Parameters {
  std::string Title = " ";
  std::string Text;
  std::function<void()> On_Complete;  // after the alert has closed, whichever way
  // Two buttons in place of "OK"; the first stands left of the centre, the second right.
  std::vector<Alert_Button> Buttons;
};

// One showing of an alert: it is the window, with its own life (active from the start of
// its opening).
class User_Alert : public velmora::Window {
 public:
  User_Alert_Parameters Parameters;
  stage::Ref<stage::Group> Window;  // in the top layer, at the centre of the content area
  stage::Ref<stage::Rect> Panel, Band;
  stage::Ref<stage::Text> Title, Close_Button, Message;
  std::vector<std::shared_ptr<Common_Button>> Buttons;
  std::shared_ptr<Modal_Background> Background;

  // Closes the alert exactly as its X does; does nothing while it already closes.
  void Destroy();
  // Its closing has begun, or it has gone.
  bool Closing() const { return Leaving(); }

  static constexpr float Panel_Width = 240, Band_Height = 26, Message_Width = 230;
  static constexpr float Button_Width = 80, Button_Offset = 55, Button_Lift = 20;
  static constexpr double Zoom_Time = 350;

 private:
  friend class Functions;
  explicit User_Alert(Functions& functions);
  void Lay_Out();
  Functions& functions_;
};

// ------------------------------------------------------------------ scroll bar

// What the bar reads of the area it follows. Each reader is asked at the moment of a
// step; `Exists` false stops the bar following.
struct Scroll_Area {
  Scroll_Area() = default;
  // A scroll view or a table view, followed through a checked handle.
  template <class View, class = std::enable_if_t<std::is_base_of_v<stage::Scroll_View, View>>>
  Scroll_Area(const stage::Ref<View>& view) {
    stage::Ref<stage::Scroll_View> v = view;
    Exists = [v] { return v.alive(); };
    Offset = [v] { return v ? v->content_position() : 0.f; };
    Visible_Height = [v] { return v ? v->view_height() : 0.f; };
    Content_Height = [v] { return v ? v->content_height() : 0.f; };
    if constexpr (std::is_base_of_v<stage::Table_View, View>) {
      stage::Ref<stage::Table_View> t = view;
      Row_Count = [t] { return t ? static_cast<int>(t->row_count()) : 0; };
    }
  }

  std::function<bool()> Exists;
  // The content's position: 0 at the top, negative when scrolled down.
  std::function<float()> Offset;
  std::function<float()> Visible_Height;
  std::function<float()> Content_Height;  // of a scroll view's content
  std::function<int()> Row_Count;         // of a table of rows
};

struct Scroll_Bar_Parameters {
  Scroll_Area Scroll_View_Reference;
  std::optional<float> X;  // left edge of the track; the screen's left edge when absent
  float Y = 0;             // top of the track
  float Width = 5;
  float Height = 0;
  bool Tableview_Scroll = false;
  float Tableview_Row_Height = 40;
  std::optional<float> Scroll_Height;  // content height to use instead of the measured one
  // Group that receives the bar; without one it is made in the header group.
  stage::Ref<stage::Group> Display_Group;
};

class Scroll_Bar : public std::enable_shared_from_this<Scroll_Bar> {
 public:
  Scroll_Bar_Parameters Parameters;
  stage::Ref<stage::Group> Object;
  stage::Ref<stage::Rect> Track, Grip;

  // Every scroll event of the area, by its phase name: "moved" moves the grip, "ended"
  // has it follow the gliding list for a while, "began" stops that; the content's own
  // motion ("momentum", "stopped") moves the grip too, so it follows a long glide to rest.
  void Move_Scroll_Bar(std::string_view phase);
  template <class Event>
  auto Move_Scroll_Bar(const Event& event) -> decltype(event.phase, void()) {
    Move_Scroll_Bar(Phase_Name(event.phase));
  }
  void Reload();
  bool Get_Visibility() const;
  void Destroy();

  float Content_Height() const { return content_height_; }
  bool Following() const;

  static constexpr float Grip_Width = 5, Grip_Start_Height = 45, Hide_Margin = 25;
  static constexpr int Follow_Steps = 400;  // one a millisecond after the finger lifts

 private:
  friend class Functions;
  explicit Scroll_Bar(Functions& functions) : functions_(functions) {}
  void Step();
  void Stop_Following();
  static std::string_view Phase_Name(std::string_view p) { return p; }
  static std::string_view Phase_Name(const std::string& p) { return p; }
  static std::string_view Phase_Name(const char* p) { return p; }
  static std::string_view Phase_Name(stage::Scroll_Phase p) { return stage::scroll_phase_name(p); }
  static std::string_view Phase_Name(stage::Touch_Phase p) { return stage::touch_phase_name(p); }
  Functions& functions_;
  float content_height_ = 0;
  stage::Timer_Id timer_ = 0;
};

// ------------------------------------------------------------------ utilities' records

struct Truncate_Request {
  std::optional<std::string> Text;
  float Width = 0;
  std::string Font_Name;  // the regular application font when empty
  float Font_Size = 12;
  bool Keyboard_Input = false;
};

struct Format_Number_Request {
  std::variant<double, std::string> Number;  // a number, or a numeric text used as it is
  bool Comma = false;                        // group the whole part by thousands
};

struct Button_Animation_Result {
  std::string Name;
  nlohmann::json Parameters;
};

struct Animate_Button_Request {
  stage::Ref<stage::Object> Button;
  std::function<void(const Button_Animation_Result&)> Complete_Function;
  std::string Phase;  // the touch phase that asks for the animation
  std::string Name;
  float Original_Scale = 1;
  std::string Action_State = "ended";
  std::string Animation = "Out";  // "Out" (grow and shrink) or "Right" (nudge right)
  nlohmann::json Parameters = nlohmann::json::object();
  stage::Ref<stage::Object> Second_Object;
  // The window the press opens, if it opens one: asked for from the press on, so that it
  // counts as opening during the pulse, and opened when the pulse ends even if the button
  // was laid out anew meanwhile (a turn); not at all if its ask was withdrawn.
  std::shared_ptr<Window> Opens;
};

// One entry of the calculation icon sheet: the icon, its caption and its calculations.
struct Calculation_Icon_Entry : Calculation_Icon {
  std::string Caption;
  std::vector<std::string> List;
};

// The file name a screenshot of this size is saved under, before numbering.
std::string Screenshot_Base_Name(int width, int height);
// The first name in the sequence _01, _02, ... of the base name that is not taken.
std::string Screenshot_File_Name(int width, int height, const std::vector<std::string>& existing_files);

// ------------------------------------------------------------------ the module

class Functions {
 public:
  explicit Functions(App& app);
  ~Functions();
  Functions(const Functions&) = delete;
  Functions& operator=(const Functions&) = delete;

  App& app;

  // --- scene contract ---
  // The device's orientation as last laid out for (never lying flat).
  stage::Orientation Current_Orientation = stage::Orientation::portrait;
  Load_Calculation_Reference Load_Calculation_Reference_Data;
  std::string Last_File_Name;
  bool Show_Analytical_Events = false;
  bool Exit_Alert_Active = false;

  // The two flags of each window the toolkit shows, read from the registry by name. The
  // alert counts as active from the start of its opening.
  const Window_Flag User_Alert_Active{app, window_name::Alert, Window_Flag::Kind::Active},
      User_Alert_Transition{app, window_name::Alert, Window_Flag::Kind::Transition};
  const Window_Flag User_List_Active{app, window_name::User_List, Window_Flag::Kind::Active}, User_List_Transition{app, window_name::User_List, Window_Flag::Kind::Transition};
  const Window_Flag Load_Calculation_Window_Active{app, window_name::Load_Window, Window_Flag::Kind::Active}, Load_Calculation_Window_Transition{app, window_name::Load_Window, Window_Flag::Kind::Transition};
  bool Calculation_Button_Bar_Transition = false;

  // Hooks: each does nothing and returns true until an owner installs its own, and again
  // once that owner has left the tree.
  using Hook = Owned_Hook<>;
  using Orientation_Hook = Owned_Hook<const Orientation_Request&>;
  using Load_Hook = Owned_Hook<const Load_Calculation_Request&>;
  Hook Clear_Fields_Function;
  Hook Results_Button_Function;
  Load_Hook Load_Calculation_Function;
  Orientation_Hook Current_Scene_Orientation_Handler;
  Orientation_Hook Button_Bar_Orientation_Handler;

  // Changes the scene the application's way: the scene being left stops answering
  // rotations at once (its view stays in the tree while the change runs), so a rotation
  // during the change does not lay it out.
  void Change_Scene(const std::string& name, stage::Scene_Change change = {});

  // --- building blocks ---
  std::shared_ptr<Modal_Background> Show_Modal_Background(const Modal_Background_Parameters& parameters);
  std::shared_ptr<Common_Button> Create_Common_Button(const Common_Button_Parameters& parameters);
  // The type of a common button's caption at the user's text size.
  float Caption_Size_For(const Common_Button_Parameters& parameters);
  // Nothing (a null pointer) while another alert is open or moving.
  std::shared_ptr<User_Alert> Create_User_Alert(const User_Alert_Parameters& parameters);
  std::shared_ptr<Scroll_Bar> Create_Scroll_Bar(const Scroll_Bar_Parameters& parameters);

  // --- controls of the calculation scene (user_list.h, user_input.h, button_bar.h) ---
  std::shared_ptr<User_List> Create_User_List(const User_List_Parameters& parameters);
  std::shared_ptr<User_Input> Create_User_Input(const User_Input_Parameters& parameters);
  // Builds the button bar along the bottom of the screen and starts its slide in.
  std::shared_ptr<Calculation_Button_Bar> Show_Calculation_Button_Bar();
  // The question before Clear: Yes runs Clear_Fields_Function. Nothing while an alert is up.
  void Show_Clear_Fields_Alert();
  // The load window: the calculations saved for the one on screen, to load or delete.
  void Show_Load_Window();
  // The load window over the home list: every calculation saved, newest first, with a
  // search by name, each row opening its calculation.
  void Show_Saved_List_Window(Saved_List_Request request);

  // --- image sheets ---
  std::shared_ptr<const stage::Image_Sheet> Application_Sheet;
  // The header's two buttons (frames 29 and 28 of the application sheet, as frames 1 and
  // 2), cut out so that the first screen needs only a sheet of a few kilobytes.
  std::shared_ptr<const stage::Image_Sheet> Header_Sheet;
  std::shared_ptr<const stage::Image_Sheet> Calculation_Icon_Sheet;
  std::vector<Calculation_Icon_Entry> Calculation_Icon_Sheet_Parameters;
  void Setup_Calculation_Icon_Sheet();

  // --- small utilities ---
  // The reference code's number writer (velmora::Format_Number), as the toolkit offers it.
  static std::string Format_Number(const Format_Number_Request& request);
  std::string Truncate_String(const Truncate_Request& request);
  void Animate_Button(const Animate_Button_Request& request);
  // The touch listener of `holder` for a button that answers a press with Animate_Button:
  // the press follows the button slop, and a release inside asks `request` for the
  // animation to run (none: the button may not act now). Its phase is filled in.
  std::function<bool(const stage::Touch_Event&)> Animate_On_Release(
      stage::Ref<stage::Object> holder, std::function<std::optional<Animate_Button_Request>()> request);
  bool Button_Animation_Running() const { return button_animation_lock_; }
  void Reload_Current_Scene();
  void Application_Debugging(const Debugging_Switches& switches);
  // Memory figures for the developer monitor: script memory in kilobytes and texture
  // memory in bytes.
  std::function<std::pair<double, double>()> Memory_Figures;

  // The simulator's screenshot key: Command (or Ctrl) with "s" saves the screen in the
  // documents folder. True when a screenshot was started.
  bool Screenshot_Key(const stage::Key_Event& event);
  bool Screenshot_Running() const { return screenshot_running_; }

  // --- orientation and keys ---
  // Every orientation event of the device: keeps Current_Orientation and has the header,
  // the scene and every open window lay themselves out again.
  void Device_Orientation_Handler(const stage::Orientation_Event& event);
  // Lays out the header, the button bar and every window again in the orientation in
  // force, as a turn would (after a change of the text size).
  void Lay_Out_Again();
  // Every key event; true when the key was used up (the back key always is).
  bool Key_Event_Handler(const stage::Key_Event& event);
  // The back key: closes the topmost window, returns to the home scene, or asks about
  // leaving the application.
  void Back_Key_Handler();
  // What the back key sees: every window's state, the scene and whether it changes.
  Back_Situation Current_Back_Situation() const;
  // Ends the application the platform's way.
  void End_Application();

  // Where toolkit objects go by default, and the header's height below which a
  // non-full-screen background starts.
  stage::Group& Default_Group();
  float Header_Height() const;

 private:
  friend class User_Alert;
  void Close_Alert(const std::shared_ptr<User_Alert>& alert);

  bool button_animation_lock_ = false;
  stage::Orientation previous_orientation_type_ = stage::Orientation::portrait;
  bool screenshot_running_ = false;
  stage::Listener_Id memory_monitor_ = 0;
};

}  // namespace velmora
