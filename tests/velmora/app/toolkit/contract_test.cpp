// The scene contract: hooks' defaults and resets, window flags, orientation at load.
#include "toolkit_fixture.h"

namespace toolkit_test {
namespace {

using velmora::Functions;
using velmora::Orientation_Request;

TEST_F(Toolkit, HooksDoNothingAndReturnTrueUntilInstalledAndAfterReset) {
  Functions& f = F();
  // Results or Clear before any calculation scene has installed its hooks.
  EXPECT_TRUE(f.Results_Button_Function());
  EXPECT_TRUE(f.Clear_Fields_Function());
  EXPECT_TRUE(f.Load_Calculation_Function({.Variables = {"12", "THHN"}}));
  // No window is there to close: asking does nothing.
  for (auto* window : {&f.Alert_Life, &f.User_List_Life, &f.Load_Window_Life}) {
    EXPECT_FALSE(window->Close);
    window->Request_Close();
  }
  for (auto* hook : {&f.Current_Scene_Orientation_Handler, &f.Button_Bar_Orientation_Handler})
    EXPECT_TRUE((*hook)(Orientation_Request{stage::Orientation::landscape_left}));

  // Installed hooks run; each reset puts the default back.
  int calls = 0;
  velmora::Results_Array loaded;
  f.Results_Button_Function = [&] { ++calls; return false; };
  f.Clear_Fields_Function = [&] { ++calls; return false; };
  f.Load_Calculation_Function = [&](const velmora::Load_Calculation_Request& r) { loaded = r.Variables; return false; };
  f.Current_Scene_Orientation_Handler = [&](const Orientation_Request&) { ++calls; return false; };
  EXPECT_FALSE(f.Results_Button_Function());
  EXPECT_FALSE(f.Clear_Fields_Function());
  EXPECT_FALSE(f.Load_Calculation_Function({.Variables = {"4/0", 78.0}}));
  EXPECT_FALSE(f.Current_Scene_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_EQ(calls, 3);
  EXPECT_EQ(loaded, (velmora::Results_Array{"4/0", 78.0}));
  f.Reset_Results_Button_Function();
  f.Reset_Clear_Fields_Function();
  f.Reset_Load_Calculation_Function();
  f.Reset_Current_Scene_Orientation_Handler();
  EXPECT_TRUE(f.Results_Button_Function());
  EXPECT_TRUE(f.Clear_Fields_Function());
  EXPECT_TRUE(f.Load_Calculation_Function({}));
  EXPECT_TRUE(f.Current_Scene_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_EQ(calls, 3);

  f.Button_Bar_Orientation_Handler = [&](const Orientation_Request&) { ++calls; return false; };
  f.Clear_Fields_Function = [&] { ++calls; return false; };
  f.Reset_Hooks();
  EXPECT_TRUE(f.Button_Bar_Orientation_Handler({stage::Orientation::portrait}));
  EXPECT_TRUE(f.Clear_Fields_Function());
  EXPECT_EQ(calls, 3);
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
  const Row rows[] = {{"User_Alert_Active", active(F().Alert_Life)},
                      {"User_Alert_Transition", moving(F().Alert_Life)},
                      {"Exit_Alert_Active", [this](bool on) { F().Exit_Alert_Active = on; }},
                      {"User_List_Active", active(F().User_List_Life)},
                      {"User_List_Transition", moving(F().User_List_Life)},
                      {"Load_Calculation_Window_Active", active(F().Load_Window_Life)},
                      {"Load_Calculation_Window_Transition", moving(F().Load_Window_Life)},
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
  F().Current_Scene_Orientation_Handler = [&](const Orientation_Request&) { ++laid_out; return true; };
  F().Change_Scene(velmora::App::Home_Scene_Name, {.effect = stage::Scene_Effect::fade, .time = 500});
  // A rotation while the scene changes lays out the header, not the leaving scene.
  EXPECT_TRUE(F().Current_Scene_Orientation_Handler({stage::Orientation::landscape_left}));
  EXPECT_EQ(laid_out, 0);
}

}  // namespace
}  // namespace toolkit_test
