// Two presses in quick succession, as a user in a hurry makes them: whatever the gap
// between them, the windows that must never stand together do not, and nothing is left
// moving once things have settled.
#include <vector>

#include "scene_fixture.h"
#include "velmora/app/calculator/calculator.h"
#include "velmora/app/toolkit/user_list.h"

namespace scene_test {
namespace {

class Hurried_Taps : public Scene {
 public:
  void Tap_Header_Button(const std::string& name) {
    for (const auto& child : app->Header_Group->children())
      if (child->name == name) return Tap(*child);
    FAIL() << "no header button " << name;
  }
  // The windows that each cover what the others are opened from.
  std::vector<std::string> Open_Windows() {
    std::vector<std::string> open;
    auto& h = *app->Header;
    auto add = [&open](const char* name, bool shown) {
      if (shown) open.push_back(name);
    };
    add("menu", h.Main_Menu_Active || h.Main_Menu_Transition);
    add("calculator", app->Calculator->Calculator_Active || app->Calculator->Calculator_Transition);
    add("help", h.Help_Window_Active || h.Help_Window_Transition);
    add("results", h.Results_Window_Active || h.Results_Window_Transition);
    add("load", F().Load_Calculation_Window_Active || F().Load_Calculation_Window_Transition);
    return open;
  }
  std::vector<std::string> Moving_Windows() {
    std::vector<std::string> moving;
    for (const auto* w : app->Windows.Front_To_Back())
      if (w->Transition()) moving.push_back(w->Name);
    return moving;
  }
  // Circular Mils with its one field chosen, the first help already closed.
  void Filled_Form() {
    auto& scene = Open(velmora::Calculation_Position::Circular_Mils);
    scene.Load_Calculation({.Variables = {std::string("12 AWG")}});
    stage.advance(100);
  }
};

std::vector<double> Gaps() {
  std::vector<double> gaps;
  for (double g = 0; g < 100; g += 10) gaps.push_back(g);
  for (double g = 100; g <= 900; g += 50) gaps.push_back(g);
  return gaps;
}

TEST_F(Hurried_Taps, NoTwoCoveringWindowsAreLeftOpenAtAnyGap) {
  struct Pair {
    const char* what;
    double up_to;  // the gaps tried, as far as the fault is known to reach and a little beyond
    std::function<void()> setup, first, second;
  };
  auto header_button = [this](const char* name) { return [this, name] { Tap_Header_Button(name); }; };
  auto bar_button = [this](const char* name) { return [this, name] { Tap_Bar(name); }; };
  auto filled = [this] { Filled_Form(); };
  const std::vector<Pair> pairs = {
      {"calculator, then Help", 900, filled, header_button("Calculator"), bar_button("Help")},
      {"calculator, then Load", 900, filled, header_button("Calculator"), bar_button("Load")},
      {"calculator, then Results", 900, filled, header_button("Calculator"), bar_button("Results")},
      {"menu, then Load", 900, filled, header_button("Menu"), bar_button("Load")},
      {"menu, then Results", 900, filled, header_button("Menu"), bar_button("Results")},
      {"Help, then the calculator", 900, filled, bar_button("Help"), header_button("Calculator")},
      {"a calculation on the home list, then the calculator", 900, [] {},
       [this] { ASSERT_TRUE(Tap_Text(Name_Of(velmora::Calculation_Position::Circular_Mils))); },
       header_button("Calculator")},
  };
  for (const auto& pair : pairs) {
    for (double gap : Gaps()) {
      if (gap > pair.up_to) continue;
      SCOPED_TRACE(std::string(pair.what) + " after " + std::to_string(static_cast<int>(gap)) + " ms");
      Start(stage::Orientation::portrait);
      pair.setup();
      pair.first();
      stage.advance(gap);
      pair.second();
      stage.advance(3000);
      EXPECT_LE(Open_Windows().size(), 1u) << ::testing::PrintToString(Open_Windows());
      EXPECT_TRUE(Moving_Windows().empty()) << ::testing::PrintToString(Moving_Windows());
    }
  }
}

// A setting tapped just before the phone turns: its list opens, laid out for the screen
// as it is after the turn.
TEST_F(Hurried_Taps, ASettingTappedJustBeforeATurnOpensItsListForTheNewOrientation) {
  for (double gap : {0.0, 10.0, 20.0, 30.0, 60.0}) {
    SCOPED_TRACE("turned " + std::to_string(static_cast<int>(gap)) + " ms after the tap");
    Start(stage::Orientation::portrait);
    auto& h = *app->Header;
    h.Show_Main_Menu_Window();
    stage.advance(800);
    ASSERT_TRUE(Tap_Text(velmora::Language(*app, "Main_Menu", "Settings_Button_Text")));
    stage.advance(1200);
    ASSERT_TRUE(h.Main_Menu_Secondary_Window_Active);
    auto* button = Find(app->Header_Group.get(), "Main_Menu_Setting_Button_Theme");
    ASSERT_NE(button, nullptr);
    Tap(*button);
    stage.advance(gap);
    stage.rotate(stage::Orientation::landscape_left);
    stage.advance(3000);
    EXPECT_TRUE(h.Settings_Selection_Active);
    EXPECT_FALSE(h.Settings_Selection_Transition);
    // Laid out for the wide screen: its background lies inside it.
    auto* panel = Find(app->Header_Group.get(), "Settings_Selection_Window_Background");
    if (!panel) {
      ADD_FAILURE() << "no settings list on screen";
      continue;
    }
    const auto& vp = stage.viewport();
    ASSERT_GT(vp.visible_width, vp.visible_height);
    const auto b = panel->content_bounds();
    EXPECT_GE(b.x, vp.origin_x - 1);
    EXPECT_LE(b.x + b.w, vp.origin_x + vp.visible_width + 1);
    EXPECT_LE(b.y + b.h, vp.origin_y + vp.visible_height + 1);
  }
}

}  // namespace
}  // namespace scene_test
