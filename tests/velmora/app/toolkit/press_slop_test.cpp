// Every press slop and travel, just inside and just outside, on the controls that use
// it: a finger goes down at a control's centre, moves by (dx, dy), lifts there, and the
// control acts or not.
#include <cmath>

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/scenes/scene_fixture.h"
#include "velmora/app/toolkit/press_slop.h"
#include "velmora/app/toolkit/user_input.h"
#include "velmora/app/toolkit/user_list.h"

namespace scene_test {
namespace {

class Press_Slop : public Scene {
 public:
  // Down at (x, y), a move by (dx, dy) and the lift there.
  void Press(stage::Point at, float dx, float dy) {
    stage.touch(stage::Touch_Phase::began, at.x, at.y);
    stage.touch(stage::Touch_Phase::moved, at.x + dx, at.y + dy);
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
};

TEST_F(Press_Slop, EachSlopActsJustInsideAndNotJustOutside) {
  struct Control {
    const char* what;
    // Readies the control and gives the point to press.
    std::function<stage::Point()> ready;
    std::function<bool()> acted;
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

  namespace slop = velmora::slop;
  constexpr float e = 0.01f;  // just past a limit
  struct Row {
    const Control* control;
    float dx, dy;
    bool acts;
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
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.control->what) + " moved " + std::to_string(row.dx) + ", " + std::to_string(row.dy));
    Start(stage::Orientation::portrait);
    // Whole units, so that the distance moved is exactly what the row says.
    const stage::Point centre = row.control->ready();
    const stage::Point at{std::round(centre.x), std::round(centre.y)};
    Press(at, row.dx, row.dy);
    stage.advance(50);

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
