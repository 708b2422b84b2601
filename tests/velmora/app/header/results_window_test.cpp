// The results window: its layout in both orientations, the slides and the scene's move,
// the text area with and without a scroll bar, rotation, Email, Save and closing.
#include "velmora/core/saved_calculations.h"
#include "windows_fixture.h"

namespace header_windows_test {
namespace {

// Expected positions below are rounded to three decimals (26.667 stands for 26.6667), so they are
// compared within this tolerance, while whole numbers can use EXPECT_FLOAT_EQ.
constexpr float Near = 0.01f;

// The tests drive the window through H(), move time with stage.advance, and then look objects up
// by name. A lookup gives null once the window is gone, which is how the tests prove that it
// closed.
class Results_Window : public Windows {
 protected:
  // Leaves Answer and Working_Text unset, so the window shows Results_Text itself and no answer
  // line. The save test reads its entry back from slot 37, so the number here and the one there
  // must stay the same.
  velmora::Results_Window_Request Request(std::string text = "Ampacity: 40 A") {
    return {.Header_Text = "Conductor Ampacity Results", .Results_Text = std::move(text), .Calculation_Number = 37,
            .Results_Array = {}};
  }
  void Open(std::string text = "Ampacity: 40 A") { H().Show_Results_Window(Request(std::move(text))); }
  stage::Object* Window() { return Find("Results_Window"); }
  // Finds a button by its caption and returns the caption's parent, so it relies on the text being
  // a direct child of the button. A caption that isn't there gives null, which lets tests check
  // that a button was renamed, as from Copy to Copied.
  stage::Object* Button(const std::string& caption) {
    auto* text = Find_Text(Window(), caption);
    return text ? static_cast<stage::Object*>(text->parent()) : nullptr;
  }
  // Active and Moving together tell the window's state: sliding in is Moving without Active, open
  // is Active without Moving, and closed is neither.
  bool Active() { return H().Results_Window_Active; }
  bool Moving() { return H().Results_Window_Transition; }
  static constexpr const char* Text_View = "Results_Window_Text";
};

// The checks fall at 120, 260 and 460 ms. The first is inside the scene's 250 ms move, the second
// lies between the end of that move and the window's 450 ms, and the third is past both. A changed
// duration needs these moments moved with it.
TEST_F(Results_Window, SlidesUpInto450msWhileTheSceneMovesUpIn250ms) {
  ASSERT_NE(Scene(), nullptr);
  Open();
  EXPECT_TRUE(Moving());
  EXPECT_FALSE(Active());
  ASSERT_NE(Window(), nullptr);
  EXPECT_FLOAT_EQ(Window()->y, 480);  // starts just below the screen
  stage.advance(120);
  EXPECT_LT(Scene()->y, 0);
  EXPECT_GT(Scene()->y, -360);
  stage.advance(140);
  // Three quarters of the 480 high screen: 480 * 0.75 = 360.
  EXPECT_FLOAT_EQ(Scene()->y, -360);  // its lowest quarter shows above the window
  EXPECT_TRUE(Moving());
  stage.advance(200);
  EXPECT_FALSE(Moving());
  EXPECT_TRUE(Active());
  EXPECT_FLOAT_EQ(Window()->y, 0);
  EXPECT_FLOAT_EQ(Scene()->y, -360);
}

// Expected geometry for one screen, in content units. The button positions are centres and the
// rectangles are left, top, width and height. Strip is the height of the title strip at the top of
// the body.
struct Layout_Case {
  const char* what;
  int width, height;  // the screen as held
  stage::Orientation orientation;
  stage::Rect_F body;
  float strip;
  float buttons_y;
  float buttons_x[4];
  float button_width;
  stage::Rect_F area;
  float scene_y;
};

// In portrait the body starts a quarter down the visible height. At 1080 x 1920 the scale is 1080
// / 320 = 3.375, so 568.889 units are visible, starting at -44.444; the top is -44.444 + 142.222 =
// 97.778 and the scene moves by 568.889 * 0.75 = 426.667. The body runs on below the screen's
// lower edge. In landscape it stays 426.667 wide, centred in the 480 wide content area, even on
// the wider screen.
TEST_F(Results_Window, LaysOutForEachScreenAndOrientation) {
  const auto L = stage::Orientation::landscape_left, P = stage::Orientation::portrait;
  const Layout_Case cases[] = {
      {"phone portrait", 320, 480, P, {0, 120, 320, 680}, 40, 455, {40, 120, 200, 280}, 74, {5, 165, 310, 265}, -360},
      {"phone landscape", 480, 320, L, {26.667f, 0, 426.667f, 480}, 30, 295, {80, 186.667f, 293.333f, 400},
       100.667f, {31.667f, 35, 416.667f, 235}, -130},
      // Taller than the content area: the visible area starts 44.4 above it.
      {"tall portrait", 1080, 1920, P, {0, 97.778f, 320, 768.889f}, 40, 499.444f, {40, 120, 200, 280},
       74, {5, 142.778f, 310, 331.667f}, -426.667f},
      {"wide landscape", 1920, 1080, L, {26.667f, 0, 426.667f, 568.889f}, 30, 295, {80, 186.667f, 293.333f, 400},
       100.667f, {31.667f, 35, 416.667f, 235}, -130},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The window of the previous case is still open here and would make Open a dropped request, so
    // each case starts over.
    Start(stage::Orientation::portrait);
    Use_Screen(c.width, c.height, c.orientation);
    Open();
    stage.advance(500);
    ASSERT_TRUE(Active());
    const auto body = Find("Results_Window_Body")->content_bounds();
    EXPECT_NEAR(body.x, c.body.x, Near);
    EXPECT_NEAR(body.y, c.body.y, Near);
    EXPECT_NEAR(body.w, c.body.w, Near);
    EXPECT_NEAR(body.h, c.body.h, Near);
    const auto strip = Find("Results_Window_Header")->content_bounds();
    EXPECT_NEAR(strip.y, c.body.y, Near);
    EXPECT_NEAR(strip.h, c.strip, Near);
    EXPECT_NEAR(strip.w, c.body.w, Near);
    auto* title = Find_As<stage::Text>("Results_Window_Title");
    EXPECT_EQ(title->text(), "Conductor Ampacity Results");
    EXPECT_NEAR(title->y, c.body.y + c.strip / 2, Near);
    // In order from left to right, matching buttons_x. Each button is centred in a quarter of the
    // body and is 6 narrower than it: 320 / 4 = 80 gives centres 40, 120, 200, 280 and width 74;
    // 426.667 / 4 = 106.667 gives 100.667.
    const char* captions[] = {"Save", "Close", "Email", "Copy"};
    for (int i = 0; i < 4; ++i) {
      auto* b = Button(captions[i]);
      ASSERT_NE(b, nullptr) << captions[i];
      EXPECT_NEAR(b->x, c.buttons_x[i], Near) << captions[i];
      EXPECT_NEAR(b->y, c.buttons_y, Near) << captions[i];
      EXPECT_NEAR(b->width(), c.button_width, Near) << captions[i];
    }
    // The area keeps 5 from the body's sides and from the strip, and ends 25 above the buttons'
    // centres. For the portrait phone the top is 120 + 40 + 5 = 165 and the height 455 - 25 - 165
    // = 265.
    const auto area = Find("Results_Window_Text_Area")->content_bounds();
    EXPECT_NEAR(area.x, c.area.x, Near);
    EXPECT_NEAR(area.y, c.area.y, Near);
    EXPECT_NEAR(area.w, c.area.w, Near);
    EXPECT_NEAR(area.h, c.area.h, Near);
    auto* view = Find_As<stage::Scroll_View>(Text_View);
    EXPECT_NEAR(view->content_bounds().x, c.area.x + 2, Near);  // inset 2 within the border
    EXPECT_NEAR(view->view_width(), c.area.w - 4, Near);
    EXPECT_NEAR(Scene()->y, c.scene_y, Near);
  }
}

// The area is 310 wide in portrait. Short text starts at 5 and wraps at 300; long text starts at
// 10 and wraps at 295. Both end at 305, so the right edge of the text stays put whether or not
// there is a bar.
TEST_F(Results_Window, ShortTextSitsFiveInWithoutBarLongTextScrollsTenIn) {
  struct Case {
    const char* what;
    int lines;
    bool bar;
    float inset, wrap_trim;
  };
  // A text that fits keeps 5 units clear on both sides, so no letter runs under the border.
  const Case cases[] = {{"three lines", 3, false, 5, 10}, {"sixty lines", 60, true, 10, 15}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Open(Lines(c.lines));
    stage.advance(500);
    EXPECT_EQ(Scroll_Bar_Shown(Text_View), c.bar);
    EXPECT_NEAR(Text_Inset(Text_View), c.inset, Near);
    const float area_width = Find("Results_Window_Text_Area")->content_bounds().w;
    EXPECT_NEAR(Scrolling_Text(Text_View)->wrap_width(), area_width - c.wrap_trim, Near);
    // The view ends 2 inside the area, at 308 of 310, and the text must not reach past that.
    EXPECT_LE(Text_Inset(Text_View) + Scrolling_Text(Text_View)->wrap_width(), area_width - 2 + Near);
    // Only the long text can be scrolled down.
    auto* view = Find_As<stage::Scroll_View>(Text_View);
    view->set_content_position(-100);
    // Short text has no room to scroll, so the view must refuse -100 and the comparison comes out
    // false, like c.bar.
    EXPECT_EQ(view->content_position() == -100, c.bar);
  }
}

TEST_F(Results_Window, RotationReLaysTheWindowScrollsToTheTopAndMovesTheScene) {
  Open(Lines(60));
  stage.advance(500);
  Find_As<stage::Scroll_View>(Text_View)->set_content_position(-150);
  stage.rotate(stage::Orientation::landscape_left);
  // Looked up again after the turn instead of kept from before, so the test doesn't depend on the
  // view surviving the new layout.
  auto* view = Find_As<stage::Scroll_View>(Text_View);
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(view->content_position(), 0);
  EXPECT_NEAR(Find("Results_Window_Body")->content_bounds().w, 426.667f, Near);
  EXPECT_FLOAT_EQ(Find("Results_Window_Header")->content_bounds().h, 30);
  EXPECT_TRUE(Scroll_Bar_Shown(Text_View));
  EXPECT_FLOAT_EQ(Scene()->y, -130);  // at once, no move
  EXPECT_EQ(Scrolling_Text(Text_View)->text(), Lines(60));

  // Scrolled away from the top once more, since otherwise the zero expected after the second turn
  // would prove nothing.
  view->set_content_position(-80);
  stage.rotate(stage::Orientation::portrait);
  EXPECT_FLOAT_EQ(Find_As<stage::Scroll_View>(Text_View)->content_position(), 0);
  EXPECT_FLOAT_EQ(Find("Results_Window_Body")->content_bounds().y, 120);
  EXPECT_FLOAT_EQ(Scene()->y, -360);
  EXPECT_TRUE(Active());
}

TEST_F(Results_Window, RotationWhileSlidingInLeavesTheSceneWhereTheNewOrientationWantsIt) {
  Open();
  stage.advance(300);  // the scene has arrived, the window still slides
  ASSERT_TRUE(Moving());
  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_FLOAT_EQ(Scene()->y, -130);
  // Now 500 ms after opening. The end of the window's slide must not put the scene back at the
  // portrait offset of -360.
  stage.advance(200);
  EXPECT_TRUE(Active());
  EXPECT_FLOAT_EQ(Window()->y, 0);
  EXPECT_FLOAT_EQ(Scene()->y, -130);

  // Turned while the scene itself still moves: it ends at the new orientation's offset.
  H().Results_Window_Close();
  // Long enough for the scene's return, which outlasts the window's own slide, to finish before
  // the next opening.
  stage.advance(1000);
  Open();
  stage.advance(100);
  stage.rotate(stage::Orientation::portrait);
  // The move began towards the landscape offset of -130 and was turned after 100 of its 250 ms. By
  // 500 ms it would have run out, so a move still aimed at the old offset would show up here.
  stage.advance(400);
  EXPECT_FLOAT_EQ(Scene()->y, -360);
}

TEST_F(Results_Window, ASecondRequestWhileMovingOrOpenIsIgnored) {
  // At 100 ms the window is still sliding in; at 600 ms it stands open. The two states are told
  // apart by different flags, and a request has to be dropped in both.
  for (double wait : {100.0, 600.0}) {
    SCOPED_TRACE(wait);
    Start(stage::Orientation::portrait);
    Open("First result");
    stage.advance(wait);
    const bool was_active = Active(), was_moving = Moving();
    H().Show_Results_Window({.Header_Text = "Other Results", .Results_Text = "Second result"});
    EXPECT_EQ(Active(), was_active);
    EXPECT_EQ(Moving(), was_moving);
    // Gives a request that was merely put off, not dropped, time to appear.
    stage.advance(600);
    EXPECT_EQ(Scrolling_Text(Text_View)->text(), "First result");
    EXPECT_EQ(Find_As<stage::Text>("Results_Window_Title")->text(), "Conductor Ampacity Results");
    // Searches the whole header group, not just the window, so a second window beside the first
    // would be found too.
    EXPECT_EQ(Find_Text(app->Header_Group.get(), "Second result"), nullptr);
  }
}

// Results_Text stays the whole text and goes into the mail, while the window splits it into
// Answer, above the text area, and Working_Text inside it. A caller therefore has to fill all
// three to get this layout.
TEST_F(Results_Window, TheAnswerComesFirstInLargerTypeAboveTheWorkingAndTheMailCarriesTheWhole) {
  for (const auto orientation : {stage::Orientation::portrait, stage::Orientation::landscape_left}) {
    Start(orientation);
    auto request = Request("Conductor Ampacity\n\nUse 6 AWG copper\n\nResults: \nConductor Size: 6 AWG");
    request.Answer = "Use 6 AWG copper";
    request.Working_Text = "Results: \nConductor Size: 6 AWG";
    H().Show_Results_Window(request);
    stage.advance(500);
    auto* answer = Find_As<stage::Text>("Results_Window_Answer");
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer->text(), "Use 6 AWG copper");
    auto* working = Scrolling_Text(Text_View);
    EXPECT_EQ(working->text(), request.Working_Text);
    EXPECT_GT(answer->font_size(), working->font_size());
    // Between the title strip and the text area, clear of both.
    const auto answer_box = answer->content_bounds();
    EXPECT_GT(answer_box.y, Find("Results_Window_Header")->content_bounds().y +
                                Find("Results_Window_Header")->content_bounds().h);
    EXPECT_LT(answer_box.y + answer_box.h, Find("Results_Window_Text_Area")->content_bounds().y);
    Tap(*Button("Email"));
    const auto mails = services.calls_of(stage::Service_Call::Kind::show_mail);
    ASSERT_FALSE(mails.empty());
    // The last mail is the one just sent; the calls are not cleared between the two orientations
    // here.
    EXPECT_EQ(mails.back().mail.body,
              "Conductor Ampacity<br><br>Use 6 AWG copper<br><br>Results: <br>Conductor Size: 6 AWG");
    H().Results_Window_Close();
    stage.advance(1500);
  }
  // Without an answer the text area starts right under the strip, as before.
  Open();
  stage.advance(500);
  EXPECT_EQ(Find("Results_Window_Answer"), nullptr);
}

TEST_F(Results_Window, EmailSendsTheResultAsHtmlWithBrLineBreaks) {
  Open("Conductor Ampacity\nAmpacity: 40 A\nSize: 8 AWG");
  stage.advance(500);
  Tap(*Button("Email"));
  const auto mails = services.calls_of(stage::Service_Call::Kind::show_mail);
  ASSERT_EQ(mails.size(), 1u);
  const auto& mail = mails.front().mail;
  EXPECT_EQ(mail.to, app->Properties->Contact_Email_To);
  // Without this the comparison above would also pass if both addresses were empty.
  EXPECT_FALSE(mail.to.empty());
  EXPECT_EQ(mail.subject, "Conductor Ampacity Results");
  EXPECT_EQ(mail.body, "Conductor Ampacity<br>Ampacity: 40 A<br>Size: 8 AWG");
  EXPECT_EQ(mail.body.find('\n'), std::string::npos);
  EXPECT_TRUE(mail.is_html);
  EXPECT_TRUE(Active());  // the window stays
}

// The clipboard gets the text with its line breaks as they are, unlike the mail, which turns them
// into br tags. The caption changes to Copied according to the result the service reports.
TEST_F(Results_Window, CopyPutsTheCardOnTheClipboardAndSaysSoOnlyWhenItWorked) {
  using Kind = stage::Service_Call::Kind;
  for (const bool accepted : {true, false}) {
    SCOPED_TRACE(accepted ? "accepted" : "refused");
    services.clear();
    services.set_result(Kind::copy_text, accepted);
    Open("Conductor Ampacity\n\nUse 8 AWG copper\n\nResults: \nAmpacity: 40 A");
    stage.advance(500);
    // The second round also shows that the caption starts afresh: the first round closed the
    // window while it read Copied, and here Copy has to be found again.
    Tap(*Button("Copy"));
    const auto copies = services.calls_of(Kind::copy_text);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies.front().text, "Conductor Ampacity\n\nUse 8 AWG copper\n\nResults: \nAmpacity: 40 A");
    EXPECT_EQ(Button("Copied") != nullptr, accepted);
    EXPECT_EQ(Button("Copy") != nullptr, !accepted);
    EXPECT_TRUE(services.calls_of(Kind::show_mail).empty());
    EXPECT_TRUE(Active());  // the window stays
    H().Results_Window_Close();
    stage.advance(1500);
  }
}

// Sharing is set before each opening, as the caption the window shows depends on it. When the
// sheet reports failure, the same tap goes on to send a mail, so one tap gives one share request
// and either no mail or one.
TEST_F(Results_Window, WithAShareSheetEmailBecomesShareAndMailIsTheFallback) {
  using Kind = stage::Service_Call::Kind;
  services.set_can_share(true);
  for (const bool shared : {true, false}) {
    SCOPED_TRACE(shared ? "shared" : "sheet refused");
    // The exact counts below hold for a single round, so calls from the round before must go
    // first.
    services.clear();
    services.set_result(Kind::share_text, shared);
    Open("Conductor Ampacity\nAmpacity: 40 A");
    stage.advance(500);
    EXPECT_EQ(Button("Email"), nullptr);
    ASSERT_NE(Button("Share"), nullptr);
    Tap(*Button("Share"));
    const auto shares = services.calls_of(Kind::share_text);
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_EQ(shares.front().share, (stage::Share_Request{.title = "Conductor Ampacity Results",
                                                          .text = "Conductor Ampacity\nAmpacity: 40 A"}));
    EXPECT_EQ(services.calls_of(Kind::show_mail).size(), shared ? 0u : 1u);
    H().Results_Window_Close();
    stage.advance(1500);
  }
  // No share sheet: Email mails and asks for none.
  services.set_can_share(false);
  services.clear();
  Open();
  stage.advance(500);
  ASSERT_NE(Button("Email"), nullptr);
  Tap(*Button("Email"));
  EXPECT_EQ(services.calls_of(Kind::show_mail).size(), 1u);
  EXPECT_TRUE(services.calls_of(Kind::share_text).empty());
}

TEST_F(Results_Window, ALongTitleIsSetSmallerThenOnTwoLinesThenShortenedButMailedWhole) {
  struct Case {
    std::string title;
    size_t lines;     // as shown
    bool shortened;   // ends in "..."
    float largest;    // the type is at most this large
  };
  const Case cases[] = {
      {"Conductor Ampacity Results", 1, false, 18},
      {"Circuito ramal de motor Resultados", 1, false, 17},
      {"Insulated Conductor Area And Conduit Fill Percentages Results", 2, false, 14},
      {"Insulated Conductor Area And Conduit Fill Percentages With Every Derating Factor And Each Termination "
       "Rating Results",
       1, true, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    Start(stage::Orientation::portrait);
    services.clear();
    H().Show_Results_Window({.Header_Text = c.title, .Results_Text = "a\nb"});
    stage.advance(500);
    auto* shown = Find_As<stage::Text>("Results_Window_Title");
    ASSERT_NE(shown, nullptr);
    const auto strip = Find("Results_Window_Header")->content_bounds();
    const auto& layout = shown->layout();
    EXPECT_EQ(layout.lines.size(), c.lines);
    EXPECT_EQ(shown->text() == c.title, !c.shortened);
    EXPECT_EQ(shown->text().ends_with("..."), c.shortened);
    EXPECT_LE(shown->font_size(), c.largest);
    EXPECT_GE(shown->font_size(), 11);
    // Within a fraction of a unit: a shortened line is measured as a prefix, then laid out.
    for (const auto& line : layout.lines) EXPECT_LE(line.width, strip.w - 20 + 0.5f) << line.text;
    EXPECT_LE(layout.height, strip.h);
    EXPECT_NEAR(shown->y, strip.y + strip.h / 2, Near);
    Tap(*Button("Email"));
    const auto mails = services.calls_of(stage::Service_Call::Kind::show_mail);
    ASSERT_EQ(mails.size(), 1u);
    // The cut is for display alone; the subject keeps the full title even in the last case.
    EXPECT_EQ(mails.front().mail.subject, c.title);
    EXPECT_EQ(mails.front().mail.body, "a<br>b");
  }
}

// Follows the request's data to the store: Calculation_Number picks the slot, the typed text
// becomes Name and Results_Array becomes Variables in the same order.
TEST_F(Results_Window, SaveOpensTheSaveWindowWhichStoresTheInputsAndTheResultsStayOpen) {
  auto request = Request("Ampacity: 40 A");
  request.Results_Array = {std::string("8 AWG"), std::string("THHN")};
  H().Show_Results_Window(request);
  stage.advance(500);
  Tap(*Button("Save"));
  EXPECT_EQ(app->Windows.State(velmora::window_name::Save_Window), velmora::Window_Life::opening);
  stage.advance(400);
  auto* field = Find_As<stage::Text_Field>("Save_Calculation_Window_Field");
  ASSERT_NE(field, nullptr);
  // The typing below goes to whatever holds the focus, so the test stops here if the field didn't
  // take it by itself.
  ASSERT_EQ(stage.text_focus(), field);
  // Emptied first so that the stored name is exactly what is typed next.
  field->text.clear();
  stage.text_input("Shop Feeder");
  // Searched within the save window, because the results window behind it has a Save caption of
  // its own.
  auto* save = Find_Text(Find("Save_Calculation_Window"), "Save");
  ASSERT_NE(save, nullptr);
  Tap(*save->parent());
  stage.advance(400);

  // Read back through Load from the app's storage, so this checks what was really written and not
  // what a window still holds.
  const auto loaded = velmora::Saved_Calculations::Load(*app->Save_Me);
  const auto* slot = velmora::Saved_Calculations::Slot(loaded.Document, 37);
  ASSERT_NE(slot, nullptr);
  ASSERT_EQ(slot->size(), 1u);
  EXPECT_EQ((*slot)[0]["Name"], "Shop Feeder");
  EXPECT_EQ((*slot)[0]["Variables"], nlohmann::json::array({"8 AWG", "THHN"}));
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());
}

// The save window stands on the results window: it never outlasts it. Two fingers can
// close the results window while the save window zooms in (a press on Close held over
// the tap on Save), or open the save window as the results window leaves.
TEST_F(Results_Window, TheSaveWindowGoesWithItAndNeverOpensOnceItCloses) {
  struct Case {
    const char* what;
    const char* held;      // pressed first and lifted last
    const char* tapped;    // tapped while the first is held
    double before_lift;    // from the tap to the lift
  };
  const Case cases[] = {
      {"closed while the save window zooms in", "Close", "Save", 100},
      {"closed once the save window is open", "Close", "Save", 500},
      {"saved while the results window slides out", "Save", "Close", 100},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Start(stage::Orientation::portrait);
    Open();
    stage.advance(500);
    ASSERT_TRUE(Active());
    // Both centres are taken before any touch, since in the last case the tap on Close sets the
    // window and its buttons moving.
    const auto held = Centre(*Button(c.held));
    const auto tapped = Centre(*Button(c.tapped));
    stage.touch(stage::Touch_Phase::began, held.x, held.y, 1);
    stage.touch(stage::Touch_Phase::began, tapped.x, tapped.y, 2);
    stage.touch(stage::Touch_Phase::ended, tapped.x, tapped.y, 2);
    stage.advance(c.before_lift);
    // A button acts when its finger lifts. In the first two cases this closes the results window
    // under the save window; in the last it presses Save on a window that has been leaving for 100
    // ms, which must open nothing.
    stage.touch(stage::Touch_Phase::ended, held.x, held.y, 1);
    stage.advance(1000);
    EXPECT_EQ(Window(), nullptr);
    EXPECT_FALSE(Active());
    EXPECT_FALSE(Moving());
    EXPECT_EQ(Find("Save_Calculation_Window"), nullptr);
    EXPECT_EQ(Find("Save_Calculation_Window_Background"), nullptr);
    EXPECT_FALSE(H().Save_Calculation_Window_Active);
    EXPECT_FALSE(H().Save_Calculation_Window_Transition);
    // The save window's field takes the text focus when it opens, so the focus has to be given up
    // along with the window.
    EXPECT_EQ(stage.text_focus(), nullptr);
  }
}

TEST_F(Results_Window, TheDimmedAreaClosesOnlyOnceFadedInAndCoversTheHeaderBar) {
  Open();
  stage.advance(300);
  Tap(160, 60);  // above the window, in the dimmed area
  // At 550 ms the slide is over. The early tap must have been dropped, not kept until the window
  // was open.
  stage.advance(250);
  EXPECT_TRUE(Active());
  EXPECT_FALSE(Moving());

  // The header's menu button lies under the background: a tap there closes the window.
  Tap(20, 20);
  // The same tap sets this animation running under the help window, whose dimmed area begins below
  // the header bar.
  EXPECT_FALSE(F().Button_Animation_Running());
  EXPECT_TRUE(Moving());
  stage.advance(460);
  EXPECT_FALSE(Moving());
  EXPECT_FALSE(Active());
  EXPECT_EQ(Window(), nullptr);
}

// Unlike the dimmed area, the buttons answer from the start. Moving stays set as the opening turns
// into the closing, and the closing still ends within 460 ms although it began at 350 of 450 ms.
TEST_F(Results_Window, ButtonsActWhileTheWindowSlidesIn) {
  Open();
  stage.advance(350);
  ASSERT_TRUE(Moving());
  Tap(*Button("Close"));
  EXPECT_TRUE(Moving());
  stage.advance(460);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Moving());
}

// The scene waits about 250 ms before it returns, while the window is already sliding. The checks
// at 240, 340, 460 and 510 ms see the pause, the move, the window gone and the scene home, in that
// order.
TEST_F(Results_Window, ClosingSlidesDownAndBringsTheSceneBackAfterAPause) {
  Open();
  stage.advance(500);
  Tap(*Button("Close"));
  EXPECT_TRUE(Moving());
  stage.advance(240);
  EXPECT_FLOAT_EQ(Scene()->y, -360);  // the pause
  EXPECT_NE(Window()->y, 0);
  stage.advance(100);
  EXPECT_GT(Scene()->y, -360);
  stage.advance(120);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Moving());
  EXPECT_FALSE(Active());
  stage.advance(50);
  EXPECT_FLOAT_EQ(Scene()->y, 0);
  EXPECT_FLOAT_EQ(Scene()->x, 0);
  EXPECT_EQ(Find("Results_Window_Background"), nullptr);
}

TEST_F(Results_Window, CloseDoesNothingWhileClosedOrAlreadyClosingAndRotationLeavesAClosingWindowAlone) {
  H().Results_Window_Close();
  // The early close must not leave an entry behind in the window list, since a later rotation
  // would then have something to lay out.
  EXPECT_EQ(app->Windows.Find(velmora::window_name::Results_Window), nullptr);  // nothing to lay out while closed
  EXPECT_FALSE(Moving());
  EXPECT_FALSE(Active());
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FLOAT_EQ(Scene()->y, 0);

  Open();
  stage.advance(500);
  H().Results_Window_Close();
  stage.advance(200);
  const float y = Window()->y;
  H().Results_Window_Close();  // a second close does not start the slide again
  stage.rotate(stage::Orientation::landscape_left);
  EXPECT_FLOAT_EQ(Window()->y, y);
  EXPECT_FLOAT_EQ(Find("Results_Window_Body")->content_bounds().w, 320);  // not re-laid
  // This is 460 ms after the first close. Had the second one restarted the slide at 200 ms, the
  // window would still be here.
  stage.advance(260);
  EXPECT_EQ(Window(), nullptr);
  EXPECT_FALSE(Moving());
  stage.advance(100);
  // Zero is the resting place in both orientations, so a turn during the return changes nothing
  // about where it ends.
  EXPECT_FLOAT_EQ(Scene()->y, 0);
}

// The window is gone after 460 ms but the scene needs about 500, so there is a short time in which
// a new opening is accepted while the old return still runs. The new move has to replace it, or
// the return would end by pulling the scene back to zero under an open window.
TEST_F(Results_Window, OpeningAgainWhileTheSceneStillComesBackMovesItUpAgain) {
  Open();
  stage.advance(500);
  H().Results_Window_Close();
  stage.advance(460);  // closed, the scene still on its way back
  ASSERT_FALSE(Moving());
  ASSERT_LT(Scene()->y, 0);
  Open("Again");
  stage.advance(500);
  EXPECT_TRUE(Active());
  EXPECT_FLOAT_EQ(Scene()->y, -360);
  EXPECT_EQ(Scrolling_Text(Text_View)->text(), "Again");
}

}  // namespace
}  // namespace header_windows_test
