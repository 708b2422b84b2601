// The on-screen keyboard: opening and closing, the keys and the default value's rules,
// the Delete key's repeat, physical keys and rotation.
#include <cmath>

#include "velmora/app/keyboard/keyboard.h"
#include "velmora/app/toolkit/toolkit_fixture.h"
#include "velmora/app/toolkit/user_input.h"

namespace keyboard_test {
namespace {

using stage::Touch_Phase;
using velmora::Stored_Value;

Stored_Value Text(const char* t) { return std::string(t); }

class Keyboard_Test : public toolkit_test::Toolkit {
 public:
  void SetUp() override {
    Toolkit::SetUp();
    Make_View();
  }
  void Make_View() {
    const auto& vp = stage.viewport();
    view = stage::Scroll_View::create(*app->Scene_Layer, {.left = 0, .top = 0, .width = vp.visible_width, .height = vp.visible_height});
  }
  velmora::Keyboard& K() { return *app->Keyboard; }

  // A field in the scroll view with this value and options; the keyboard opened on it
  // by a tap and, unless told otherwise, settled.
  std::shared_ptr<velmora::User_Input> Open(Stored_Value caption, std::optional<Stored_Value> value = std::nullopt,
                                            bool minus = false, bool no_decimal = false, bool settle = true) {
    field = F().Create_User_Input({.X = 160, .Y = 300, .Width = 200.f, .Caption = caption, .Title = "Amperage",
                                   .Scroll_View_Reference = view, .Minus_Active = minus, .Disable_Decimal = no_decimal,
                                   .Display_Group = view->content_ref()});
    if (value) field->Set_Selection(*value);
    Tap(160, 300);
    EXPECT_TRUE(K().Keyboard_Transition);
    if (settle) stage.advance(400);
    return field;
  }
  void Done() {
    Press_Key("Done");
    stage.advance(600);
  }

  stage::Object* Key(const std::string& caption) { return Find(app->Header_Group.get(), "Key " + caption); }
  stage::Rect& Face(const std::string& caption) {
    auto* g = dynamic_cast<stage::Group*>(Key(caption));
    return dynamic_cast<stage::Rect&>(*g->children().front());
  }
  const stage::Text& Label(const std::string& caption) {
    auto* g = dynamic_cast<stage::Group*>(Key(caption));
    return dynamic_cast<const stage::Text&>(*g->children().back());
  }
  stage::Point Key_Centre(const std::string& caption) {
    const auto b = Face(caption).content_bounds();
    return {b.x + b.w / 2, b.y + b.h / 2};
  }
  void Press_Key(const std::string& caption, float dx = 0, float dy = 0) {
    const auto c = Key_Centre(caption);
    stage.touch(Touch_Phase::began, c.x, c.y);
    if (dx != 0 || dy != 0) stage.touch(Touch_Phase::moved, c.x + dx / 2, c.y + dy / 2);
    stage.touch(Touch_Phase::ended, c.x + dx, c.y + dy);
  }
  void Type(const std::string& keys) {
    for (char k : keys) Press_Key(std::string(1, k));
  }
  stage::Color Color(const char* key) { return velmora::Theme_Color(*app, key); }

  stage::Ref<stage::Scroll_View> view;
  std::shared_ptr<velmora::User_Input> field;
};

TEST_F(Keyboard_Test, OpensWithTheUpperPartFromAboveAndTheKeypadFromBelow) {
  Open(78.0, std::nullopt, false, false, /*settle=*/false);
  auto* upper = Find(app->Header_Group.get(), "Keyboard_Upper");
  auto* keypad = Find(app->Header_Group.get(), "Keyboard_Keypad");
  ASSERT_TRUE(upper && keypad);
  EXPECT_FALSE(K().Keyboard_Active);
  EXPECT_FLOAT_EQ(upper->y, -480);
  EXPECT_FLOAT_EQ(keypad->y, 600);
  stage.advance(150);  // the delay
  EXPECT_FLOAT_EQ(upper->y, -480);
  EXPECT_FLOAT_EQ(keypad->y, 600);
  stage.advance(125);  // halfway, linear
  EXPECT_NEAR(upper->y, -240, 0.5);
  EXPECT_NEAR(keypad->y, 300, 0.5);
  EXPECT_TRUE(K().Keyboard_Transition);
  stage.advance(125);
  EXPECT_FLOAT_EQ(upper->y, 0);
  EXPECT_FLOAT_EQ(keypad->y, 0);
  EXPECT_TRUE(K().Keyboard_Active);
  EXPECT_FALSE(K().Keyboard_Transition);

  // The title bar covers the header bar and names the field.
  const stage::Text* title = nullptr;
  for (const auto& c : dynamic_cast<stage::Group*>(upper)->children())
    if (auto* t = dynamic_cast<const stage::Text*>(c.get())) title = t;
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text(), "Amperage Input");
  EXPECT_FLOAT_EQ(title->font_size(), 18);
  EXPECT_EQ(title->color, Color("Header_Title_Color"));
  // Twelve keys in a grid below the strip, whose lower edge is the screen's middle.
  const auto one = Face("1").content_bounds(), del = Face("Delete").content_bounds();
  EXPECT_FLOAT_EQ(one.x, 0);
  EXPECT_FLOAT_EQ(one.y, 240);
  EXPECT_NEAR(one.w, 320.f / 3, 0.01);
  EXPECT_FLOAT_EQ(one.h, 60);
  EXPECT_NEAR(del.right(), 320, 0.01);
  EXPECT_FLOAT_EQ(del.bottom(), 480);
  EXPECT_EQ(Label("1").font_size(), 26);
  EXPECT_EQ(Label(".").font_size(), 30);
  EXPECT_EQ(Label("Delete").font_size(), 22);
  const auto done = Face("Done").content_bounds();
  EXPECT_FLOAT_EQ(done.w, 80);
  EXPECT_FLOAT_EQ(done.h, 34);
  EXPECT_NEAR(done.x + done.w / 2, del.x + del.w / 2, 0.01);
  EXPECT_FLOAT_EQ(done.y + done.h / 2, 240 - 20);
  EXPECT_EQ(Face("Done").fill, Color("Keyboard_Button_Done"));
}

TEST_F(Keyboard_Test, KeysFollowTheDefaultValueRules) {
  struct Case {
    const char* what;
    Stored_Value caption;
    std::optional<Stored_Value> value;
    bool minus;
    std::string keys;  // "D" is Delete
    Stored_Value edited, handed_back;
  };
  const Case cases[] = {
      {"a digit replaces the untouched default", 78.0, {}, false, "5", Text("5"), Text("5")},
      {"a point follows the untouched default", 78.0, {}, false, ".", Text("78."), Text("78")},
      {"digits after the point", 78.0, {}, false, ".5", Text("78.5"), Text("78.5")},
      {"one point only", 78.0, {}, false, "1.2.3", Text("1.23"), Text("1.23")},
      {"a point after the text 0", 0.0, Text("0"), false, ".", Text("0."), Text("0")},
      {"a digit replaces the text 0", 5.0, Text("0"), false, "3", Text("3"), Text("3")},
      {"typed text equal to the default is still typed", 78.0, {}, false, "785", Text("785"), Text("785")},
      {"Delete is inert on the default", 78.0, {}, false, "D", 78.0, 78.0},
      {"Delete removes the last character", 78.0, Text("123"), false, "D", Text("12"), Text("12")},
      {"the last character brings the default back", 78.0, {}, false, "4DD", 78.0, 78.0},
      {"minus on the text 0", 0.0, Text("0"), true, "-", Text("-"), Text("0")},
      {"minus goes in front once", 78.0, Text("12"), true, "-3-", Text("-123"), Text("-123")},
      {"minus then digits", 5.0, Text("0"), true, "-5", Text("-5"), Text("-5")},
      {"the untouched default goes back as it is", 78.0, {}, false, "", 78.0, 78.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.caption, c.value, c.minus);
    for (char k : c.keys) Press_Key(k == 'D' ? "Delete" : std::string(1, k));
    EXPECT_EQ(K().Edited_Value(), c.edited);
    Done();
    EXPECT_EQ(field->Get_Selection(), c.handed_back);
    EXPECT_FALSE(K().Keyboard_Active || K().Keyboard_Transition);
    field->Destroy();
  }
}

// A field takes so many digits before and after the point, no more: just inside each
// limit the digit is typed, just outside it is not.
TEST_F(Keyboard_Test, DigitsStopAtTheFieldsLimits) {
  struct Case {
    const char* what;
    int whole, decimals;
    std::string keys;
    Stored_Value edited;
  };
  const Case cases[] = {
      {"five whole digits", 5, 2, "12345", Text("12345")},
      {"a sixth whole digit", 5, 2, "123456", Text("12345")},
      {"two decimals", 5, 2, "1.25", Text("1.25")},
      {"a third decimal", 5, 2, "1.255", Text("1.25")},
      {"whole digits full, decimals still free", 5, 2, "12345.67", Text("12345.67")},
      {"a count: three digits", 3, 0, "120", Text("120")},
      {"a count: a fourth digit", 3, 0, "1200", Text("120")},
      {"a count: no point", 3, 0, "2.5", Text("25")},
      {"twenty digits on a field without limits", 0, -1, "12345678901234567890", Text("12345678901234567890")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    field = F().Create_User_Input({.X = 160, .Y = 300, .Width = 200.f, .Caption = 0.0, .Title = "Amperage",
                                   .Scroll_View_Reference = view, .Disable_Decimal = c.decimals == 0,
                                   .Whole_Digits = c.whole, .Decimal_Digits = c.decimals,
                                   .Display_Group = view->content_ref()});
    Tap(160, 300);
    stage.advance(400);
    // Typed as the simulator's keys type: a count's keypad has no point key to press.
    for (char k : c.keys) K().Grab_Key_Input(std::string(1, k));
    EXPECT_EQ(K().Edited_Value(), c.edited);
    Done();
    field->Destroy();
  }
}

TEST_F(Keyboard_Test, ClosingNormalisesWhatIsHandedBack) {
  struct Case {
    const char* start;
    const char* handed_back;
  };
  const Case cases[] = {{"-", "0"},     {"12.", "12"}, {"-0.0", "0"}, {"-0.5", "-0.5"}, {"0.", "0"},
                        {"00", "0"},    {"-0", "0"},   {"0.000", "0"}, {"-.", "0"},     {"007", "007"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Open(0.0, Text(c.start), /*minus=*/true);
    Done();
    EXPECT_EQ(field->Get_Selection(), Text(c.handed_back));
    field->Destroy();
  }
}

TEST_F(Keyboard_Test, TheBottomLeftKeyFollowsTheOptions) {
  struct Case {
    bool no_decimal, minus;
    std::vector<std::string> keys;  // left to right in the bottom-left cell
  };
  const Case cases[] = {
      {false, false, {"."}},
      {false, true, {".", "-"}},
      {true, true, {"-"}},
      {true, false, {" "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "no decimal " << c.no_decimal << ", minus " << c.minus);
    Open(0.0, Text("0"), c.minus, c.no_decimal);
    float x = 0;
    const float cell = 320.f / 3;
    for (const auto& k : c.keys) {
      ASSERT_NE(Key(k), nullptr) << k;
      const auto b = Face(k).content_bounds();
      EXPECT_NEAR(b.x, x, 0.01);
      EXPECT_NEAR(b.w, cell / c.keys.size(), 0.01);
      EXPECT_FLOAT_EQ(b.y, 240 + 3 * 60);
      x += b.w;
    }
    for (const char* k : {".", "-", " "})
      if (std::find(c.keys.begin(), c.keys.end(), k) == c.keys.end()) {
        EXPECT_EQ(Key(k), nullptr) << k;
      }
    if (c.keys.front() == " ") {
      // The blank key neither lights up nor acts.
      const auto centre = Key_Centre(" ");
      stage.touch(Touch_Phase::began, centre.x, centre.y);
      EXPECT_EQ(Face(" ").fill, Color("Keyboard_Button_Background_Up"));
      stage.touch(Touch_Phase::ended, centre.x, centre.y);
      EXPECT_EQ(K().Edited_Value(), Text("0"));
    }
    if (c.no_decimal && c.minus) {
      Press_Key("-");
      EXPECT_EQ(K().Edited_Value(), Text("-"));
    }
    Done();
    field->Destroy();
  }
}

TEST_F(Keyboard_Test, KeysLightUpWhilePressedAndActOnlyWhenReleasedNearby) {
  Open(0.0, Text("0"));
  const auto c = Key_Centre("7");
  stage.touch(Touch_Phase::began, c.x, c.y);
  EXPECT_EQ(Face("7").fill, Color("Keyboard_Button_Background_Down"));
  EXPECT_EQ(Label("7").color, Color("Keyboard_Text_Down"));
  EXPECT_EQ(K().Edited_Value(), Text("0"));  // nothing before the release
  stage.touch(Touch_Phase::ended, c.x, c.y);
  EXPECT_EQ(Face("7").fill, Color("Keyboard_Button_Background_Up"));
  EXPECT_EQ(Label("7").color, Color("Keyboard_Text_Up"));
  EXPECT_EQ(K().Edited_Value(), Text("7"));

  struct Case {
    float dx, dy;
    bool types;
  };
  const Case cases[] = {{19, 0, true},   {0, -19.5f, true}, {20, 0, false},  {0, 20, false},
                        {-25, 5, false}, {5, -40, false},   {-19, 19, true}, {60, 60, false}};
  for (const auto& m : cases) {
    SCOPED_TRACE(testing::Message() << "moved " << m.dx << ", " << m.dy);
    const auto before = velmora::Stored_Text(K().Edited_Value());
    Press_Key("5", m.dx, m.dy);
    EXPECT_EQ(K().Edited_Value(), Text((m.types ? before + "5" : before).c_str()));
    EXPECT_EQ(stage.focus(), nullptr);
    EXPECT_EQ(Face("5").fill, Color("Keyboard_Button_Background_Up"));
  }
}

TEST_F(Keyboard_Test, HeldDeleteRepeatsAfterAPauseUntilTheDefaultIsBack) {
  Open(0.0, Text("1234567"));
  const auto c = Key_Centre("Delete");
  stage.touch(Touch_Phase::began, c.x, c.y);
  EXPECT_EQ(K().Edited_Value(), Text("123456"));  // at once
  stage.advance(440);
  EXPECT_EQ(K().Edited_Value(), Text("123456"));
  stage.advance(120);  // 560: the pause is over and the first repeat has run
  EXPECT_EQ(K().Edited_Value(), Text("12345"));
  stage.advance(100);
  EXPECT_EQ(K().Edited_Value(), Text("1234"));
  stage.advance(100);
  EXPECT_EQ(K().Edited_Value(), Text("123"));
  stage.touch(Touch_Phase::ended, c.x, c.y);  // nothing more at release
  EXPECT_EQ(K().Edited_Value(), Text("123"));
  stage.advance(500);
  EXPECT_EQ(K().Edited_Value(), Text("123"));

  // Held long enough it stops at the default, and a finger that slid off still stops it.
  stage.touch(Touch_Phase::began, c.x, c.y);
  stage.advance(1000);
  EXPECT_EQ(K().Edited_Value(), Stored_Value(0.0));
  stage.touch(Touch_Phase::moved, c.x - 100, c.y - 100);
  stage.touch(Touch_Phase::ended, c.x - 100, c.y - 100);
  Type("98");
  stage.advance(1000);
  EXPECT_EQ(K().Edited_Value(), Text("98"));

  // Done with another finger while Delete is held ends the repeat too.
  stage.touch(Touch_Phase::began, c.x, c.y, 1);
  EXPECT_EQ(K().Edited_Value(), Text("9"));
  Press_Key("Done");
  stage.advance(1000);
  EXPECT_EQ(field->Get_Selection(), Text("9"));
  EXPECT_EQ(K().Edited_Value(), Text("9"));
}

TEST_F(Keyboard_Test, ClosingSlidesBothPartsAwayAndHandsTheValueBackAtOnce) {
  Open(78.0);
  Type("12");
  auto* upper = Find(app->Header_Group.get(), "Keyboard_Upper");
  auto* keypad = Find(app->Header_Group.get(), "Keyboard_Keypad");
  Press_Key("Done");
  EXPECT_TRUE(K().Keyboard_Active);
  EXPECT_TRUE(K().Keyboard_Transition);
  EXPECT_EQ(field->Get_Selection(), Text("12"));
  // Its layout is already dropped: a turn while it closes leaves it alone.
  const float key_width = Face("1").w;
  auto* window = app->Windows.Find(velmora::window_name::Keyboard);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(window->Lay_Out);
  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_FLOAT_EQ(Face("1").w, key_width);
  stage.advance(125);
  EXPECT_NEAR(keypad->y, 300, 0.5);
  EXPECT_NEAR(upper->y, -120, 0.5);
  Type("5");  // the value has gone back; keys do nothing now
  EXPECT_EQ(K().Edited_Value(), Text("12"));
  stage.advance(125);
  EXPECT_EQ(Find(app->Header_Group.get(), "Keyboard_Keypad"), nullptr);
  EXPECT_NE(Find(app->Header_Group.get(), "Keyboard_Upper"), nullptr);
  stage.advance(250);
  EXPECT_EQ(Find(app->Header_Group.get(), "Keyboard_Upper"), nullptr);
  EXPECT_FALSE(K().Keyboard_Active);
  EXPECT_FALSE(K().Keyboard_Transition);
  EXPECT_EQ(field->Get_Selection(), Text("12"));
  EXPECT_EQ(field->Shown_Text(), "12");
}

TEST_F(Keyboard_Test, SecondRequestsAndEarlyClosesAreIgnored) {
  Open(78.0, std::nullopt, false, false, /*settle=*/false);
  auto first = field;
  auto second = F().Create_User_Input({.X = 160, .Y = 400, .Caption = 5.0, .Title = "Sets", .Display_Group = view->content_ref()});
  K().Show_User_Input({.User_Input = second, .Input_Caption = 5.0, .Default_Caption = Stored_Value(5.0), .Title = "Sets"});
  EXPECT_EQ(K().Edited_Value(), Stored_Value(78.0));
  // Done and the background do nothing while it slides in.
  stage.advance(200);
  Press_Key("Done");
  EXPECT_TRUE(K().Keyboard_Transition);
  stage.advance(200);
  EXPECT_TRUE(K().Keyboard_Active);
  Type("3");
  // A second close while it slides away hands nothing back twice.
  Press_Key("Done");
  first->Set_Selection(Text("changed meanwhile"));
  K().Clear_Keyboard();
  stage.advance(600);
  EXPECT_EQ(first->Get_Selection(), Text("changed meanwhile"));
  EXPECT_EQ(second->Get_Selection(), Stored_Value(5.0));
}

TEST_F(Keyboard_Test, TappingTheDimmedBackgroundCommitsOnceItHasFadedIn) {
  Open(78.0);
  Type("42");
  Tap(20, 180);  // 400 ms in: the background is still fading in
  EXPECT_FALSE(K().Keyboard_Transition);
  stage.advance(150);
  Tap(20, 180);
  EXPECT_TRUE(K().Keyboard_Transition);
  EXPECT_EQ(field->Get_Selection(), Text("42"));
  stage.advance(600);
  EXPECT_FALSE(K().Keyboard_Active);
  // Touches on the keypad's strip, the edit field and the title bar are the keyboard's own.
  Open(78.0);
  stage.advance(200);
  Type("1");
  for (stage::Point p : {stage::Point{20, 230}, stage::Point{160, 120}, stage::Point{160, 20}}) Tap(p.x, p.y);
  EXPECT_FALSE(K().Keyboard_Transition);
  EXPECT_EQ(K().Edited_Value(), Text("1"));
  // The edit field's clear mark puts the default back.
  Tap(160 + 100 - 20, 120);
  EXPECT_EQ(K().Edited_Value(), Stored_Value(78.0));
  Type("5");
  EXPECT_EQ(K().Edited_Value(), Text("5"));
}

TEST_F(Keyboard_Test, TheDefaultSurvivesUntilARequestGivesAnother) {
  Open(78.0);
  Done();
  auto plain = F().Create_User_Input({.X = 160, .Y = 400, .Caption = 1.0, .Display_Group = view->content_ref()});
  K().Show_User_Input({.User_Input = plain, .Input_Caption = Text("12"), .Title = "Sets"});
  stage.advance(400);
  Press_Key("Delete");
  Press_Key("Delete");
  EXPECT_EQ(K().Edited_Value(), Stored_Value(78.0));
  Done();
  EXPECT_EQ(plain->Get_Selection(), Stored_Value(78.0));
}

TEST_F(Keyboard_Test, RotationWhileOpenLaysTheKeyboardOutAgain) {
  Open(78.0);
  stage.rotate(stage::Orientation::landscape_left);
  const auto& vp = stage.viewport();
  ASSERT_FLOAT_EQ(vp.visible_width, 480);
  // Columns a third of the screen's height, the keypad centred; a 30-unit strip.
  const auto one = Face("1").content_bounds(), del = Face("Delete").content_bounds();
  EXPECT_NEAR(one.w, 320.f / 3, 0.01);
  EXPECT_NEAR(one.x, 80, 0.01);
  EXPECT_NEAR(del.right(), 400, 0.01);
  EXPECT_FLOAT_EQ(one.y, 160);
  EXPECT_FLOAT_EQ(one.h, 40);
  const auto done = Face("Done").content_bounds();
  EXPECT_FLOAT_EQ(done.h, 24);
  EXPECT_FLOAT_EQ(done.y + done.h / 2, 160 - 15);
  auto* upper = dynamic_cast<stage::Group*>(Find(app->Header_Group.get(), "Keyboard_Upper"));
  const stage::Text* title = nullptr;
  const stage::Rect* bar = nullptr;
  for (const auto& c : upper->children()) {
    if (auto* t = dynamic_cast<const stage::Text*>(c.get())) title = t;
    if (auto* r = dynamic_cast<const stage::Rect*>(c.get()); r && !bar) bar = r;
  }
  EXPECT_FLOAT_EQ(title->font_size(), 16);
  EXPECT_FLOAT_EQ(bar->content_bounds().w, 480);
  EXPECT_FLOAT_EQ(bar->content_bounds().h, 30);
  // The edit field midway between the title bar and the strip.
  Type("7");
  Tap(240 + 100 - 20, (30 + 130) / 2.f);
  EXPECT_EQ(K().Edited_Value(), Stored_Value(78.0));
  Done();
  EXPECT_EQ(field->Get_Selection(), Stored_Value(78.0));
}

class Physical_Keys : public Keyboard_Test {
 protected:
  void SetUp() override {
    Start(stage::Orientation::portrait, /*simulator=*/true);
    Make_View();
  }
  void Keys(std::initializer_list<const char*> names) {
    for (const char* n : names) stage.key({.name = n});
  }
};

TEST_F(Physical_Keys, TheSimulatorsKeysTypeIntoTheKeyboard) {
  struct Case {
    const char* what;
    Stored_Value caption;
    std::optional<Stored_Value> value;
    std::initializer_list<const char*> keys;
    Stored_Value edited;
  };
  const Case cases[] = {
      {"digits and the number pad", 78.0, {}, {"1", "numPad2", "0", "numPad9"}, Text("1209")},
      {"a point on the default starts from 0", 78.0, {}, {"."}, Text("0.")},
      {"a point on typed text", 78.0, {}, {"5", "numPad.", "5", "."}, Text("5.5")},
      {"minus even when the field has none", 78.0, {}, {"-", "numPad-"}, Text("-78")},
      {"minus on 0", 0.0, Text("0"), {"-"}, Text("-0")},
      {"deleteBack works on the default", 78.0, {}, {"deleteBack"}, Text("7")},
      {"deleteBack down to empty gives the default", 78.0, Text("12"), {"deleteBack", "deleteBack"}, 78.0},
      {"other names are ignored", 78.0, Text("1"), {"a", "numPadMultiply", "numPad+", "space", "F5", "numPad"}, Text("1")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Open(c.caption, c.value);
    Keys(c.keys);
    EXPECT_EQ(K().Edited_Value(), c.edited);
    Done();
    field->Destroy();
  }
}

TEST_F(Physical_Keys, EnterClosesAndKeysWaitWhileTheKeyboardMoves) {
  Open(78.0, std::nullopt, false, false, /*settle=*/false);
  Keys({"5", "deleteBack", "enter"});
  EXPECT_EQ(K().Edited_Value(), Stored_Value(78.0));
  stage.advance(400);
  Keys({"4", "numPadEnter"});
  EXPECT_TRUE(K().Keyboard_Transition);
  EXPECT_EQ(field->Get_Selection(), Text("4"));
  Keys({"9"});
  stage.advance(600);
  EXPECT_EQ(field->Get_Selection(), Text("4"));
  Keys({"1"});  // closed: nothing to type into
  EXPECT_EQ(field->Get_Selection(), Text("4"));

  Open(78.0);
  Keys({"3", "enter"});
  stage.advance(600);
  EXPECT_EQ(field->Get_Selection(), Text("3"));
}

TEST(Keyboard_Without_Default, DeleteBackOnTheLastCharacterGivesZero) {
  // A fresh application, where no request has given a default yet.
  struct Fresh : toolkit_test::Toolkit {
    void TestBody() override {}
  } t;
  t.SetUp();
  t.Start(stage::Orientation::portrait, /*simulator=*/true);
  auto& k = *t.app->Keyboard;
  auto input = t.F().Create_User_Input({.X = 160, .Y = 400, .Caption = 1.0});
  k.Show_User_Input({.User_Input = input, .Input_Caption = Text("7"), .Title = "Sets"});
  t.stage.advance(400);
  t.stage.key({.name = "deleteBack"});
  EXPECT_EQ(k.Edited_Value(), Text("0"));
  // Without a default the on-screen Delete does nothing.
  t.stage.key({.name = "5"});
  const auto del = dynamic_cast<stage::Group*>(Keyboard_Test::Find(t.app->Header_Group.get(), "Key Delete"));
  ASSERT_NE(del, nullptr);
  t.Tap(*del->children().front());
  EXPECT_EQ(k.Edited_Value(), Text("5"));
  t.TearDown();
}

}  // namespace
}  // namespace keyboard_test
