/*
 * Keeps an ordered list of rows and holds display groups only for those near the visible window.
 * Inserting rows, and the base view reporting movement through content_moved, lead to
 * refresh_rows, which drops groups that left the range and has draw_row build the missing ones.
 * Touches enter at handle_touch, where a gesture starts as pending and becomes a press, tap, swipe
 * or drag; drags go on to the base class. Row tops grow down the list, and both the hit test and
 * the drawing range rely on that order for binary search.
 */
#include "stage/widgets/table_view.h"

#include <algorithm>
#include <cmath>

namespace stage {

const char* row_phase_name(Row_Phase p) {
  switch (p) {
    case Row_Phase::press: return "press";
    case Row_Phase::tap: return "tap";
    case Row_Phase::release: return "release";
    case Row_Phase::swipe_left: return "swipeLeft";
    case Row_Phase::swipe_right: return "swipeRight";
    case Row_Phase::cancelled: return "cancelled";
  }
  return "press";
}

// The base takes options.view first and the rest moves into table_options_ afterwards, so the view
// part there is already moved from and is reset; the live view settings are in options_. The
// callbacks live in the public members alone, where the owner can replace them.
Table_View::Table_View(Table_View_Options options)
    : Scroll_View(std::move(options.view)), table_options_(std::move(options)) {
  on_row_render = std::move(table_options_.on_row_render);
  on_row_touch = std::move(table_options_.on_row_touch);
  table_options_.on_row_render = nullptr;
  table_options_.on_row_touch = nullptr;
  table_options_.view = {};
}

// The table has to be owned by a shared_ptr, because touch handling and send() call
// shared_from_this().
Ref<Table_View> Table_View::create(Group& parent, Table_View_Options options) {
  auto view = std::make_shared<Table_View>(std::move(options));
  parent.insert(Ref<Object>(std::static_pointer_cast<Object>(view)));
  return Ref<Table_View>(view);
}

// Uses the running sum of row heights, since the content group holds just the drawn rows and
// measuring it would come out short. With 100 rows of 40 and paddings of 10 and 10 the result is
// 4020.
float Table_View::content_height() const {
  if (scroll_height_) return *scroll_height_;
  return options_.top_padding + total_height_ + options_.bottom_padding;
}

// A height of zero or less takes the table's row height. The new top is the total so far: rows of
// 40 and 60 get tops 0 and 40, and the next one starts at 100. The renderer may run for the new
// row before its index is returned.
size_t Table_View::insert_row(Row_Options row) {
  Row_Record r;
  r.height = row.height > 0 ? row.height : table_options_.row_height;
  r.top = total_height_;
  r.options = std::move(row);
  total_height_ += r.height;
  rows_.push_back(std::move(r));
  refresh_rows();
  return rows_.size() - 1;
}

void Table_View::delete_all_rows() {
  reset_gesture();
  drop_drawn();
  rows_.clear();
  total_height_ = 0;
  // Without a tracked touch owns_touch() is false, so further moves of the finger no longer drag
  // the emptied table.
  if (is_dragging()) tracking_ = false;
  y_.place(0);
  x_.place(0);
  apply_position();
}

void Table_View::reload_data() {
  drop_drawn();
  refresh_rows();
}

void Table_View::scroll_to_index(size_t i, double time_ms) {
  if (rows_.empty()) return;
  i = std::min(i, rows_.size() - 1);
  // Offsets are negative when scrolled down: with a top padding of 20 and rows of 40, row 3 gives
  // -(20 + 120) = -140.
  set_content_position(-(options_.top_padding + rows_[i].top), time_ms);
}

void Table_View::set_size(float w, float h) {
  Scroll_View::set_size(w, h);
  reload_data();  // rows take the new width
}

Ref<Group> Table_View::row_view(size_t i) const {
  auto it = drawn_.find(i);
  return it == drawn_.end() ? Ref<Group>() : Ref<Group>(it->second.group);
}

// Takes a point in the same coordinates as touch events. The height is measured in the content's
// space, so scrolling is included, while the width is measured in the view's own, so a row counts
// across the full view width. A zero scale yields no row instead of a division by zero.
std::optional<size_t> Table_View::row_at(float px, float py) const {
  const Transform t = content_->world_transform();
  const Transform own = world_transform();
  if (t.sy == 0 || own.sx == 0) return std::nullopt;
  const float lx = (px - own.tx) / own.sx;
  const float ly = (py - t.ty) / t.sy;
  if (lx < 0 || lx >= options_.width || ly < 0 || ly >= total_height_) return std::nullopt;
  // Finds the first row starting below the point and steps back one. With tops 0, 40 and 100, a
  // point at 40 finds the row at 100 and so gives row 1: a shared edge belongs to the lower row.
  auto it = std::upper_bound(rows_.begin(), rows_.end(), ly, [](float v, const Row_Record& r) { return v < r.top; });
  if (it == rows_.begin()) return std::nullopt;
  return static_cast<size_t>(it - rows_.begin()) - 1;
}

void Table_View::drop_drawn() {
  // The map is emptied before any group is removed, so code that runs during removal finds no
  // drawn rows and cannot disturb this loop.
  auto drawn = std::move(drawn_);
  drawn_.clear();
  for (auto& [i, d] : drawn) d.group->remove_self();
}

void Table_View::refresh_rows() {
  if (refreshing_) {
    refresh_again_ = true;  // asked from a renderer: run once more when it returns
    return;
  }
  refreshing_ = true;
  do {
    refresh_again_ = false;
    // Rows within half a view above and below the visible window are kept drawn.
    const float h = options_.height;
    // With a view height of 480, content at -1000 and rows of 40, the range is 760 to 1720, which
    // keeps rows 19 to 42 drawn. `last` is one past the final row.
    const float top = -content_->y - h / 2, bottom = -content_->y + h + h / 2;
    size_t first = 0, last = 0;
    if (!rows_.empty()) {
      auto it = std::upper_bound(rows_.begin(), rows_.end(), top, [](float v, const Row_Record& r) { return v < r.top; });
      first = it == rows_.begin() ? 0 : static_cast<size_t>(it - rows_.begin()) - 1;
      last = first;
      while (last < rows_.size() && rows_[last].top < bottom) ++last;
    }
    for (auto it = drawn_.begin(); it != drawn_.end();) {
      if (it->first < first || it->first >= last) {
        // This copy keeps the group alive after its entry is erased, and the iterator has already
        // moved on when the removal runs.
        auto group = it->second.group;
        it = drawn_.erase(it);
        group->remove_self();
      } else {
        ++it;
      }
    }
    // A renderer may add or delete rows, which makes this range stale; the loop then stops and the
    // next pass works it out anew. Rows already drawn are skipped, so their renderer does not run
    // twice.
    for (size_t i = first; i < last && !refresh_again_; ++i)
      if (i < rows_.size() && !drawn_.count(i)) draw_row(i);
  } while (refresh_again_);
  refreshing_ = false;
}

void Table_View::draw_row(size_t i) {
  const Row_Record& r = rows_[i];
  Drawn d;
  d.group = std::make_shared<Group>();
  d.group->name = "row";
  d.group->y = r.top;
  d.background = std::make_shared<Rect>();
  d.background->set_anchor(0, 0);
  d.background->set_size(options_.width, r.height);
  d.background->fill = r.options.color.value_or(table_options_.row_color);
  // A pressed row that was dropped and is drawn again gets its pressed colour back.
  if (pressed_ && touch_row_ == i) d.background->fill = r.options.over_color.value_or(table_options_.over_color);
  d.group->insert(Ref<Object>(std::static_pointer_cast<Object>(d.background)));
  if (auto line = r.options.line_color ? r.options.line_color : table_options_.line_color) {
    auto l = std::make_shared<Rect>();
    l->set_anchor(0, 0);
    l->set_size(options_.width, 1);
    // The line fills the row's last unit, at y 39 for a height of 40, so it stays inside the row.
    l->y = r.height - 1;
    l->fill = *line;
    l->name = "line";
    d.group->insert(Ref<Object>(std::static_pointer_cast<Object>(l)));
  }
  content_->insert(Ref<Object>(std::static_pointer_cast<Object>(d.group)));
  // Recorded before the renderer runs, because make_row() finds the view and background through
  // this map.
  drawn_[i] = d;
  if (on_row_render) {
    Row row = make_row(i);
    auto fn = on_row_render;
    fn(row);
  }
}

// params points into rows_, so a pointer kept after the callback can dangle once a row is added or
// the table is emptied.
Row Table_View::make_row(size_t i) {
  Row row;
  row.index = i;
  row.table = this;
  row.width = options_.width;
  if (i < rows_.size()) {
    row.height = rows_[i].height;
    row.params = &rows_[i].options.params;
  }
  if (auto it = drawn_.find(i); it != drawn_.end()) {
    row.view = Ref<Group>(it->second.group);
    row.background = Ref<Rect>(it->second.background);
  }
  return row;
}

// The normal colour comes from the row's options or the table's, so a fill that a renderer set on
// the background is overwritten when a press ends.
void Table_View::highlight(size_t i, bool on) {
  if (i >= rows_.size()) return;
  auto it = drawn_.find(i);
  if (it == drawn_.end()) return;
  const Row_Options& o = rows_[i].options;
  it->second.background->fill = on ? o.over_color.value_or(table_options_.over_color)
                                   : o.color.value_or(table_options_.row_color);
}

void Table_View::send(Row_Phase phase, size_t i, const Touch_Event& e) {
  if (!on_row_touch || i >= rows_.size()) return;
  Row_Touch t;
  t.phase = phase;
  t.index = i;
  t.touch = e;
  t.touch.target = this;
  t.row = make_row(i);
  // The handler may remove the table or replace on_row_touch; these copies keep both alive until
  // it returns.
  auto keep = shared_from_this();
  auto fn = on_row_touch;
  fn(t);
}

// Called at once or by the timer, which has no touch event of its own, so the latest one seen is
// sent. The flag is set before the callback so that a row redrawn from there still looks pressed.
void Table_View::show_press() {
  if (gesture_ != Gesture::pending || !touch_row_ || pressed_) return;
  pressed_ = true;
  highlight(*touch_row_, true);
  send(Row_Phase::press, *touch_row_, last_touch_);
}

// Stops the timer in any case, but reports the phase only if a press was sent; a quick drag
// therefore tells the owner nothing.
void Table_View::end_press(Row_Phase phase, const Touch_Event& e) {
  if (press_timer_) {
    if (Stage* s = stage()) s->cancel_timer(press_timer_);
    press_timer_ = 0;
  }
  if (!pressed_ || !touch_row_) return;
  pressed_ = false;
  highlight(*touch_row_, false);
  send(phase, *touch_row_, e);
}

// Clears the gesture silently. Callers that owe the owner a cancelled phase must call end_press()
// first, while the row is still known.
void Table_View::reset_gesture() {
  if (press_timer_) {
    if (Stage* s = stage()) s->cancel_timer(press_timer_);
    press_timer_ = 0;
  }
  if (pressed_ && touch_row_) highlight(*touch_row_, false);
  pressed_ = false;
  touch_row_.reset();
  gesture_ = Gesture::none;
}

bool Table_View::handle_touch(const Touch_Event& e) {
  Stage* s = stage();
  if (!s) return false;
  auto keep = shared_from_this();
  switch (e.phase) {
    case Touch_Phase::began: {
      // At the start of a touch, focus already resting on the table means that another object
      // handed the touch over.
      const bool handed = s->focus(e.id) == this;
      if (!handed) {
        if (tracking_ && touch_id_ != e.id && s->focus(touch_id_) == this) return true;  // a second finger
        if (is_dragging()) {
          // The drag's touch was taken away without an end: let go of the content.
          y_.release(e.time);
          x_.release(e.time);
        }
      }
      if (handed || is_moving()) {
        // Handed over by a control in a row, or a finger catching a glide: a drag, no press.
        if (gesture_ != Gesture::none) end_press(Row_Phase::cancelled, e);
        reset_gesture();
        return Scroll_View::handle_touch(e);
      }
      reset_gesture();
      tracking_ = true;
      touch_id_ = e.id;
      track_x_ = e.x;
      track_y_ = e.y;
      track_time_ = e.time;
      take_focus(e.id);
      gesture_ = Gesture::pending;
      gesture_time_ = e.time;
      last_touch_ = e;
      touch_row_ = row_at(e.x, e.y);
      // A timer left from an earlier gesture sees a different serial and does nothing.
      ++gesture_serial_;
      if (touch_row_) {
        if (table_options_.press_delay_ms <= 0) {
          show_press();
        } else {
          std::weak_ptr<Table_View> weak = std::static_pointer_cast<Table_View>(shared_from_this());
          const auto serial = gesture_serial_;
          // Bound to the table: it ends when the table leaves the tree.
          press_timer_ = s->timer(Ref<Object>(shared_from_this()), table_options_.press_delay_ms, [weak, serial] {
            auto self = weak.lock();
            if (!self || self->gesture_serial_ != serial) return;
            self->press_timer_ = 0;
            self->show_press();
          });
        }
      }
      return true;
    }
    case Touch_Phase::moved: {
      if (!owns_touch(e.id)) return s->focus(e.id) == this;
      if (is_dragging()) {
        drag_to(e);
        return true;
      }
      if (gesture_ != Gesture::pending) return true;
      last_touch_ = e;
      const float dx = e.x - track_x_, dy = e.y - track_y_;
      const float ax = std::abs(dx), ay = std::abs(dy);
      // A tie between the directions goes to scrolling. The drag begins at the recorded start and
      // then moves to the current place, so with a threshold of 10 a finger going from 200 to 212
      // has all 12 units counted.
      if (options_.vertical_scroll && ay > options_.drag_threshold && ay >= ax) {
        end_press(Row_Phase::cancelled, e);
        reset_gesture();
        Touch_Event from = e;
        from.x = track_x_;
        from.y = track_y_;
        from.time = track_time_;
        begin_drag(from);
        drag_to(e);
        return true;
      }
      // With the defaults, 30 units left and 8 down within 500 ms is a swipe left; the same path
      // taken slower only cancels a press. Either way the gesture is spent, so lifting the finger
      // gives no tap.
      if (ax > table_options_.swipe_distance && ax > ay) {
        const auto row = touch_row_;
        if (row && e.time - gesture_time_ <= table_options_.swipe_ms) {
          reset_gesture();  // the swipe ends the press: the colour returns, no cancel
          gesture_ = Gesture::spent;
          send(dx < 0 ? Row_Phase::swipe_left : Row_Phase::swipe_right, *row, e);
        } else {
          end_press(Row_Phase::cancelled, e);
          reset_gesture();
          gesture_ = Gesture::spent;
        }
      }
      return true;
    }
    case Touch_Phase::ended:
    case Touch_Phase::cancelled: {
      if (!owns_touch(e.id)) return s->focus(e.id) == this;
      if (is_dragging()) {
        end_drag(e);
        return true;
      }
      tracking_ = false;
      if (gesture_ == Gesture::pending && touch_row_) {
        const size_t row = *touch_row_;
        // Lifting over another row, or over none, is not a release or a tap.
        const bool over = e.phase == Touch_Phase::ended && row_at(e.x, e.y) == touch_row_;
        if (pressed_) {
          end_press(over ? Row_Phase::release : Row_Phase::cancelled, e);
        } else if (over) {
          // Reset first, so the timer is stopped and no gesture is left over when the handler
          // runs.
          reset_gesture();
          send(Row_Phase::tap, row, e);
        }
      }
      reset_gesture();
      return true;
    }
  }
  return false;
}

}  // namespace stage
