// Every press slop and travel, just inside and just outside, on the controls that use
// it: a finger goes down at a control's centre, moves by (dx, dy), lifts there, and the
// control acts or not.
#include <cmath>
#include <fstream>
#include <memory>

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/scenes/scene_fixture.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"

namespace scene_test {
namespace {

// How the finger goes from where it went down.
enum class Path {
  straight,        // a move by (dx, dy) and the lift there
  there_and_back,  // a move by (dx, dy), back to where it went down, and the lift there
  lift_only,       // no move: the lift alone is (dx, dy) away, as a quick flick reports it
};

class Press_Slop : public Scene {
 public:
  void Press(stage::Point at, float dx, float dy, Path path = Path::straight) {
    stage.touch(stage::Touch_Phase::began, at.x, at.y);
    if (path != Path::lift_only) stage.touch(stage::Touch_Phase::moved, at.x + dx, at.y + dy);
    if (path == Path::there_and_back) {
      stage.touch(stage::Touch_Phase::moved, at.x, at.y);
      stage.touch(stage::Touch_Phase::ended, at.x, at.y);
      return;
    }
    stage.touch(stage::Touch_Phase::ended, at.x + dx, at.y + dy);
  }
  stage::Object* Find(stage::Object* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->name == name) return from;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children())
        if (auto* found = Find(child.get(), name)) return found;
    return nullptr;
  }
  // The centre of a key's face (the holder's first child), or far off the screen.
  stage::Point Key_Centre(stage::Object* layer, const std::string& name) {
    auto* holder = dynamic_cast<stage::Group*>(Find(layer, name));
    EXPECT_NE(holder, nullptr) << name;
    if (!holder || holder->children().empty()) return {-1000, -1000};
    return Centre(*holder->child(0));
  }
  // The centre of the object of that name in the header group, or far off the screen.
  stage::Point Centre_Of(const std::string& name) {
    auto* object = Find(app->Header_Group.get(), name);
    EXPECT_NE(object, nullptr) << name;
    return object ? Centre(*object) : stage::Point{-1000, -1000};
  }
  // The centre of the front-most visible text that reads `text`, or far off the screen.
  stage::Point Text_Centre(const std::string& text) {
    const auto texts = stage::visible_texts(stage);
    const auto* t = stage::find_visible_text(texts, text);
    EXPECT_NE(t, nullptr) << text;
    return t ? stage::Point{t->visible.x + t->visible.w / 2, t->visible.y + t->visible.h / 2}
             : stage::Point{-1000, -1000};
  }
  // The header's menu button pressed and the menu slid in and settled.
  void Open_Menu() {
    Tap(Centre_Of("Menu").x, Centre_Of("Menu").y);
    stage.advance(100 + 500 + 50);
  }
  // A view of the menu's secondary window opened from its entry and at rest.
  void Open_Menu_View(const std::string& entry) {
    Open_Menu();
    const auto c = Centre_Of(entry + "_Button");
    Tap(c.x, c.y);
    stage.advance(200 + 350 + 150 + 50);
  }
};

TEST_F(Press_Slop, EachSlopActsJustInsideAndNotJustOutside) {
  struct Control {
    const char* what;
    // Readies the control and gives the point to press.
    std::function<stage::Point()> ready;
    std::function<bool()> acted;
    // How long after the lift to look: buttons that animate act when the animation ends.
    double settle = 50;
  };
  int button_runs = 0;
  const Control common_button{
      "common button",
      [&] {
        auto button = F().Create_Common_Button({.X = 160, .Y = 300, .Width = 100, .Caption = "Go",
                                                 .Function = [&] { ++button_runs; }});
        button_runs = 0;
        return stage::Point{160, 300};
      },
      [&] { return button_runs > 0; }};
  auto form_control = [&](size_t index) {
    auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
    const auto& c = scene.Controls()[index];
    const float x = c.List ? c.List->Parameters.X : c.Input->Parameters.X - 40;
    const float y = c.List ? c.List->Parameters.Y : c.Input->Parameters.Y;
    return stage::Point{x, static_cast<float>(app->Header->Bottom_Of_Header) + y};
  };
  const Control selection_face{"selection control", [&] { return form_control(0); },
                               [&] { return F().User_List_Active || F().User_List_Transition; }};
  const Control input_face{"input field", [&] { return form_control(2); },
                           [&] { return app->Keyboard->Keyboard_Active || app->Keyboard->Keyboard_Transition; }};
  const Control bar_button{"button bar",
                           [&] {
                             Open(velmora::Calculation_Position::Circular_Mils);
                             return Bar_Button("Help");
                           },
                           [&] { return app->Header->Help_Window_Active || app->Header->Help_Window_Transition; }};
  const Control keyboard_key{"keyboard key",
                             [&] {
                               Tap(form_control(2).x, form_control(2).y);
                               stage.advance(500);
                               return Key_Centre(app->Header_Group.get(), "Key 7");
                             },
                             [&] { return app->Keyboard->Edited_Value() == velmora::Stored_Value(std::string("7")); }};
  const Control calculator_key{"calculator key",
                               [&] {
                                 app->Calculator->Show_Calculator();
                                 stage.advance(200);
                                 return Key_Centre(app->Calculator_Layer.get(), "Calculator_Key 7");
                               },
                               [&] { return app->Calculator->Calculator_Header_Text == "7"; }};
  auto list_row = [&] {
    auto& scene = Open(velmora::Calculation_Position::Conductor_Ampacity);
    scene.Controls()[0].List->Show_Window();
    stage.advance(600);
    const auto texts = stage::visible_texts(stage);
    const auto* row = stage::find_visible_text(texts, "Copper");
    if (!row) return stage::Point{-1000, -1000};
    return stage::Point{row->visible.x + row->visible.w / 2, row->visible.y + row->visible.h / 2};
  };
  const Control selection_row{"selection list row", list_row,
                              [&] { return !F().User_List_Active || F().User_List_Transition; }};

  // A control found by name in the header group once `open` has brought it on screen.
  auto named = [&](const char* what, std::function<void()> open, std::string name, std::function<bool()> acted,
                   double settle) {
    return Control{what,
                   [this, open, name] {
                     open();
                     return Centre_Of(name);
                   },
                   std::move(acted), settle};
  };
  const Control menu_entry = named(
      "menu entry", [&] { Open_Menu(); }, "Settings_Button",
      [&] {
        return app->Header->Main_Menu_Secondary_Window_Active || app->Header->Main_Menu_Secondary_Window_Transition;
      },
      250);
  const Control setting_button = named(
      "secondary window's setting button", [&] { Open_Menu_View("Settings"); }, "Main_Menu_Setting_Button_Temperature",
      [&] { return app->Header->Settings_Selection_Active || app->Header->Settings_Selection_Transition; }, 150);
  const Control restore_button = named(
      "secondary window's restore button", [&] { Open_Menu_View("Settings"); }, "Restore_Settings_Button",
      [&] { return static_cast<bool>(F().User_Alert_Active); }, 250);
  const Control menu_button = named(
      "header's menu button", [] {}, "Menu",
      [&] { return app->Header->Main_Menu_Active || app->Header->Main_Menu_Transition; }, 150);
  const Control calculator_button = named(
      "header's calculator button", [] {}, "Calculator",
      [&] { return app->Calculator->Calculator_Active || app->Calculator->Calculator_Transition; }, 150);
  // Rows whose height lets the finger lift 50 away and still be over the row it pressed.
  std::shared_ptr<velmora::User_List> tall_list;
  const Control tall_row{
      "selection list row 120 high",
      [&] {
        auto entries = std::make_shared<velmora::Option_List>();
        for (const char* caption : {"Tall A", "Tall B", "Tall C"}) entries->push_back({.Caption = caption});
        tall_list = F().Create_User_List({.X = 160, .Y = 300, .Title = "Tall", .List = entries, .Row_Height = 120});
        tall_list->Show_Window();
        stage.advance(600);
        return Text_Centre("Tall A");
      },
      [&] { return tall_list && tall_list->Get_Selection() == "Tall A"; }};
  int loads = 0;
  const Control load_row{"load window row",
                         [&] {
                           constexpr int number = 37;
                           nlohmann::json document = nlohmann::json::array();
                           for (int i = 0; i < 200; ++i) document.push_back(nlohmann::json::array());
                           document[number - 1].push_back(
                               {{"Name", "Kitchen"}, {"Variables", nlohmann::json::array({"14 AWG", 30, "THHN"})}});
                           std::ofstream(documents / "Saved_Calculations.json") << document.dump();
                           loads = 0;
                           F().Load_Calculation_Reference_Data.Calculation_Number = number;
                           F().Load_Calculation_Function.Install(Scene_Owner(), [&](const velmora::Load_Calculation_Request&) {
                             ++loads;
                             return true;
                           });
                           F().Show_Load_Window();
                           stage.advance(510);
                           return Text_Centre("Kitchen");
                         },
                         [&] { return loads > 0; }};
  const Control application_row{
      "other applications' row",
      [&] {
        app->Data->Language_Text["More_Applications_List"] = nlohmann::json::array(
            {{{"Name", "First"}, {"Icon", 45}, {"Apple", "111111111"}, {"Android", "com.example.first"}}});
        Open_Menu_View("More_Applications");
        services.clear();
        return Text_Centre("First");
      },
      [&] { return !services.calls_of(stage::Recording_Services::Kind::show_store_page).empty(); }};

  namespace slop = velmora::slop;
  constexpr float e = 0.01f;  // just past a limit
  struct Row {
    const Control* control;
    float dx, dy;
    bool acts;
    Path path = Path::straight;
  };
  const Row rows[] = {
      // Button: inclusive limits, 15 up or down and 45 sideways.
      {&common_button, 0, slop::Button.vertical, true},
      {&common_button, 0, slop::Button.vertical + e, false},
      {&common_button, slop::Button.horizontal, 0, true},
      {&common_button, slop::Button.horizontal + e, 0, false},
      {&selection_face, slop::Button.horizontal, 0, true},
      {&selection_face, slop::Button.horizontal + e, 0, false},
      {&selection_face, 0, -slop::Button.vertical, true},
      {&selection_face, 0, -(slop::Button.vertical + e), false},
      {&input_face, slop::Button.horizontal, slop::Button.vertical, true},
      {&input_face, 0, slop::Button.vertical + e, false},
      // The bar, the keys: the release point must be nearer than the limit.
      {&bar_button, slop::Button_Bar.horizontal - e, 0, true},
      {&bar_button, slop::Button_Bar.horizontal, 0, false},
      {&bar_button, 0, -(slop::Button_Bar.vertical - e), true},
      {&bar_button, 0, -slop::Button_Bar.vertical, false},
      {&keyboard_key, slop::Keyboard_Key.horizontal - e, 0, true},
      {&keyboard_key, slop::Keyboard_Key.horizontal, 0, false},
      {&keyboard_key, 0, slop::Keyboard_Key.vertical - e, true},
      {&keyboard_key, 0, slop::Keyboard_Key.vertical, false},
      {&calculator_key, slop::Calculator_Key.horizontal - e, 0, true},
      {&calculator_key, slop::Calculator_Key.horizontal, 0, false},
      {&calculator_key, 0, slop::Calculator_Key.vertical - e, true},
      {&calculator_key, 0, slop::Calculator_Key.vertical, false},
      // A list row: a vertical move of more than 10 scrolls instead of choosing.
      {&selection_row, 0, slop::Row_Scroll_Start, true},
      {&selection_row, 0, slop::Row_Scroll_Start + 0.5f, false},
      {&load_row, 0, -slop::Row_Scroll_Start, true},
      {&load_row, 0, -(slop::Row_Scroll_Start + 0.5f), false},
      {&application_row, 0, slop::Row_Scroll_Start, true},
      {&application_row, 0, slop::Row_Scroll_Start + 0.5f, false},
      // A lift alone, with no move to start a scroll: less than 50 above or below chooses.
      {&tall_row, 0, slop::Row_Choice.vertical - e, true, Path::lift_only},
      {&tall_row, 0, slop::Row_Choice.vertical, false, Path::lift_only},
      {&tall_row, 0, -(slop::Row_Choice.vertical - e), true, Path::lift_only},
      {&tall_row, 0, -slop::Row_Choice.vertical, false, Path::lift_only},
      // The menu's entries, the secondary window's buttons and the header's buttons press
      // as the common button does.
      {&menu_entry, 0, slop::Button.vertical, true},
      {&menu_entry, 0, slop::Button.vertical + e, false},
      {&menu_entry, -slop::Button.horizontal, 0, true},
      {&menu_entry, slop::Button.horizontal + e, 0, false},
      {&setting_button, 0, -slop::Button.vertical, true},
      {&setting_button, 0, -(slop::Button.vertical + e), false},
      {&setting_button, slop::Button.horizontal, 0, true},
      {&setting_button, -(slop::Button.horizontal + e), 0, false},
      {&restore_button, 0, slop::Button.vertical, true},
      {&restore_button, 0, slop::Button.vertical + e, false},
      {&restore_button, slop::Button.horizontal, 0, true},
      {&restore_button, slop::Button.horizontal + e, 0, false},
      {&menu_button, 0, slop::Button.vertical, true},
      {&menu_button, 0, slop::Button.vertical + e, false},
      {&menu_button, slop::Button.horizontal, 0, true},
      {&menu_button, slop::Button.horizontal + e, 0, false},
      {&calculator_button, -slop::Button.horizontal, 0, true},
      {&calculator_button, -(slop::Button.horizontal + e), 0, false},
      {&calculator_button, 0, slop::Button.vertical + e, false},
      // Moving too far ends a press of these: coming back does not bring it back. The bar and
      // the keys decide by the release point alone.
      {&common_button, 0, 100, false, Path::there_and_back},
      {&menu_entry, 100, 0, false, Path::there_and_back},
      {&menu_entry, 0, 100, false, Path::there_and_back},
      {&setting_button, 0, 100, false, Path::there_and_back},
      {&restore_button, 0, -100, false, Path::there_and_back},
      {&menu_button, 100, 0, false, Path::there_and_back},
      {&calculator_button, 0, 100, false, Path::there_and_back},
      {&bar_button, 0, -100, true, Path::there_and_back},
      {&keyboard_key, 100, 0, true, Path::there_and_back},
      {&calculator_key, 100, 0, true, Path::there_and_back},
      // Pressed, then lifted far away: nothing.
      {&menu_entry, 100, 0, false},
      {&menu_entry, 0, 100, false},
      {&menu_button, 0, 100, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.control->what) + " moved " + std::to_string(row.dx) + ", " + std::to_string(row.dy) +
                 (row.path == Path::there_and_back ? " and back"
                  : row.path == Path::lift_only    ? " at the lift"
                                                   : ""));
    tall_list.reset();  // before the application it belongs to goes
    Start(stage::Orientation::portrait);
    // Whole units, so that the distance moved is exactly what the row says.
    const stage::Point centre = row.control->ready();
    const stage::Point at{std::round(centre.x), std::round(centre.y)};
    Press(at, row.dx, row.dy, row.path);
    stage.advance(row.control->settle);

    EXPECT_EQ(row.control->acted(), row.acts);
  }
}

// The rule the rows of a list share with the table's own drag rule: a row is chosen only
// when the finger lifted less than Row_Choice above or below where it went down.
TEST(Press_Slop_Limits, TheRowChoiceTravelIsExclusive) {
  auto lifted = [](float dy) {
    stage::Touch_Event e;
    e.phase = stage::Touch_Phase::ended;
    e.y = dy;
    return e;
  };
  EXPECT_TRUE(velmora::slop::Row_Choice.inside(lifted(49.99f)));
  EXPECT_FALSE(velmora::slop::Row_Choice.inside(lifted(50)));
  EXPECT_FALSE(velmora::slop::Row_Choice.inside(lifted(-50)));
}

}  // namespace
}  // namespace scene_test
