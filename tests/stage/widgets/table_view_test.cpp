/*
 * Exercises a scrolling table by feeding touches and elapsed time to a stage that runs on a manual
 * clock, so press delays, animations and glides play out without real waiting. The fixture's
 * callbacks append row phases, scroll events and drawn row indexes to vectors, which the tests
 * compare with the expected sequences, along with the content position and row colours. Positions
 * run from 0 at the top to negative values further down. Touch points are derived from the current
 * scroll position, so a test has to fix its y before a drag moves the rows.
 */
#include "stage/widgets/table_view.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace stage;

namespace {

// fill() results are compared exactly with these two, which tells whether a row is drawn at rest
// or pressed.
const Color idle{1, 1, 1, 1};
const Color over{0.2f, 0.4f, 0.8f, 1};

// A 320 x 400 table at y = 40 with rows of 40 units.
class TableViewTest : public ::testing::Test {
 protected:
  Manual_Clock clock;
  Stage stage{clock};
  Ref<Table_View> table;
  std::vector<std::string> touches;  // "phase index"
  std::vector<Scroll_Event> scrolls;
  // Row indexes in drawing order; make_table() clears it last, so it holds just the draws made
  // after set-up.
  std::vector<size_t> rendered;

  void SetUp() override { make_table(100); }

  // Callers may preset options, but the geometry, colours and callbacks assigned here overwrite
  // theirs. An earlier table is taken off the stage first, so that two never lie under the same
  // touch point.
  void make_table(size_t rows, Table_View_Options o = {}) {
    if (table) table->remove_self();
    o.view.top = 40;
    o.view.width = 320;
    o.view.height = 400;
    o.view.hide_indicator = true;
    o.row_color = idle;
    o.over_color = over;
    o.view.listener = [this](const Scroll_Event& e) { scrolls.push_back(e); };
    o.on_row_render = [this](Row& row) {
      rendered.push_back(row.index);
      // Becomes child 2 of the row's view, after the background (0) and the line (1).
      auto mark = stage.new_rect(*row.view, 20, row.height / 2, 10, 10);
      if (const int* n = row.params_as<int>()) mark->name = "mark " + std::to_string(*n);
    };
    o.on_row_touch = [this](const Row_Touch& t) {
      touches.push_back(std::string(row_phase_name(t.phase)) + " " + std::to_string(t.index));
    };
    table = stage.add<Table_View>(stage.root(), std::move(o));
    // The params repeat the index, so the name of a row's mark shows which row's data it was drawn
    // from.
    for (size_t i = 0; i < rows; ++i) table->insert_row({.params = static_cast<int>(i)});
    rendered.clear();
  }

  // Screen y of the middle of row i.
  float row_y(size_t i) const { return 40 + table->content_position() + table->row_top(i) + 20; }
  // Reads the background, child 0 of the row's view. Row i has to be drawn at the moment, since a
  // row far from the window has no view.
  Color fill(size_t i) const {
    auto bg = table->row_view(i)->child(0).as<Rect>();
    return bg ? bg->fill : Color{};
  }
};

}  // namespace

TEST_F(TableViewTest, QuickTouchIsATapAndHeldTouchIsPressThenRelease) {
  stage.touch(Touch_Phase::began, 160, row_y(2));
  // 50 ms is shorter than the press delay, so the lift yields a lone tap; the 150 ms below outlast
  // it, so the press arrives while the finger is still down.
  stage.advance(50);
  stage.touch(Touch_Phase::ended, 160, row_y(2));
  EXPECT_EQ(touches, (std::vector<std::string>{"tap 2"}));

  touches.clear();
  stage.touch(Touch_Phase::began, 100, row_y(3));
  stage.advance(150);
  EXPECT_EQ(touches, (std::vector<std::string>{"press 3"}));
  EXPECT_EQ(fill(3), over);
  stage.touch(Touch_Phase::moved, 104, row_y(3) + 5);  // a little jitter is still a touch
  stage.advance(500);
  stage.touch(Touch_Phase::ended, 104, row_y(3) + 5);
  EXPECT_EQ(touches, (std::vector<std::string>{"press 3", "release 3"}));
  EXPECT_EQ(fill(3), idle);
  EXPECT_TRUE(scrolls.empty());
  EXPECT_EQ(table->content_position(), 0);
}

TEST_F(TableViewTest, LiftedOffThePressedRowCancelsThePress) {
  table->scroll_to_index(20);
  scrolls.clear();
  // The finger lifts just below the table (the table holds the touch, so it hears the end).
  stage.touch(Touch_Phase::began, 160, row_y(22));
  stage.advance(150);
  // The table spans y 40 to 440, so 445 is 5 units below it. No move comes first: the end position
  // alone has to turn the release into a cancel.
  stage.touch(Touch_Phase::ended, 160, 445);
  EXPECT_EQ(touches, (std::vector<std::string>{"press 22", "cancelled 22"}));
  EXPECT_EQ(fill(22), idle);
}

TEST_F(TableViewTest, VerticalDragScrollsAndCancelsThePress) {
  table->scroll_to_index(20);
  // Drops whatever the jump reported, so that front() below is the drag's own began event.
  scrolls.clear();
  const float start = table->content_position();
  stage.touch(Touch_Phase::began, 160, row_y(25));
  stage.advance(150);
  ASSERT_EQ(touches, (std::vector<std::string>{"press 25"}));
  // Kept as a constant because row_y() follows the content: after the first move of -30 it would
  // return 30 less.
  const float y = row_y(25);
  stage.touch(Touch_Phase::moved, 160, y - 30);
  EXPECT_EQ(touches, (std::vector<std::string>{"press 25", "cancelled 25"}));
  EXPECT_EQ(fill(25), idle);
  EXPECT_EQ(table->content_position(), start - 30);  // by the finger's whole distance
  stage.advance(Stage::frame_ms);
  stage.touch(Touch_Phase::moved, 160, y - 90);
  // Holding still before the lift lets the finger's speed die away, so no glide follows and the
  // position stays at start - 90.
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, y - 90);
  EXPECT_EQ(table->content_position(), start - 90);
  EXPECT_EQ(touches.size(), 2u);  // no release after a drag
  // Three events keep front() and the last two distinct, and make the index size() - 2 valid.
  ASSERT_GE(scrolls.size(), 3u);
  EXPECT_EQ(scrolls.front().phase, Scroll_Phase::began);
  EXPECT_EQ(scrolls[scrolls.size() - 2].phase, Scroll_Phase::ended);
  EXPECT_EQ(scrolls.back().phase, Scroll_Phase::stopped);
}

TEST_F(TableViewTest, DragBeforeThePressDelayScrollsWithoutAnyRowPhase) {
  stage.touch(Touch_Phase::began, 160, 300);
  // One frame is shorter than the press delay, so the drag starts before row 6, under y = 300, has
  // been pressed; with no press there is nothing to cancel.
  stage.advance(Stage::frame_ms);
  stage.touch(Touch_Phase::moved, 160, 250);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, 250);
  EXPECT_TRUE(touches.empty());
  EXPECT_EQ(table->content_position(), -50);
}

TEST_F(TableViewTest, FastSidewaysMoveIsASwipe) {
  struct Case {
    float dx;
    double after_ms;
    std::vector<std::string> expected;
  };
  // A sideways move of 40 counts as a swipe while no press has been sent. After 900 ms the press
  // is already out, so the same move cancels it instead. The 3 units of vertical movement must not
  // scroll the table.
  for (const Case& c : {Case{-40, 50, {"swipeLeft 4"}}, Case{40, 50, {"swipeRight 4"}},
                        Case{-40, 900, {"press 4", "cancelled 4"}}}) {
    touches.clear();
    stage.touch(Touch_Phase::began, 160, row_y(4));
    stage.advance(c.after_ms);
    stage.touch(Touch_Phase::moved, 160 + c.dx, row_y(4) + 3);
    stage.touch(Touch_Phase::ended, 160 + c.dx, row_y(4) + 3);
    EXPECT_EQ(touches, c.expected) << c.dx << " after " << c.after_ms;
    EXPECT_EQ(fill(4), idle);
    EXPECT_EQ(table->content_position(), 0);
  }
}

TEST_F(TableViewTest, ScrollToIndexPutsTheRowAtTheTop) {
  table->scroll_to_index(30);
  // 30 rows of 40 units lie above row 30, hence -1200.
  EXPECT_EQ(table->content_position(), -1200);
  ASSERT_TRUE(table->row_view(30));
  EXPECT_FLOAT_EQ(table->row_view(30)->content_bounds().y, 40);

  // The second argument is the duration in ms: after 150 the table is strictly between the two
  // positions, and after 350 in all it has arrived.
  table->scroll_to_index(10, 300);
  stage.advance(150);
  EXPECT_GT(table->content_position(), -1200);
  EXPECT_LT(table->content_position(), -400);
  stage.advance(200);
  EXPECT_EQ(table->content_position(), -400);
  EXPECT_FLOAT_EQ(table->row_view(10)->content_bounds().y, 40);

  // The last rows cannot reach the top: the table stops at its end.
  table->scroll_to_index(99);
  // 100 rows make 4000 units and the window shows 400, so the lowest position is -3600; row 99 at
  // the top would need -3960. An index past the last row ends at the same limit.
  EXPECT_EQ(table->content_position(), 400 - 4000);
  table->scroll_to_index(5000);
  EXPECT_EQ(table->content_position(), 400 - 4000);
}

TEST_F(TableViewTest, OnlyRowsNearTheWindowAreDrawn) {
  make_table(5000);
  EXPECT_EQ(table->row_count(), 5000u);
  EXPECT_EQ(table->content_height(), 5000 * 40);
  // The window shows 400 / 40 = 10 rows; the bound leaves room for some beyond its edges, yet
  // stays far below 5000.
  EXPECT_LE(table->drawn_row_count(), 25u);
  EXPECT_TRUE(table->row_view(0));
  table->scroll_to_index(2500);
  EXPECT_FALSE(table->row_view(0));
  EXPECT_TRUE(table->row_view(2500));
  // With row 2500 at the top, 2509 is the tenth and last row in the window.
  EXPECT_TRUE(table->row_view(2509));
  EXPECT_LE(table->drawn_row_count(), 25u);
  // Rows out of range must leave the object tree too, not just the count.
  EXPECT_LE(table->content().size(), 25u);
  std::set<size_t> once(rendered.begin(), rendered.end());
  EXPECT_EQ(once.size(), rendered.size());  // rows that stay in range are not redrawn
  EXPECT_EQ(table->row_view(2500)->child(2)->name, "mark 2500");
}

TEST_F(TableViewTest, RowHeightsAndColoursComeFromTheRowOrTheTable) {
  make_table(0);
  table->insert_row({.height = 60, .color = Color{0, 1, 0, 1}});
  table->insert_row({.params = 1});
  table->insert_row({.height = 25, .params = 2});
  // Tops add up the heights above: 60, then 60 + the table's 40 = 100, and the last row's 25
  // brings the total to 125.
  EXPECT_EQ(table->row_top(1), 60);
  EXPECT_EQ(table->row_top(2), 100);
  EXPECT_EQ(table->content_height(), 125);
  EXPECT_EQ(fill(0), (Color{0, 1, 0, 1}));
  EXPECT_EQ(fill(1), idle);
  // row_at() takes stage coordinates, hence the 40 for the table's top. A row's lower edge belongs
  // to the next row: 59 is still row 0, 60 is row 1, and 125 is past the last row although still
  // inside the window.
  EXPECT_EQ(table->row_at(10, 40 + 59), 0u);
  EXPECT_EQ(table->row_at(10, 40 + 60), 1u);
  EXPECT_EQ(table->row_at(10, 40 + 124), 2u);
  EXPECT_EQ(table->row_at(10, 40 + 125), std::nullopt);
  auto line = table->row_view(2)->child(1).as<Rect>();
  ASSERT_TRUE(line);
  EXPECT_EQ(line->name, "line");
  EXPECT_FLOAT_EQ(line->content_bounds().bottom(), 40 + 125);
}

TEST_F(TableViewTest, FlickGlidesAndBouncesLikeTheScrollView) {
  make_table(50);  // ends at -1600, well within the flick's glide of about 3000 units
  stage.touch(Touch_Phase::began, 160, 400);
  // Three steps of 100 units, one frame apart, with the lift right after the last: without a pause
  // the finger's speed carries over into momentum.
  for (int i = 1; i <= 3; ++i) {
    stage.advance(Stage::frame_ms);
    stage.touch(Touch_Phase::moved, 160, 400 - 100.f * i);
  }
  stage.touch(Touch_Phase::ended, 160, 100);
  stage.advance(100);
  // The finger covered 300 units, so anything beyond that comes from the glide.
  EXPECT_LT(table->content_position(), -300);
  EXPECT_EQ(scrolls.back().phase, Scroll_Phase::momentum);
  stage.advance(8000);
  EXPECT_EQ(scrolls.back().phase, Scroll_Phase::stopped);
  EXPECT_EQ(table->content_position(), -1600);
  EXPECT_TRUE(table->row_view(49));
  float deepest = 0;
  for (auto& e : scrolls) deepest = std::min(deepest, e.content_position);
  EXPECT_LT(deepest, -1600);  // it overshot the end and came back
  EXPECT_TRUE(touches.empty());
}

TEST_F(TableViewTest, DragHandedOverByAControlInARowScrollsTheTable) {
  std::vector<std::string> log;
  Ref<Rect> control;
  table->on_row_render = [&](Row& row) {
    if (row.index != 2) return;
    control = stage.new_rect(*row.view, 160, 20, 100, 30);
    control->on_touch = [&](const Touch_Event& e) {
      log.push_back(touch_phase_name(e.phase));
      // Taking the focus makes the control receive the moves that follow, until it hands the touch
      // over.
      if (e.phase == Touch_Phase::began) stage.set_focus(control);
      if (e.phase == Touch_Phase::moved && std::abs(e.y - e.y_start) > 15) stage.hand_over(e, table);
      return true;
    };
  };
  // The rows were drawn by the fixture's callback; redrawing them runs the new one, which creates
  // the control.
  table->reload_data();
  ASSERT_TRUE(control);
  stage.touch(Touch_Phase::began, 160, row_y(2));
  stage.advance(150);
  stage.touch(Touch_Phase::moved, 160, row_y(2) - 20);
  EXPECT_EQ(log, (std::vector<std::string>{"began", "moved", "cancelled"}));
  // The table counts from the handover at y = 120, not from the start at 140, so the 20 units
  // already moved do not make it jump. The next move, to y = 20, gives exactly -100.
  EXPECT_EQ(table->content_position(), 0);
  stage.touch(Touch_Phase::moved, 160, 120 - 100);
  EXPECT_EQ(table->content_position(), -100);
  stage.advance(300);
  stage.touch(Touch_Phase::ended, 160, 20);
  EXPECT_TRUE(touches.empty());  // the row heard nothing: the control had the touch
}

TEST_F(TableViewTest, OwnerMayRedrawOrEmptyTheTableFromItsCallbacks) {
  // Redrawing the rows while a row is pressed keeps its "over" colour.
  table->on_row_touch = [&](const Row_Touch& t) {
    touches.push_back(row_phase_name(t.phase));
    // Replaces the row views from inside the press callback, so the colour check below looks at a
    // newly drawn row 1.
    if (t.phase == Row_Phase::press) t.row.table->reload_data();
    if (t.phase == Row_Phase::release) t.row.table->delete_all_rows();
  };
  stage.touch(Touch_Phase::began, 160, row_y(1));
  stage.advance(150);
  EXPECT_EQ(fill(1), over);
  stage.touch(Touch_Phase::ended, 160, row_y(1));
  // A second press here would mean that the reload had restarted the touch.
  EXPECT_EQ(touches, (std::vector<std::string>{"press", "release"}));
  EXPECT_EQ(table->row_count(), 0u);
  EXPECT_EQ(table->drawn_row_count(), 0u);
  EXPECT_EQ(table->content_height(), 0);

  // Emptied, the table takes touches without any row phase, and rows can come back.
  stage.touch(Touch_Phase::began, 160, 100);
  stage.advance(150);
  stage.touch(Touch_Phase::ended, 160, 100);
  EXPECT_EQ(touches.size(), 2u);
  table->insert_row({.params = 7});
  EXPECT_EQ(table->drawn_row_count(), 1u);
}

TEST_F(TableViewTest, RemovingTheTableDuringAPressIsSafe) {
  table->on_row_touch = [&](const Row_Touch& t) {
    touches.push_back(row_phase_name(t.phase));
    t.row.table->remove_self();
  };
  stage.touch(Touch_Phase::began, 160, row_y(1));
  stage.advance(150);
  // The press callback ran during the advance and removed the table; the lift and the later time
  // must then add no further phase.
  EXPECT_FALSE(table.alive());
  stage.touch(Touch_Phase::ended, 160, 100);
  stage.advance(500);
  EXPECT_EQ(touches, (std::vector<std::string>{"press"}));
}

TEST_F(TableViewTest, PressAtOnceWhenThereIsNoDelay) {
  Table_View_Options o;
  // With no delay the press is sent within the began event, before the clock moves, so even an
  // immediate lift gives press and release rather than a tap.
  o.press_delay_ms = 0;
  make_table(10, std::move(o));
  stage.touch(Touch_Phase::began, 160, row_y(0));
  EXPECT_EQ(touches, (std::vector<std::string>{"press 0"}));
  EXPECT_EQ(fill(0), over);
  stage.touch(Touch_Phase::ended, 160, row_y(0));
  EXPECT_EQ(touches, (std::vector<std::string>{"press 0", "release 0"}));
}

TEST_F(TableViewTest, TouchTakenAwayWithoutAnEndDoesNotBlockTheNextOne) {
  auto other = stage.new_rect(stage.root(), 0, 0, 1, 1);
  other->on_touch = [](const Touch_Event&) { return true; };
  stage.touch(Touch_Phase::began, 160, 300, /*id=*/0);
  stage.touch(Touch_Phase::moved, 160, 250, 0);  // dragging
  // The table loses finger 0 in mid-drag and gets no end for it, so its drag state is still open
  // when finger 1 comes down.
  stage.set_focus(other, 0);                      // someone else takes the finger
  stage.touch(Touch_Phase::ended, 160, 250, 0);   // the table never hears of it
  stage.advance(100);
  // A different id: the table has to drop the stale drag and treat this as a new touch. row_y()
  // allows for the distance already scrolled.
  stage.touch(Touch_Phase::began, 160, row_y(3), /*id=*/1);
  stage.advance(50);
  stage.touch(Touch_Phase::ended, 160, row_y(3), 1);
  EXPECT_EQ(touches, (std::vector<std::string>{"tap 3"}));
  EXPECT_FALSE(table->is_dragging());
}
