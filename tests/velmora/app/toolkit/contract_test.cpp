// The scene contract: hooks' defaults and owners, window flags, orientation at load.
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

using velmora::Functions;
using velmora::Orientation_Request;

TEST_F(Toolkit, HooksDoNothingAndReturnTrueUntilInstalledAndOnceTheirOwnerHasGone) {
  Functions& f = F();
  // Results or Clear before any calculation scene has installed its hooks.
  EXPECT_TRUE(f.Results_Button_Function());
  EXPECT_TRUE(f.Clear_Fields_Function());
  EXPECT_TRUE(f.Load_Calculation_Function({.Variables = {"12", "THHN"}}));
  // No window is there to close: asking does nothing.
  for (const char* name : {velmora::window_name::Alert, velmora::window_name::User_List, velmora::window_name::Load_Window}) {
    EXPECT_EQ(app->Windows.Find(name), nullptr);
    app->Windows.Request_Close(name);
  }
  for (auto* hook : {&f.Current_Scene_Orientation_Handler, &f.Button_Bar_Orientation_Handler})
    EXPECT_TRUE((*hook)(Orientation_Request{stage::Orientation::landscape_left}));

  // Installed hooks run while their owner is in the tree; the default once it has left.
  int calls = 0;
  velmora::Results_Array loaded;
  auto owner = stage.new_group(stage.root());
  f.Results_Button_Function.Install(owner, [&] { ++calls; return false; });
  f.Clear_Fields_Function.Install(owner, [&] { ++calls; return false; });
  f.Load_Calculation_Function.Install(owner, [&](const velmora::Load_Calculation_Request& r) {
    loaded = r.Variables;
    return false;
  });
  f.Current_Scene_Orientation_Handler.Install(owner, [&](const Orientation_Request&) { ++calls; return false; });
  f.Button_Bar_Orientation_Handler.Install(owner, [&](const Orientation_Request&) { ++calls; return false; });
  EXPECT_FALSE(f.Results_Button_Function());
  EXPECT_FALSE(f.Clear_Fields_Function());
  EXPECT_FALSE(f.Load_Calculation_Function({.Variables = {"4/0", 78.0}}));
  EXPECT_FALSE(f.Current_Scene_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_FALSE(f.Button_Bar_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(loaded, (velmora::Results_Array{"4/0", 78.0}));

  // Its owner held in a group that leaves the tree: gone with it.
  auto holder = stage.new_group(stage.root());
  auto inner = stage.new_group(*holder);
  f.Clear_Fields_Function.Install(inner, [&] { ++calls; return false; });
  EXPECT_FALSE(f.Clear_Fields_Function());
  EXPECT_EQ(calls, 5);
  holder->remove_self();
  EXPECT_TRUE(f.Clear_Fields_Function());

  owner->remove_self();
  EXPECT_TRUE(f.Results_Button_Function());
  EXPECT_TRUE(f.Load_Calculation_Function({}));
  EXPECT_TRUE(f.Current_Scene_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_TRUE(f.Button_Bar_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_EQ(calls, 5);

  // The last owner to install wins.
  auto first = stage.new_group(stage.root()), second = stage.new_group(stage.root());
  int by_first = 0, by_second = 0;
  f.Results_Button_Function.Install(first, [&] { return ++by_first > 0; });
  f.Results_Button_Function.Install(second, [&] { return ++by_second > 0; });
  f.Results_Button_Function();
  EXPECT_EQ(by_first, 0);
  EXPECT_EQ(by_second, 1);
}

TEST_F(Toolkit, ContractStartsAtItsInitialValues) {
  Functions& f = F();
  EXPECT_EQ(f.Current_Orientation, stage::Orientation::portrait);
  EXPECT_EQ(f.Load_Calculation_Reference_Data.Calculation_Number, 0);
  EXPECT_EQ(f.Last_File_Name, "");
  EXPECT_TRUE(f.Show_Analytical_Events);  // set by start-up
  EXPECT_FALSE(f.Exit_Alert_Active);
  ASSERT_TRUE(f.Application_Sheet);
  EXPECT_EQ(f.Application_Sheet->frames.size(), 65u);
}

TEST_F(Toolkit, EveryWindowFlagIsListedUnderItsNameAndReadLive) {
  struct Row {
    const char* name;
    std::function<void(bool)> set;  // makes the flag read true, or false again
  };
  auto active = [](velmora::Window& w) {
    return [&w](bool on) {
      if (on) {
        w.Opening();
        w.Opened();
      } else {
        w.Closed();
      }
    };
  };
  auto moving = [](velmora::Window& w) {
    return [&w](bool on) {
      if (on) w.Opening();
      else w.Closed();
    };
  };
  // Stand-ins for showings of the windows made one at a time.
  velmora::Window load(*app, velmora::window_name::Load_Window), list(*app, velmora::window_name::User_List);
  velmora::Window alert(*app, velmora::window_name::Alert, /*active_while_opening=*/true);
  const Row rows[] = {{"User_Alert_Active", active(alert)},
                      {"User_Alert_Transition", moving(alert)},
                      {"Exit_Alert_Active", [this](bool on) { F().Exit_Alert_Active = on; }},
                      {"User_List_Active", active(list)},
                      {"User_List_Transition", moving(list)},
                      {"Load_Calculation_Window_Active", active(load)},
                      {"Load_Calculation_Window_Transition", moving(load)},
                      {"Calculation_Button_Bar_Transition", [this](bool on) { F().Calculation_Button_Bar_Transition = on; }}};
  auto read = [&](const std::string& name) -> std::optional<bool> {
    for (const auto& [n, value] : app->Flags().read())
      if (n == name) return value;
    return std::nullopt;
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ASSERT_EQ(read(row.name), false);
    row.set(true);
    EXPECT_EQ(read(row.name), true);
    row.set(false);
    EXPECT_EQ(read(row.name), false);
  }
}

TEST(Toolkit_Orientation, DeviceOrientationsMapToTheTwoLayouts) {
  using O = stage::Orientation;
  const std::pair<O, bool> cases[] = {{O::portrait, false},       {O::portrait_upside_down, false},
                                      {O::landscape_left, true},  {O::landscape_right, true},
                                      {O::face_up, false},        {O::face_down, false}};
  for (const auto& [o, landscape] : cases) EXPECT_EQ(stage::is_landscape(o), landscape) << stage::orientation_name(o);
}

TEST_F(Toolkit, OrientationIsTakenFromTheDeviceWhenTheModuleLoads) {
  Start(stage::Orientation::landscape_right);
  EXPECT_EQ(F().Current_Orientation, stage::Orientation::landscape_right);
}

TEST_F(Toolkit, ChangingTheSceneResetsTheSceneOrientationHandlerFirst) {
  int laid_out = 0;
  F().Current_Scene_Orientation_Handler.Install(Scene_Owner(), [&](const Orientation_Request&) { ++laid_out; return true; });
  F().Change_Scene(velmora::App::Home_Scene_Name, {.effect = stage::Scene_Effect::fade, .time = 500});
  // A rotation while the scene changes lays out the header, not the leaving scene.
  EXPECT_TRUE(F().Current_Scene_Orientation_Handler({stage::Orientation::landscape_left}));
  EXPECT_EQ(laid_out, 0);
}

}  // namespace
}  // namespace toolkit_test
