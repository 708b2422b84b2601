// The calculator overlay: its key logic as sequences of keys and what the display then
// reads, touches on the keys, the slide in and out with its flags and delays, the
// header's button and the back key, rotation and the fitting of the display's text.
#include <sstream>

#include "velmora/app/calculator/calculator.h"
#include "velmora/app/toolkit/toolkit_fixture.h"
#include "velmora/reference/format.h"

namespace calculator_test {
namespace {

const std::string Divide = "\xC3\xB7";

class Calculator : public toolkit_test::Toolkit {
 protected:
  velmora::Calculator& C() { return *app->Calculator; }
  velmora::Header& H() { return *app->Header; }

  static stage::Object* Find(stage::Object* from, const std::string& name) {
    if (!from) return nullptr;
    if (from->name == name) return from;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children())
        if (auto* found = Find(child.get(), name)) return found;
    return nullptr;
  }
  stage::Group* Window() { return dynamic_cast<stage::Group*>(Find(app->Calculator_Layer.get(), "Calculator_Window")); }
  stage::Group* Key(const std::string& caption) {
    return dynamic_cast<stage::Group*>(Find(Window(), "Calculator_Key " + caption));
  }
  stage::Rect* Face(const std::string& caption) { return dynamic_cast<stage::Rect*>(Key(caption)->child(0).get()); }
  stage::Text* Label(const std::string& caption) { return dynamic_cast<stage::Text*>(Key(caption)->child(1).get()); }
  stage::Rect* Display() { return dynamic_cast<stage::Rect*>(Find(Window(), "Calculator_Header")); }
  stage::Text* Display_Text() { return dynamic_cast<stage::Text*>(Find(Window(), "Calculator_Header_Text")); }
  std::string Shown() { return C().Calculator_Header_Text; }
  stage::Color Color(const char* key) { return velmora::Theme_Color(*app, key); }

  void Open() {
    C().Show_Calculator();
    stage.advance(125);
    ASSERT_TRUE(C().Calculator_Active);
  }
  void Close() {
    C().Destroy();
    stage.advance(125);
    ASSERT_FALSE(C().Calculator_Active);
  }
  // Keys separated by blanks; "/" stands for "÷".
  void Press(const std::string& keys) {
    std::istringstream in(keys);
    for (std::string key; in >> key;) C().Press_Key(key == "/" ? Divide : key);
  }
  // A touch that goes down at a key's centre, moves by (dx, dy) and lifts there.
  void Touch_Key(const std::string& caption, float dx, float dy) {
    const auto c = Centre(*Face(caption));
    stage.touch(stage::Touch_Phase::began, c.x, c.y);
    stage.touch(stage::Touch_Phase::moved, c.x + dx, c.y + dy);
    stage.touch(stage::Touch_Phase::ended, c.x + dx, c.y + dy);
  }
};

TEST_F(Calculator, KeySequencesShowWhatTheRulesSay) {
  struct Case {
    std::string keys, shown;
  };
  const std::vector<Case> cases = {
      {"1 2 + 7 =", "19"},
      {"1 2 - 7 =", "5"},
      {"1 2 / 4 =", "3"},
      {"1 / 3 =", "0.33333333333333"},
      {"2 + 3 x", "5"},  // the pending sum is evaluated and becomes the first operand
      {"2 + 3 x 4 =", "20"},
      {"1 / 3 = x 3 =", "1"},                  // the result is carried at full precision
      {"1 / 3 x 3 =", "0.99999999999999"},     // a chained operand is the display's text
      {"=", "Error"},
      {"5 =", "Error"},
      {"2 + 3 = =", "Error"},
      {"2 + 3 = 7", "7"},  // a digit after a result begins anew
      {"2 + 3 = 7 + 1 =", "8"},
      {"2 + 3 = + 1 =", "6"},  // an operator after a result continues with it
      {"2 + 3 = .", "."},
      {"5 + x 2 =", "7"},  // an operator with nothing typed is ignored
      {"5 +", "5"},
      {"5 + 0", "0"},
      {"5 + 0 7 =", "12"},
      {".", "0."},
      {"0 0 7", "7"},
      {"+/- .", "-0."},
      {"+/- . 5 + 1 =", "0.5"},
      {"+/- 5", "-5"},
      {"5 +/-", "-5"},
      {"5 +/- +/-", "5"},
      {"+/- +/-", "0"},
      {"7 DEL", "0"},
      {"1 2 3 DEL", "12"},
      {"DEL", "0"},
      {"1 . 5 . 2", "1.52"},
      {"1 2 + . =", "Error"},
      {"1 2 + +/- =", "Error"},  // a lone "-" is no number
      {"1 + . + 2 =", "Error"},  // a failed chain leaves nothing pending
      {"= 4 + 1 =", "5"},        // after the error text a digit starts a fresh entry
      {"9 + 1 AC", "0"},
      {"9 + 1 AC =", "Error"},
      // Results that are no finite number show the error text, never "inf" or "nan".
      {"1 / 0 =", "Error"},
      {"+/- 1 / 0 =", "Error"},
      {"0 / 0 =", "Error"},
      {"1 / 0 = + 1 =", "Error"},
      {"+/- 0 x 5 =", "0"},  // a negative zero is shown as zero
      {"+/- 0 + 0 x 1 =", "0"},
      // DEL on a result in exponent form clears it; cutting its exponent would change
      // the value without a word.
      {"1 / 1 0 0 0 0 0 = DEL", "0"},
      {"1 / 1 0 0 0 0 0 = DEL 7", "7"},
      {"2 + 3 = DEL", "0"},
      {"1 2 + 3 = DEL", "1"},
      {"2 x 3 =", "6"},
      {"1 0 0 0 0 0 0 0 x 1 0 0 0 0 0 0 0 =", "1e+14"},
      // Only a leading minus is the sign: negating 1e-05 gives -1e-05, not "e-05".
      {"1 / 1 0 0 0 0 0 = +/-", "-1e-05"},
      {"1 / 1 0 0 0 0 0 = +/- x 2 =", "-2e-05"},
      {"1 / 1 0 0 0 0 0 = +/- +/-", "1e-05"},
      {"1 / 1 0 0 0 0 0 = DEL DEL + 1 =", "Error"},  // "1e-" is no number
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Open();
    Press(c.keys);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(Display_Text()->text(), c.shown);
    Close();
  }
}

TEST_F(Calculator, TheDisplayHoldsAtMostItsLengthAndKeepsAnExponentWhole) {
  Open();
  const int length = C().Max_String_Length;
  auto& fonts = stage.fonts();
  const std::string& font = velmora::Regular_Font(*app);
  // The most zeros that stay narrower than the display at the smallest size.
  EXPECT_LT(fonts.measure(font, 28, std::string(length, '0')), 320);
  EXPECT_GE(fonts.measure(font, 28, std::string(length + 1, '0')), 320);
  ASSERT_GE(length, 16);
  ASSERT_LT(length, 19);

  // Typing past the limit cuts each extra character off again.
  std::string typed;
  for (int i = 0; i < length + 3; ++i) {
    const std::string digit(1, static_cast<char>('1' + i % 9));
    C().Press_Key(digit);
    if (i < length) typed += digit;
    EXPECT_EQ(Shown(), typed);
  }
  // What stands is the entry: one more digit after DEL goes where the cut one was.
  Press("DEL 9");
  EXPECT_EQ(Shown(), typed.substr(0, length - 1) + "9");
  Press("+ 1 =");
  const double sum = std::stod(typed.substr(0, length - 1) + "9") + 1;
  EXPECT_LE(static_cast<int>(Shown().size()), length);
  EXPECT_NEAR(std::stod(Shown()), sum, sum * 1e-10);

  // A result in exponent form too long for the display gives up mantissa digits, never
  // its exponent, and is carried on as shown.
  Press("AC 1 2 3 4 5 6 7 8 9 x 9 8 7 6 5 4 3 2 1 =");
  const std::string full = velmora::Number_Text(123456789.0 * 987654321.0);
  ASSERT_EQ(full, "1.2193263111264e+17");
  const std::string shown = Shown();
  EXPECT_LE(static_cast<int>(shown.size()), length);
  EXPECT_EQ(shown, full.substr(0, length - 4) + "e+17");
  // A digit after that result still begins anew; an operator goes on with what is shown.
  Press("3");
  EXPECT_EQ(Shown(), "3");
  Press("AC 1 2 3 4 5 6 7 8 9 x 9 8 7 6 5 4 3 2 1 = / 1 0 =");
  EXPECT_EQ(Shown(), velmora::Number_Text(std::stod(shown) / 10));
}

TEST_F(Calculator, TheTextIsFittedBetweenItsSmallestAndLargestSize) {
  Open();
  auto* text = Display_Text();
  EXPECT_EQ(text->font(), velmora::Regular_Font(*app));
  EXPECT_EQ(text->color, Color("Calculator_Header_Text_Color"));
  EXPECT_FLOAT_EQ(text->font_size(), 62);
  Press("1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9");
  EXPECT_LT(text->font_size(), 62);
  EXPECT_GE(text->font_size(), 28);
  EXPECT_LE(text->width(), Display()->w);
  // Right-aligned near the display's lower edge.
  const auto box = text->content_bounds();
  const auto display = Display()->content_bounds();
  EXPECT_NEAR(box.right(), display.right() - 10, 0.5);
  EXPECT_LE(box.bottom(), display.bottom());
  EXPECT_GT(box.bottom(), display.bottom() - 10);
  // Short again: back to the largest size.
  Press("AC 7");
  EXPECT_FLOAT_EQ(text->font_size(), 62);
}

TEST_F(Calculator, KeysActOnlyOnReleaseNearWhereThePressBegan) {
  Open();
  const auto c = Centre(*Face("7"));
  stage.touch(stage::Touch_Phase::began, c.x, c.y);
  EXPECT_EQ(Face("7")->fill, Color("Calculator_Button_Color_Down_1"));
  EXPECT_EQ(Shown(), "0");  // nothing yet
  stage.touch(stage::Touch_Phase::moved, c.x + 30, c.y + 30);
  EXPECT_EQ(Face("7")->fill, Color("Calculator_Button_Color_Down_1"));
  stage.touch(stage::Touch_Phase::ended, c.x + 30, c.y + 30);
  EXPECT_EQ(Face("7")->fill, Color("Calculator_Button_Color_Up_1"));
  EXPECT_EQ(Shown(), "7");

  // Moved away, the key looks up again; the touch stays with it.
  stage.touch(stage::Touch_Phase::began, c.x, c.y);
  stage.touch(stage::Touch_Phase::moved, c.x, c.y + 46);
  EXPECT_EQ(Face("7")->fill, Color("Calculator_Button_Color_Up_1"));
  stage.touch(stage::Touch_Phase::ended, c.x, c.y + 46);
  EXPECT_EQ(Shown(), "7");

  Touch_Key("8", 0, 44);
  EXPECT_EQ(Shown(), "78");
  Touch_Key("8", 0, -45);
  Touch_Key("8", 60, 0);
  Touch_Key("8", -61, 0);
  EXPECT_EQ(Shown(), "78");
  Touch_Key("9", -59, 0);
  EXPECT_EQ(Shown(), "789");
  // Each group has its own colours.
  const auto o = Centre(*Face("+"));
  stage.touch(stage::Touch_Phase::began, o.x, o.y);
  EXPECT_EQ(Face("+")->fill, Color("Calculator_Button_Color_Down_3"));
  stage.touch(stage::Touch_Phase::ended, o.x, o.y);
  EXPECT_EQ(Face("+")->fill, Color("Calculator_Button_Color_Up_3"));
  Touch_Key("1", 0, 0);
  Touch_Key("=", 0, 0);
  EXPECT_EQ(Shown(), "790");
  Touch_Key("AC", 0, 0);
  EXPECT_EQ(Shown(), "0");
  // The display swallows touches.
  Tap(*Display());
  EXPECT_EQ(Shown(), "0");
}

TEST_F(Calculator, SlidesUpUnderTheHeaderAndForgetsEverythingWhenClosed) {
  C().Show_Calculator();
  EXPECT_TRUE(C().Calculator_Transition);
  EXPECT_FALSE(C().Calculator_Active);
  ASSERT_NE(Window(), nullptr);
  EXPECT_FLOAT_EQ(Window()->y, 480);  // the screen's bottom
  EXPECT_EQ(Shown(), "0");
  C().Show_Calculator();  // ignored while it moves
  EXPECT_EQ(app->Calculator_Layer->size(), 1u);
  stage.advance(60);
  EXPECT_GT(Window()->y, 40);
  EXPECT_LT(Window()->y, 480);
  C().Destroy();  // ignored while it moves
  stage.advance(70);
  EXPECT_FLOAT_EQ(Window()->y, 40);
  EXPECT_TRUE(C().Calculator_Active);
  EXPECT_FALSE(C().Calculator_Transition);
  C().Show_Calculator();  // ignored while it is open
  EXPECT_EQ(app->Calculator_Layer->size(), 1u);

  // Portrait geometry: the display a fifth of the screen, the keys sharing the rest.
  EXPECT_FLOAT_EQ(Display()->w, 320);
  EXPECT_FLOAT_EQ(Display()->h, 96);
  EXPECT_EQ(Display()->fill, Color("Calculator_Header_Color"));
  const float row = (480 - 40 - 96) / 5.f;
  EXPECT_FLOAT_EQ(Face("7")->w, 80);
  EXPECT_FLOAT_EQ(Face("7")->h, row);
  EXPECT_FLOAT_EQ(Face("0")->w, 160);
  EXPECT_NEAR(Face("AC")->content_bounds().y, 40 + 96, 0.01);
  EXPECT_NEAR(Face("=")->content_bounds().bottom(), 480, 0.01);
  EXPECT_NEAR(Face("=")->content_bounds().right(), 320, 0.01);
  EXPECT_NEAR(Face(".")->content_bounds().x, 160, 0.01);
  EXPECT_FLOAT_EQ(Face(Divide)->stroke_width, 2);
  EXPECT_EQ(Face(Divide)->stroke, Color("Calculator_Button_Color_Stroke_Color"));
  EXPECT_EQ(Face("DEL")->fill, Color("Calculator_Button_Color_Up_2"));
  EXPECT_EQ(Label("DEL")->color, Color("Calculator_Button_Color_Text_2"));
  EXPECT_EQ(Label("5")->color, Color("Calculator_Button_Color_Text_1"));
  EXPECT_EQ(Label("x")->color, Color("Calculator_Button_Color_Text_3"));
  EXPECT_EQ(Label("x")->font(), velmora::Bold_Font(*app));
  EXPECT_FLOAT_EQ(Label("x")->font_size(), 52);
  EXPECT_FLOAT_EQ(Label("AC")->font_size(), 36);
  EXPECT_FLOAT_EQ(Label("5")->font_size(), 46);
  EXPECT_FLOAT_EQ(Label("x")->y, Label(Divide)->y - 5);

  Press("5 +");
  C().Destroy();
  EXPECT_TRUE(C().Calculator_Active);
  EXPECT_TRUE(C().Calculator_Transition);
  stage.advance(60);
  EXPECT_GT(Window()->y, 40);
  stage.advance(70);
  EXPECT_FALSE(C().Calculator_Active);
  EXPECT_FALSE(C().Calculator_Transition);
  EXPECT_EQ(app->Calculator_Layer->size(), 0u);
  C().Destroy();  // closed: nothing to close

  Open();
  EXPECT_EQ(Shown(), "0");
  Press("3 =");
  EXPECT_EQ(Shown(), "Error");  // nothing was pending any more
}

TEST_F(Calculator, WaitsForTheHelpWindowOrTheMainMenuToClose) {
  H().Show_Help_Window({.Text = "Short help."});
  stage.advance(500);
  ASSERT_TRUE(H().Help_Window_Active);
  C().Show_Calculator();
  EXPECT_TRUE(H().Help_Window_Transition);  // closing
  stage.advance(440);
  EXPECT_FLOAT_EQ(Window()->y, 480);
  stage.advance(10 + 125);
  EXPECT_FLOAT_EQ(Window()->y, 40);
  EXPECT_TRUE(C().Calculator_Active);
  EXPECT_FALSE(H().Help_Window_Active);
  Close();

  // The main menu, and the main menu with its secondary window.
  int closes = 0;
  for (bool secondary : {false, true}) {
    SCOPED_TRACE(secondary);
    // A stand-in for a showing of the menu, open and settled as far as the calculator can tell.
    velmora::Window menu(*app, velmora::window_name::Main_Menu);
    menu.Close = [&] { ++closes; };
    menu.Opening();
    menu.Opened();
    // A stand-in for a showing of the secondary window, gone at the end of the round.
    velmora::Window secondary_window(*app, velmora::window_name::Secondary_Window);
    if (secondary) {
      secondary_window.Opening();
      secondary_window.Opened();
    }
    C().Show_Calculator();
    EXPECT_EQ(closes, secondary ? 2 : 1);
    const double wait = secondary ? 1000 : 450;
    stage.advance(wait - 10);
    EXPECT_FLOAT_EQ(Window()->y, 480);
    EXPECT_TRUE(C().Calculator_Transition);
    stage.advance(10 + 125);
    EXPECT_TRUE(C().Calculator_Active);
    EXPECT_FLOAT_EQ(Window()->y, 40);
    Close();
  }
}

TEST_F(Calculator, TheHeadersButtonOpensAndClosesItAndIsIgnoredWhileItMoves) {
  auto* button = Find(app->Header_Group.get(), "Calculator");
  ASSERT_NE(button, nullptr);
  Tap(*button);
  stage.advance(110);  // the press animation, then the slide begins
  EXPECT_TRUE(C().Calculator_Transition);
  Tap(*button);
  stage.advance(200);
  EXPECT_TRUE(C().Calculator_Active);
  EXPECT_FALSE(C().Calculator_Transition);
  Tap(*button);
  stage.advance(110);
  EXPECT_TRUE(C().Calculator_Transition);
  Tap(*button);  // ignored while it slides away
  stage.advance(200);
  EXPECT_FALSE(C().Calculator_Active);
  EXPECT_FALSE(C().Calculator_Transition);
  EXPECT_EQ(Window(), nullptr);
}

TEST_F(Calculator, TheBackKeyClosesItWhenNothingElseIsOpen) {
  Open();
  stage.key({.name = "back"});
  EXPECT_TRUE(C().Calculator_Transition);
  stage.advance(125);
  EXPECT_FALSE(C().Calculator_Active);
  EXPECT_FALSE(F().User_Alert_Active);  // no question about leaving the application
}

TEST_F(Calculator, AnOverflowingResultShowsTheErrorText) {
  Open();
  Press("9 9 9 9 9 9 9 9 9 9 9 9 9 9");
  for (int i = 0; i < 30 && Shown() != "Error"; ++i) Press("x 9 9 9 9 9 9 9 9 9 9 9 9 9 9 =");
  EXPECT_EQ(Shown(), "Error");
}

TEST_F(Calculator, TheDisplaysTextStaysInsideTheDisplayInBothOrientations) {
  for (auto orientation : {stage::Orientation::portrait, stage::Orientation::landscape_left}) {
    SCOPED_TRACE(stage::orientation_name(orientation));
    Start(orientation);
    Open();
    for (const char* keys : {"7", "1 2 3 4 5 6 7 8 9 0 1 2 3 4 5 6 7 8 9"}) {
      Press(std::string("AC ") + keys);
      const auto box = Display_Text()->content_bounds();
      const auto display = Display()->content_bounds();
      EXPECT_GE(box.y, display.y) << keys;  // never under the header bar
      EXPECT_LE(box.bottom(), display.bottom()) << keys;
      EXPECT_LE(box.right(), display.right()) << keys;
    }
    Close();
  }
}

// The main menu and the calculator are never open together, also when the second is
// asked for while the first still slides in.
TEST_F(Calculator, TheMainMenuAndTheCalculatorNeverStayOpenTogether) {
  for (double apart : {0.0, 50.0, 150.0, 600.0}) {
    SCOPED_TRACE(apart);
    Start(stage::Orientation::portrait);
    H().Show_Main_Menu_Window();
    stage.advance(apart);
    C().Show_Calculator();
    for (int step = 0; step < 40; ++step) {
      stage.advance(50);
      EXPECT_FALSE((H().Main_Menu_Active || H().Main_Menu_Transition) && C().Calculator_Active);
    }
    EXPECT_TRUE(C().Calculator_Active);
    EXPECT_FALSE(H().Main_Menu_Active || H().Main_Menu_Transition);

    Start(stage::Orientation::portrait);
    C().Show_Calculator();
    stage.advance(apart / 4);  // it slides in for 125 ms
    H().Show_Main_Menu_Window();
    for (int step = 0; step < 40; ++step) {
      stage.advance(50);
      EXPECT_FALSE(H().Main_Menu_Active && (C().Calculator_Active || C().Calculator_Transition));
    }
    EXPECT_TRUE(H().Main_Menu_Active);
    EXPECT_FALSE(C().Calculator_Active || C().Calculator_Transition);
    EXPECT_EQ(Window(), nullptr);
  }
}

TEST_F(Calculator, RotationLaysItOutForLandscape) {
  Open();
  const int portrait_length = C().Max_String_Length;
  Press("1 / 3 =");
  stage.rotate(stage::Orientation::landscape_left);
  const auto& vp = stage.viewport();
  const float w = vp.visible_width, h = vp.visible_height;
  EXPECT_FLOAT_EQ(Window()->y, vp.origin_y + 30);
  EXPECT_FLOAT_EQ(Display()->w, w);
  EXPECT_FLOAT_EQ(Display()->h, h / 5);
  EXPECT_FLOAT_EQ(Face("7")->w, w / 4);
  EXPECT_FLOAT_EQ(Face("7")->h, (h - 30 - h / 5) / 5);
  EXPECT_NEAR(Face("=")->content_bounds().bottom(), vp.origin_y + h, 0.01);
  EXPECT_FLOAT_EQ(Label("+")->font_size(), 42);
  EXPECT_FLOAT_EQ(Label("+/-")->font_size(), 26);
  EXPECT_FLOAT_EQ(Label(".")->font_size(), 36);
  EXPECT_GT(C().Max_String_Length, portrait_length);
  EXPECT_EQ(Display_Text()->text(), "0.33333333333333");
  EXPECT_LE(Display_Text()->width(), w);
  Press("x 3 =");
  EXPECT_EQ(Shown(), "1");  // the result survived the rotation at full precision

  // Back to portrait, the text typed in landscape beyond the portrait length is cut.
  Press("AC");
  std::string typed;
  for (int i = 0; i < portrait_length + 2; ++i) typed += static_cast<char>('1' + i % 9);
  for (char d : typed) C().Press_Key(std::string(1, d));
  EXPECT_EQ(Shown(), typed);
  stage.rotate(stage::Orientation::portrait);
  EXPECT_FLOAT_EQ(Label("+")->font_size(), 52);
  EXPECT_EQ(Shown(), typed.substr(0, portrait_length));
}

TEST_F(Calculator, ARotationDoesNotTurnTheFirstOperandIntoTheEntry) {
  Start(stage::Orientation::landscape_left);
  Open();
  std::string typed;
  for (int i = 0; i < 20; ++i) typed += static_cast<char>('1' + i % 9);
  for (char d : typed) C().Press_Key(std::string(1, d));
  ASSERT_EQ(Shown(), typed);
  Press("+");
  stage.rotate(stage::Orientation::portrait);
  EXPECT_EQ(Shown(), typed.substr(0, C().Max_String_Length));
  Press("=");
  EXPECT_EQ(Shown(), "Error");  // still nothing typed after the operator
}

TEST_F(Calculator, RotationWhileClosingOrWaitingKeepsItOutOfSight) {
  velmora::Window menu(*app, velmora::window_name::Main_Menu);
  menu.Opening();
  menu.Opened();
  menu.Close = [] {};
  C().Show_Calculator();
  stage.advance(200);
  stage.rotate(stage::Orientation::landscape_left);
  const auto& vp = stage.viewport();
  EXPECT_FLOAT_EQ(Window()->y, vp.origin_y + vp.visible_height);
  EXPECT_FLOAT_EQ(Label("+")->font_size(), 42);
  stage.advance(250 + 125 + 20);
  EXPECT_FLOAT_EQ(Window()->y, vp.origin_y + 30);

  C().Destroy();
  stage.advance(60);
  stage.rotate(stage::Orientation::portrait);
  EXPECT_FLOAT_EQ(Label("+")->font_size(), 42);  // closing: not laid out again
  stage.advance(125);
  EXPECT_FALSE(C().Calculator_Active);
  EXPECT_EQ(Window(), nullptr);
}

}  // namespace
}  // namespace calculator_test
