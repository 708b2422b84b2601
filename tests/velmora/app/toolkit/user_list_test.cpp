// The selection control and its list window: the face, the selection rules, touches,
// the window's layout, choosing, Clear and Cancel.
#include <algorithm>
#include <functional>

#include "stage/widgets/scroll_view.h"
#include "stage/widgets/table_view.h"
#include "toolkit_fixture.h"
#include "velmora/app/toolkit/user_list.h"

namespace toolkit_test {
namespace {

using stage::Touch_Phase;
using velmora::Option_List;

class User_List_Test : public Toolkit {
 protected:
  void SetUp() override {
    Toolkit::SetUp();
    Make_Page();
  }

  // A page like the calculation scene's: a scroll view below the header, taller content.
  void Make_Page() {
    page = stage::Scroll_View::create(*app->Header_Group, {.left = 0, .top = 40, .width = 320, .height = 440});
    auto filler = stage.new_rect(page->content(), 0, 0, 320, 1500);
    filler->set_anchor(0, 0);
    filler->alpha = 0;
  }

  static std::shared_ptr<Option_List> Entries(std::vector<std::string> captions) {
    auto list = std::make_shared<Option_List>();
    for (auto& c : captions) list->push_back({.Caption = c});
    return list;
  }

  std::shared_ptr<velmora::User_List> Make(std::shared_ptr<Option_List> list, velmora::User_List_Parameters p = {}) {
    if (p.Title.empty()) p.Title = "Conductor Size";
    if (!p.X) p.X = 160;
    if (!p.Y) p.Y = 150;
    p.List = std::move(list);
    p.Scroll_View_Reference = page;
    p.Display_Group = page->content_ref();
    p.On_Complete = [this] { ++completed; };
    p.Clear_On_Complete = [this] { ++cleared; };
    return F().Create_User_List(p);
  }

  // Taps the face and lets the window settle.
  void Open(velmora::User_List& list) {
    Tap_Face(list);
    stage.advance(510);
  }
  void Tap_Face(velmora::User_List& list) { Tap(list.Parameters.X, page->y + list.Parameters.Y); }

  // The first object of that name in the header group, front-most last.
  stage::Object* Find(const std::string& name, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    if (from->name == name) return from;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children())
        if (auto* found = Find(name, child.get())) return found;
    return nullptr;
  }
  int Count(const std::string& name, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    int n = from->name == name;
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children()) n += Count(name, child.get());
    return n;
  }
  stage::Table_View* Table() { return dynamic_cast<stage::Table_View*>(Find("User_List_Table")); }
  // Rows (by index) that show the tick.
  std::vector<size_t> Ticked() {
    std::vector<size_t> out;
    auto* table = Table();
    for (size_t i = 0; table && i < table->row_count(); ++i)
      if (auto row = table->row_view(i); row && Count("User_List_Tick", row.get())) out.push_back(i);
    return out;
  }
  void Tap_Row(size_t i) {
    auto row = Table()->row_view(i);
    ASSERT_TRUE(row) << "row " << i << " is not drawn";
    const auto b = row->content_bounds();
    Tap(b.x + 100, b.y + b.h / 2);
  }
  void Tap_Text(const std::string& text) {
    for (auto* o : Texts(text)) {
      Tap(*o);
      return;
    }
    ADD_FAILURE() << "no text " << text;
  }
  std::vector<stage::Text*> Texts(const std::string& text, stage::Object* from = nullptr) {
    if (!from) from = app->Header_Group.get();
    std::vector<stage::Text*> out;
    if (auto* t = dynamic_cast<stage::Text*>(from); t && t->text() == text) out.push_back(t);
    if (auto* g = dynamic_cast<stage::Group*>(from))
      for (auto& child : g->children()) {
        auto more = Texts(text, child.get());
        out.insert(out.end(), more.begin(), more.end());
      }
    return out;
  }
  std::vector<bool> Marks(const Option_List& list) {
    std::vector<bool> out;
    for (auto& e : list) out.push_back(e.Selected);
    return out;
  }
  bool Window_Open() { return Find("User_List_Window") != nullptr; }

  stage::Ref<stage::Scroll_View> page;
  int completed = 0, cleared = 0;
};

TEST_F(User_List_Test, NewControlShowsNoSelectionOrTheLastMarkedEntry) {
  auto plain = Make(Entries({"14", "12", "10"}), {.Sort = false});
  EXPECT_EQ(plain->Get_Selection(), "");
  EXPECT_EQ(plain->Face_Text(), "No Selection");
  ASSERT_TRUE(plain->Object);
  EXPECT_EQ(plain->Object->parent(), &page->content());

  auto marked = Entries({"A", "B", "C"});
  (*marked)[0].Selected = (*marked)[2].Selected = true;
  auto chosen = Make(marked);
  EXPECT_EQ(chosen->Get_Selection(), "C");
  EXPECT_EQ(chosen->Face_Text(), "C");
  // Its default caption is that entry: clearing shows it again with nothing chosen.
  chosen->Clear_Selection();
  EXPECT_EQ(chosen->Get_Selection(), "");
  EXPECT_EQ(chosen->Face_Text(), "C");

  // Without a group it goes to the header group.
  auto loose = F().Create_User_List({.Title = "T", .List = Entries({"x"})});
  EXPECT_EQ(loose->Object->parent(), app->Header_Group.get());
}

TEST_F(User_List_Test, FaceHasCapsAndEnoughMiddlePiecesNoneBeyondTheRightCap) {
  struct Case {
    float width, clamped;
    int middles;
  };
  const Case cases[] = {{50, 80, 0}, {80, 80, 0}, {100, 100, 1}, {150, 150, 2}, {200, 200, 3}, {400, 320, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.width);
    auto list = Make(Entries({"A"}), {.Width = c.width});
    EXPECT_FLOAT_EQ(list->Parameters.Width, c.clamped);
    auto* face = dynamic_cast<stage::Group*>(list->Object->child(0).get());
    ASSERT_TRUE(face);
    const float left = 160 - c.clamped / 2, right = 160 + c.clamped / 2;
    int middles = 0;
    std::vector<int> frames;
    float left_cap = 0, right_cap = 0;
    for (auto& child : face->children()) {
      auto* image = dynamic_cast<stage::Image*>(child.get());
      ASSERT_TRUE(image);
      const auto b = image->content_bounds();
      EXPECT_GE(b.x, left - 0.01f);
      EXPECT_LE(b.x + b.w, right + 0.01f);
      frames.push_back(image->frame);
      if (image->frame == 12) {
        ++middles;
        // Covered by the caps where it overlaps them, never outside them.
        EXPECT_LE(b.x + b.w, right - 40 + 0.01f);
      }
      if (image->frame == 11) left_cap = b.x;
      if (image->frame == 13) right_cap = b.x + b.w;
    }
    EXPECT_EQ(middles, c.middles);
    EXPECT_FLOAT_EQ(left_cap, left);
    EXPECT_FLOAT_EQ(right_cap, right);
    // Caps are drawn above the middle pieces.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[frames.size() - 2], 11);
    EXPECT_EQ(frames.back(), 13);
    // Middle pieces leave no gap between the caps.
    float reach = left + 40;
    for (auto& child : face->children()) {
      auto* image = dynamic_cast<stage::Image*>(child.get());
      if (image->frame != 12) continue;
      const auto b = image->content_bounds();
      EXPECT_LE(b.x, reach + 0.01f);
      reach = std::max(reach, b.x + b.w);
    }
    EXPECT_GE(reach, right - 40 - 0.01f);
    list->Destroy();
    EXPECT_FALSE(list->Object);
  }
}

TEST_F(User_List_Test, HelpIconReplacesTheRightCapAndShortensTheCaption) {
  const std::string long_caption(60, 'W');
  auto list = Make(Entries({long_caption}), {.Width = 200, .Help_Text = "Pick the size of the conductor."});
  list->Set_Selection(long_caption);
  EXPECT_EQ(list->Face_Text(), long_caption);
  auto* help = dynamic_cast<stage::Image*>(Find("User_List_Help"));
  ASSERT_TRUE(help);
  EXPECT_EQ(help->frame, 40);
  EXPECT_FLOAT_EQ(help->content_bounds().x + 40, 260 + page->x);
  EXPECT_EQ(Count("User_List_Caption"), 1);
  auto* caption = dynamic_cast<stage::Text*>(Find("User_List_Caption"));
  ASSERT_TRUE(caption);
  EXPECT_NE(caption->text(), long_caption);
  EXPECT_TRUE(caption->text().ends_with("..."));
  EXPECT_LE(caption->width(), 160.5f);
  EXPECT_FLOAT_EQ(caption->content_bounds().x + caption->width() / 2, 140);
  // No right cap: the icon stands in its place.
  auto* face = dynamic_cast<stage::Group*>(list->Object->child(0).get());
  for (auto& child : face->children()) EXPECT_NE(dynamic_cast<stage::Image*>(child.get())->frame, 13);

  // Pressing the icon shows its pressed frame and opens the help, not the list.
  const auto c = Centre(*help);
  stage.touch(Touch_Phase::began, c.x, c.y);
  EXPECT_EQ(help->frame, 39);
  stage.touch(Touch_Phase::ended, c.x, c.y);
  EXPECT_EQ(help->frame, 40);
  EXPECT_FALSE(F().User_List_Transition);
  EXPECT_FALSE(Window_Open());

  // Five characters are not enough help for an icon.
  auto short_help = Make(Entries({"A"}), {.Y = 300, .Help_Text = "Short"});
  EXPECT_EQ(Count("User_List_Help"), 1);
}

TEST_F(User_List_Test, SortReordersTheCallersListInPlaceByByteOrder) {
  auto list = Entries({"c", "B", "a", "A10", "A2"});
  auto sorted = Make(list);
  std::vector<std::string> captions;
  for (auto& e : *list) captions.push_back(e.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"A10", "A2", "B", "a", "c"}));
  EXPECT_EQ(sorted->Parameters.List, list);  // the caller's own list, not a copy

  auto numbers = Entries({"14", "12", "1/0"});
  Make(numbers, {.Sort = false});
  EXPECT_EQ((*numbers)[0].Caption, "14");
  EXPECT_EQ((*numbers)[2].Caption, "1/0");
}

TEST_F(User_List_Test, SetSelectionMarksMatchingEntriesClearsOnBlankAndKeepsOnUnknown) {
  auto list = Entries({"A", "B", "B", "C"});
  auto control = Make(list, {.Sort = false});

  control->Set_Selection("B");
  EXPECT_EQ(control->Get_Selection(), "B");
  EXPECT_EQ(control->Face_Text(), "B");
  EXPECT_EQ(Marks(*list), (std::vector<bool>{false, true, true, false}));

  // A value the list no longer offers: every mark goes, the selection stays.
  control->Set_Selection("Z");
  EXPECT_EQ(control->Get_Selection(), "B");
  EXPECT_EQ(control->Face_Text(), "B");
  EXPECT_EQ(Marks(*list), (std::vector<bool>(4, false)));

  for (const std::string blank : {"", " "}) {
    SCOPED_TRACE("'" + blank + "'");
    control->Set_Selection("C");
    control->Set_Selection(blank);
    EXPECT_EQ(control->Get_Selection(), "");
    EXPECT_EQ(control->Face_Text(), "No Selection");
    EXPECT_EQ(Marks(*list), (std::vector<bool>(4, false)));
  }
  control->Set_Selection("Z");
  EXPECT_EQ(control->Face_Text(), "No Selection");
}

TEST_F(User_List_Test, ChoosingARowThenClearInTheWindow) {
  auto list = Entries({"A", "B", "C"});
  auto control = Make(list);
  Tap_Face(*control);
  EXPECT_TRUE(F().User_List_Transition);
  EXPECT_FALSE(F().User_List_Active);
  stage.advance(510);
  EXPECT_FALSE(F().User_List_Transition);
  EXPECT_TRUE(F().User_List_Active);
  ASSERT_TRUE(Table());
  EXPECT_EQ(Table()->row_count(), 3u);
  EXPECT_TRUE(Ticked().empty());
  EXPECT_EQ(Texts("Conductor Size Selection").size(), 1u);

  Tap_Row(1);
  EXPECT_EQ(control->Get_Selection(), "B");
  EXPECT_EQ(control->Face_Text(), "B");
  EXPECT_EQ(Marks(*list), (std::vector<bool>{false, true, false}));
  EXPECT_EQ(completed, 1);  // right after the closing started
  EXPECT_TRUE(F().User_List_Transition);
  EXPECT_TRUE(F().User_List_Active);
  Tap_Row(2);  // a second pick while it closes is ignored
  EXPECT_EQ(control->Get_Selection(), "B");
  EXPECT_EQ(completed, 1);
  stage.advance(510);
  EXPECT_FALSE(F().User_List_Transition);
  EXPECT_FALSE(F().User_List_Active);
  EXPECT_FALSE(Window_Open());

  Open(*control);
  EXPECT_EQ(Ticked(), (std::vector<size_t>{1}));
  Tap_Text("Clear");
  EXPECT_EQ(control->Get_Selection(), "");
  EXPECT_EQ(control->Face_Text(), "No Selection");
  EXPECT_EQ(Marks(*list), (std::vector<bool>(3, false)));
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(completed, 1);
  stage.advance(510);
  EXPECT_FALSE(Window_Open());
  EXPECT_FALSE(F().User_List_Active || F().User_List_Transition);
}

TEST_F(User_List_Test, ClearMarksTheEntryThatIsTheDefaultCaption) {
  auto list = Entries({"Copper", "Aluminum"});
  (*list)[0].Selected = true;
  auto control = Make(list, {.Sort = false});
  Open(*control);
  Tap_Row(1);
  stage.advance(510);
  EXPECT_EQ(control->Get_Selection(), "Aluminum");
  Open(*control);
  Tap_Text("Clear");
  EXPECT_EQ(control->Get_Selection(), "Copper");
  EXPECT_EQ(control->Face_Text(), "Copper");
  EXPECT_EQ(Marks(*list), (std::vector<bool>{true, false}));
}

TEST_F(User_List_Test, AfterClearSelectionTheWindowAdoptsTheStillMarkedEntry) {
  auto list = Entries({"A", "B", "C"});
  auto control = Make(list);
  Open(*control);
  Tap_Row(2);
  stage.advance(510);
  control->Clear_Selection();
  EXPECT_EQ(control->Get_Selection(), "");
  EXPECT_EQ(control->Face_Text(), "No Selection");
  EXPECT_EQ(Marks(*list), (std::vector<bool>{false, false, true}));

  Open(*control);
  EXPECT_EQ(Ticked(), (std::vector<size_t>{2}));
  EXPECT_EQ(control->Get_Selection(), "C");
  EXPECT_EQ(control->Face_Text(), "No Selection");  // until a row is chosen
  Tap_Text("Cancel");
  stage.advance(510);
  EXPECT_EQ(control->Get_Selection(), "C");
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(cleared, 0);
}

TEST_F(User_List_Test, CancelBackgroundAndBackHookCloseWithoutChange) {
  auto list = Entries({"A", "B"});
  auto control = Make(list);
  control->Set_Selection("A");
  const std::vector<std::function<void()>> closers = {
      [&] { Tap_Text("Cancel"); },
      [&] { Tap(160, 60); },  // the dimmed background above the panel
      [&] { app->Windows.Request_Close(velmora::window_name::User_List); },
  };
  for (size_t i = 0; i < closers.size(); ++i) {
    SCOPED_TRACE(i);
    Open(*control);
    closers[i]();
    EXPECT_TRUE(F().User_List_Transition);
    // The hooks are back to doing nothing while it closes.
    auto* window = app->Windows.Find(velmora::window_name::User_List);
    ASSERT_NE(window, nullptr);
    window->Request_Close();
    EXPECT_FALSE(window->Lay_Out);
    stage.advance(510);
    EXPECT_FALSE(Window_Open());
    EXPECT_FALSE(F().User_List_Active || F().User_List_Transition);
    EXPECT_EQ(control->Get_Selection(), "A");
    EXPECT_EQ(Marks(*list), (std::vector<bool>{true, false}));
  }
  EXPECT_EQ(completed + cleared, 0);
}

TEST_F(User_List_Test, WindowOutlivesTheFaceAndDestroyClosesIt) {
  auto list = Entries({"A", "B"});
  std::weak_ptr<velmora::User_List> weak;
  {
    auto control = Make(list);
    weak = control;
    Open(*control);
  }
  // The page (as a scene being left) goes while the window is up: a pick still lands.
  page->remove_self();
  ASSERT_FALSE(weak.expired());
  Tap_Row(1);
  EXPECT_EQ(weak.lock()->Get_Selection(), "B");
  EXPECT_TRUE((*list)[1].Selected);
  stage.advance(510);
  EXPECT_FALSE(Window_Open());
  EXPECT_TRUE(weak.expired());  // nothing holds the record once its objects are gone

  Make_Page();
  auto control = Make(list);
  Open(*control);
  control->Destroy();
  EXPECT_FALSE(control->Object);
  EXPECT_TRUE(F().User_List_Transition);
  stage.advance(510);
  EXPECT_FALSE(Window_Open());
  EXPECT_FALSE(F().User_List_Active || F().User_List_Transition);
}

TEST_F(User_List_Test, SecondOpenWhileMovingIsIgnored) {
  auto first = Make(Entries({"A"}));
  auto second = Make(Entries({"B"}), {.Y = 250});
  Tap_Face(*first);
  stage.advance(200);
  first->Show_Window();
  second->Show_Window();
  EXPECT_EQ(Count("User_List_Window"), 1);
  stage.advance(310);
  second->Show_Window();  // open: the other list waits too
  EXPECT_EQ(Count("User_List_Window"), 1);
  Tap_Text("Cancel");
  stage.advance(200);
  first->Show_Window();  // closing
  EXPECT_EQ(Count("User_List_Window"), 1);
  stage.advance(310);
  EXPECT_EQ(Count("User_List_Window"), 0);
  second->Show_Window();
  EXPECT_EQ(Count("User_List_Window"), 1);
  ASSERT_EQ(Texts("B").size(), 1u);  // its row: the face still shows No Selection
  EXPECT_TRUE(Table()->row_view(0));
}

TEST_F(User_List_Test, RowsAreNotChosenWhileTheWindowSlidesIn) {
  auto control = Make(Entries({"A", "B"}));
  Tap_Face(*control);
  stage.advance(450);
  ASSERT_TRUE(Table()->row_view(0));
  const auto b = Table()->row_view(0)->content_bounds();
  Tap(b.x + 100, b.y + b.h / 2);
  EXPECT_EQ(control->Get_Selection(), "");
  EXPECT_EQ(completed, 0);
}

TEST_F(User_List_Test, VerticalDragOnTheFaceScrollsThePageAndOpensNothing) {
  auto control = Make(Entries({"A", "B"}), {.Y = 200});
  auto* face = dynamic_cast<stage::Group*>(control->Object->child(0).get());
  auto frames = [&] {
    std::vector<int> f;
    for (auto& c : face->children()) f.push_back(dynamic_cast<stage::Image*>(c.get())->frame);
    return f;
  };
  const auto normal = frames();
  const float y = page->y + 200;
  stage.touch(Touch_Phase::began, 160, y);
  for (int f : frames()) EXPECT_GE(f, 14);  // pressed frames
  for (float d = 5; d <= 80; d += 5) {
    stage.touch(Touch_Phase::moved, 160, y - d);
    stage.advance(16);
  }
  stage.touch(Touch_Phase::ended, 160, y - 80);
  EXPECT_EQ(frames(), normal);
  EXPECT_LT(page->content_position(), -40);  // the page followed the finger past the hand-over
  stage.advance(600);
  EXPECT_FALSE(F().User_List_Transition || F().User_List_Active);
  EXPECT_FALSE(Window_Open());

  // A sideways slide past 45 abandons the press too; a small wobble does not.
  const float fy = page->y + page->content_position() + 200;
  stage.touch(Touch_Phase::began, 160, fy);
  stage.touch(Touch_Phase::moved, 210, fy);
  stage.touch(Touch_Phase::ended, 210, fy);
  EXPECT_FALSE(Window_Open());
  stage.touch(Touch_Phase::began, 160, fy);
  stage.touch(Touch_Phase::moved, 170, fy + 8);
  stage.touch(Touch_Phase::ended, 170, fy + 8);
  EXPECT_TRUE(Window_Open());
}

TEST_F(User_List_Test, DragInsideTheWindowScrollsTheListAndChoosesNothing) {
  std::vector<std::string> captions;
  for (int i = 0; i < 20; ++i) captions.push_back("Row " + std::to_string(10 + i));
  auto control = Make(Entries(captions));
  Open(*control);
  auto* table = Table();
  ASSERT_TRUE(table);
  const auto b = table->content_bounds();
  const float x = b.x + 100, y = b.y + 150;
  stage.touch(Touch_Phase::began, x, y);
  for (float d = 10; d <= 60; d += 10) {
    stage.touch(Touch_Phase::moved, x, y - d);
    stage.advance(16);
  }
  stage.touch(Touch_Phase::ended, x, y - 60);
  stage.advance(2000);
  EXPECT_LT(table->content_position(), -20);
  EXPECT_EQ(control->Get_Selection(), "");
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(F().User_List_Active);
  EXPECT_FALSE(F().User_List_Transition);
}

TEST_F(User_List_Test, WindowScrollsToTheLastTickedRowAndItsBarFollows) {
  std::vector<std::string> captions;
  for (int i = 0; i < 20; ++i) captions.push_back("Row " + std::to_string(10 + i));
  auto list = Entries(captions);
  auto control = Make(list);
  control->Set_Selection("Row 15");
  (*list)[2].Selected = true;  // marked, but not the selection: no tick
  Tap_Face(*control);
  auto* table = Table();
  ASSERT_TRUE(table);
  EXPECT_FLOAT_EQ(table->content_position(), -5 * 40.f);
  EXPECT_EQ(Ticked(), (std::vector<size_t>{5}));
  stage.advance(300);  // past the bar's reload
  // The bar is the window's last group: its track, then its grip.
  auto* window = dynamic_cast<stage::Group*>(Find("User_List_Window"));
  auto* bar = dynamic_cast<stage::Group*>(window->children().back().get());
  ASSERT_TRUE(bar && bar->size() == 2u);
  auto* track = dynamic_cast<stage::Rect*>(bar->child(0).get());
  auto* grip = dynamic_cast<stage::Rect*>(bar->child(1).get());
  ASSERT_TRUE(track && grip);
  EXPECT_FLOAT_EQ(track->h, table->view_height());
  EXPECT_FLOAT_EQ(track->w, 5);
  EXPECT_FLOAT_EQ(track->x, table->x);
  EXPECT_NEAR(grip->y, track->y + track->h * 200 / 800, 0.01);

  // Rows lower than the table can show: the table stops at its end.
  control->Set_Selection("Row 29");
  Tap_Text("Cancel");
  stage.advance(510);
  Open(*control);
  EXPECT_FLOAT_EQ(Table()->content_position(), -(800 - Table()->view_height()));
}

TEST_F(User_List_Test, WindowLayoutInPortraitAndLandscape) {
  struct Case {
    stage::Orientation orientation;
    float left, width, top, band, buttons_y;
  };
  const Case cases[] = {
      {stage::Orientation::portrait, 0, 320, 480 / 3.5f, 40, 450},
      {stage::Orientation::landscape_left, 80, 320, 0, 30, 290},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(stage::orientation_name(c.orientation));
    Start(stage::Orientation::portrait);
    stage.rotate(c.orientation);
    Make_Page();
    auto control = Make(Entries({"A", "B"}), {.Title = "Motor"});
    Open(*control);
    auto* window = dynamic_cast<stage::Group*>(Find("User_List_Window"));
    ASSERT_TRUE(window);
    EXPECT_FLOAT_EQ(window->y, 0);
    // Panel, band, the table between band and buttons, the separator under it.
    auto* panel = dynamic_cast<stage::Rect*>(window->child(0).get());
    auto* band = dynamic_cast<stage::Rect*>(window->child(1).get());
    ASSERT_TRUE(panel && band);
    EXPECT_FLOAT_EQ(panel->content_bounds().x, c.left);
    EXPECT_FLOAT_EQ(panel->content_bounds().w, c.width);
    EXPECT_FLOAT_EQ(panel->content_bounds().y, c.top);
    EXPECT_FLOAT_EQ(band->content_bounds().y, c.top);
    EXPECT_FLOAT_EQ(band->content_bounds().h, c.band);
    auto* table = Table();
    EXPECT_FLOAT_EQ(table->content_bounds().x, c.left);
    EXPECT_FLOAT_EQ(table->view_width(), c.width);
    EXPECT_FLOAT_EQ(table->content_bounds().y, c.top + c.band);
    EXPECT_FLOAT_EQ(table->content_bounds().y + table->view_height(), c.buttons_y - 30);
    auto clear = Texts("Clear"), cancel = Texts("Cancel");
    ASSERT_EQ(clear.size(), 1u);
    ASSERT_EQ(cancel.size(), 1u);
    const auto clear_box = clear[0]->parent()->child(0)->content_bounds();
    const auto cancel_box = cancel[0]->parent()->child(0)->content_bounds();
    EXPECT_FLOAT_EQ(clear_box.x + clear_box.w / 2, c.left + c.width / 4);
    EXPECT_FLOAT_EQ(cancel_box.x + cancel_box.w / 2, c.left + 3 * c.width / 4);
    EXPECT_FLOAT_EQ(clear_box.w, 110);
    EXPECT_FLOAT_EQ(clear_box.y + clear_box.h / 2, c.buttons_y);
    auto title = Texts("Motor Selection");
    ASSERT_EQ(title.size(), 1u);
    EXPECT_FLOAT_EQ(title[0]->content_bounds().y + title[0]->height() / 2, c.top + c.band / 2);
  }
}

TEST_F(User_List_Test, RotationWhileOpenOrOpeningRelaysTheWindow) {
  auto control = Make(Entries({"A", "B", "C"}));
  Tap_Face(*control);
  stage.advance(200);
  stage.rotate(stage::Orientation::landscape_left);  // during the slide in
  stage.advance(310);
  auto* table = Table();
  ASSERT_TRUE(table);
  EXPECT_FLOAT_EQ(table->content_bounds().x, 80);
  EXPECT_FLOAT_EQ(table->content_bounds().y, 30);
  EXPECT_FLOAT_EQ(table->view_width(), 320);
  EXPECT_FLOAT_EQ(table->row_view(0)->content_bounds().w, 320);

  stage.rotate(stage::Orientation::portrait);  // while open
  EXPECT_FLOAT_EQ(table->content_bounds().x, 0);
  EXPECT_FLOAT_EQ(table->content_bounds().y, 480 / 3.5f + 40);
  EXPECT_FLOAT_EQ(table->content_bounds().y + table->view_height(), 420);
  Tap_Row(1);  // still chooses after the relayout
  EXPECT_EQ(control->Get_Selection(), "B");
}

TEST_F(User_List_Test, SetPropertiesRebuildsTheFaceInPlace) {
  auto list = Entries({"A", "B"});
  auto control = Make(list, {.Font_Size = 12.f});
  auto* group = control->Object.get();
  control->Set_Selection("B");
  control->Clear_Selection();
  control->Set_Properties({.Width = 500.f, .X = 100.f, .Title = std::string("Size")});
  EXPECT_EQ(control->Object.get(), group);  // the caller's scroll content keeps it
  EXPECT_FLOAT_EQ(control->Parameters.Width, 320);
  EXPECT_FLOAT_EQ(control->Parameters.X, 100);
  EXPECT_EQ(control->Face_Text(), "No Selection");
  auto titles = Texts("Size");
  ASSERT_EQ(titles.size(), 1u);
  EXPECT_FLOAT_EQ(titles[0]->font_size(), 16);  // Font_Size is the rows' size, never the title's
  EXPECT_TRUE(Texts("Conductor Size").empty());
  // The face moved: a tap at its new centre opens the window.
  Tap(100, page->y + 150);
  EXPECT_TRUE(F().User_List_Transition);
}

// A choice wider than the face: smaller type while it then fits whole, cut at its end
// otherwise, and cut in its middle where the end would tell it from no other choice. It
// always stays inside the face, clear of its rounded ends and of the help icon.
TEST_F(User_List_Test, ALongChoiceShrinksOrShowsThePartThatDiffers) {
  const std::string fits_smaller = "Single-Phase Motors";
  const std::string long_a = "In Trench Below 2 in. Thick Concrete or Equivalent";
  const std::string long_b = "In Trench Below 2 in. Thick Concrete or Better";
  const std::string alone = "Under Min. 4 in. Thick Concrete Exterior Slab, No Vehicular Traffic";
  auto list = Make(Entries({fits_smaller, long_a, long_b, alone}), {.Width = 200, .Help_Text = "Where it is buried."});
  auto* caption = dynamic_cast<stage::Text*>(Find("User_List_Caption"));
  ASSERT_TRUE(caption);
  const float face_left = 60 + page->x, icon_left = 260 + page->x - 40;
  struct Row {
    const std::string* choice;
    bool whole;
    const char* shown_end;  // what the shown text ends with
  };
  const Row rows[] = {{&fits_smaller, true, "Motors"},
                      {&long_a, false, "Equivalent"},
                      {&long_b, false, "Better"},
                      {&alone, false, "..."}};
  std::vector<std::string> shown;
  for (const auto& row : rows) {
    SCOPED_TRACE(*row.choice);
    list->Set_Selection(*row.choice);
    EXPECT_EQ(list->Face_Text(), *row.choice);
    EXPECT_EQ(caption->text() == *row.choice, row.whole);
    EXPECT_TRUE(caption->text().ends_with(row.shown_end)) << caption->text();
    EXPECT_GE(caption->font_size(), 12);
    const auto b = caption->content_bounds();
    EXPECT_GE(b.x, face_left + 5);
    EXPECT_LE(b.x + b.w, icon_left - 1);
    shown.push_back(caption->text());
  }
  EXPECT_LT(caption->font_size(), 16);  // shrunk before it was cut
  EXPECT_NE(shown[1], shown[2]);        // the two trench choices read apart
}

// The face rebuilt under a finger (a turn lays the page out anew): the press is over,
// the new face does not show pressed, its release opens nothing, and the next tap works.
TEST_F(User_List_Test, APressOnAFaceRebuiltUnderTheFingerIsCancelled) {
  auto list = Entries({"A", "B"});
  auto control = Make(list);
  const float x = control->Parameters.X, y = page->y + control->Parameters.Y;
  stage.touch(stage::Touch_Phase::began, x, y);
  control->Set_Properties({.X = x});
  stage.advance(0);
  EXPECT_EQ(stage.focus(), nullptr);
  stage.touch(stage::Touch_Phase::ended, x, y);
  stage.advance(600);
  EXPECT_FALSE(F().User_List_Active || F().User_List_Transition);
  Tap(x, y);
  EXPECT_TRUE(F().User_List_Transition);
}

}  // namespace
}  // namespace toolkit_test
