#pragma once
// A table view: a scroll view of rows, one below the other, each drawn by the owner's
// on_row_render when it comes near the visible window and dropped again when it leaves,
// so that a long table holds only a few screens' worth of display objects.
//
// Row touches reach on_row_touch in these phases:
//   press     the finger has rested on a row for `press_delay_ms` (at once when 0); the
//             row shows its "over" colour
//   release   the finger, after a press, lifted over the same row without dragging
//   tap       the finger lifted over the same row before the press delay had passed
//             (so a quick touch gives tap alone, a held one press then release)
//   swipe_left, swipe_right
//             the finger moved mostly sideways by `swipe_distance` within `swipe_ms`
//   cancelled a pressed row lost its touch: the finger started to scroll the table,
//             drifted sideways slowly, lifted elsewhere, or the touch was cancelled
// A vertical drag beyond `drag_threshold` scrolls the table; the row's colour returns.

#include <any>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "stage/widgets/scroll_view.h"

namespace stage {

enum class Row_Phase { press, tap, release, swipe_left, swipe_right, cancelled };
const char* row_phase_name(Row_Phase p);

struct Row_Options {
  float height = 0;  // 0: the table's row height
  std::optional<Color> color, over_color, line_color;  // unset: the table's
  std::any params;   // the owner's data for the row, handed back when it is drawn or touched
};

class Table_View;

// A row as handed to the owner. `view` is the row's group, with (0, 0) at its top-left
// corner, `width` by `height`; it holds the background and the line, and the renderer
// adds the rest. It is empty for rows that are not drawn at the moment.
struct Row {
  size_t index = 0;
  float width = 0, height = 0;
  Ref<Group> view;
  Ref<Rect> background;
  std::any* params = nullptr;  // valid while the callback runs
  Table_View* table = nullptr;
  template <class T>
  T* params_as() const { return params ? std::any_cast<T>(params) : nullptr; }
};

struct Row_Touch {
  Row_Phase phase = Row_Phase::press;
  size_t index = 0;
  Touch_Event touch;  // the finger's event that caused the phase (x_start/y_start: where it went down)
  Row row;
};

struct Table_View_Options {
  Scroll_View_Options view;
  float row_height = 40;
  Color row_color{1, 1, 1, 1};
  Color over_color{0.80f, 0.86f, 0.94f, 1};
  std::optional<Color> line_color = Color{0.88f, 0.88f, 0.88f, 1};  // none: no lines
  double press_delay_ms = 100;
  float swipe_distance = 25;
  double swipe_ms = 500;
  std::function<void(Row&)> on_row_render;
  std::function<void(const Row_Touch&)> on_row_touch;
};

class Table_View : public Scroll_View {
 public:
  explicit Table_View(Table_View_Options options = {});
  static Ref<Table_View> create(Group& parent, Table_View_Options options = {});

  std::function<void(Row&)> on_row_render;
  std::function<void(const Row_Touch&)> on_row_touch;

  // Appends a row and returns its index.
  size_t insert_row(Row_Options row = {});
  void delete_all_rows();
  // Draws every shown row again (after the owner changed what they show).
  void reload_data();
  // Puts row i's top at the view's top (as near as the content's range allows).
  void scroll_to_index(size_t i, double time_ms = 0);

  size_t row_count() const { return rows_.size(); }
  float row_top(size_t i) const { return i < rows_.size() ? rows_[i].top : 0; }
  float row_height(size_t i) const { return i < rows_.size() ? rows_[i].height : 0; }
  std::any* row_params(size_t i) { return i < rows_.size() ? &rows_[i].options.params : nullptr; }
  // The row's group while it is drawn, else empty.
  Ref<Group> row_view(size_t i) const;
  size_t drawn_row_count() const { return drawn_.size(); }
  // The row under a point in content coordinates, if any.
  std::optional<size_t> row_at(float x, float y) const;

  float content_height() const override;
  void set_size(float w, float h) override;

  const Table_View_Options& table_options() const { return table_options_; }

 protected:
  bool handle_touch(const Touch_Event& e) override;
  void content_moved() override { refresh_rows(); }

 private:
  struct Row_Record {
    Row_Options options;
    float top = 0, height = 0;
  };
  struct Drawn {
    std::shared_ptr<Group> group;
    std::shared_ptr<Rect> background;
  };
  enum class Gesture { none, pending, spent };

  void refresh_rows();
  void draw_row(size_t i);
  void drop_drawn();
  Row make_row(size_t i);
  void highlight(size_t i, bool on);
  void show_press();
  void end_press(Row_Phase phase, const Touch_Event& e);  // release or cancelled, when pressed
  void send(Row_Phase phase, size_t i, const Touch_Event& e);
  void reset_gesture();

  Table_View_Options table_options_;
  std::vector<Row_Record> rows_;
  float total_height_ = 0;
  std::map<size_t, Drawn> drawn_;
  bool refreshing_ = false, refresh_again_ = false;

  Gesture gesture_ = Gesture::none;
  std::optional<size_t> touch_row_;
  bool pressed_ = false;  // press sent and the row shows its "over" colour
  Timer_Id press_timer_ = 0;
  std::uint64_t gesture_serial_ = 0;
  double gesture_time_ = 0;
  Touch_Event last_touch_;
};

}  // namespace stage
