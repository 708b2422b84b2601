#pragma once
// A vertical scroll view: a clipped window onto a content group that the finger drags,
// that glides on after a flick, resists past its ends and springs back to them.
//
// Touches: objects inside the content are in front, so they hear a touch first. A control
// that wants its drags to scroll the page hands the touch over with Stage::hand_over; the
// view then scrolls from the finger's current place without a jump. A touch that starts
// on empty content reaches the view itself, which lets it pass on to objects behind until
// the finger has moved more than `drag_threshold`, and takes it from then on; a plain tap
// is therefore never swallowed. A finger put down while the content glides catches it.
//
// Motion runs on the stage's frame listener with the stage's time, so on a manual clock
// every position after advance() is exact.

#include <functional>
#include <optional>
#include <string>

#include "stage/core/stage.h"
#include "stage/widgets/scroll_physics.h"

namespace stage {

class Scroll_View;

enum class Scroll_Phase {
  began,     // a drag started
  moved,     // the finger moved the content
  ended,     // the finger lifted (the content may glide or spring back after this)
  momentum,  // the content moved by itself: gliding, springing back or animated
  stopped,   // the content came to rest after any of the above
};
const char* scroll_phase_name(Scroll_Phase p);

// The end of the content that the view is at (or pulled past).
enum class Scroll_Limit { none, top, bottom };

struct Scroll_Event {
  Scroll_Phase phase = Scroll_Phase::moved;
  // The content's offset: 0 at the top, negative when scrolled down, positive when pulled
  // down past the top.
  float content_position = 0;
  float content_x = 0;        // the same across, when horizontal scrolling is on
  float content_height = 0;   // what can be scrolled, padding included
  float view_height = 0;
  float velocity = 0;         // units per ms of the content, positive downwards
  Scroll_Limit limit = Scroll_Limit::none;
  bool limit_reached = false; // the content arrived at `limit` with this event
  std::optional<Touch_Event> touch;  // the finger's event for began, moved and ended
  Scroll_View* target = nullptr;
};

struct Scroll_View_Options {
  float left = 0, top = 0;  // the view's top-left corner in its parent
  float width = 320, height = 480;
  bool horizontal_scroll = false;
  bool vertical_scroll = true;
  std::optional<Color> background;  // none: the view itself is not drawn
  float top_padding = 0, bottom_padding = 0;
  bool hide_indicator = false;      // the built-in scroll indicator
  float drag_threshold = 10;        // finger travel that turns a touch into a drag
  Scroll_Physics_Config physics;
  std::string name;
  std::function<void(const Scroll_Event&)> listener;
};

class Scroll_View : public Group {
 public:
  explicit Scroll_View(Scroll_View_Options options = {});
  ~Scroll_View() override;

  // Makes a view in `parent`.
  static Ref<Scroll_View> create(Group& parent, Scroll_View_Options options = {});

  // The group whose children are scrolled. insert() puts objects into it.
  Group& content() { return *content_; }
  Ref<Group> content_ref() const { return Ref<Group>(content_); }
  void insert(const Ref<Object>& object) { content_->insert(object); }
  void insert(size_t index, const Ref<Object>& object) { content_->insert(index, object); }

  const Scroll_View_Options& options() const { return options_; }
  std::function<void(const Scroll_Event&)> listener;

  // The content's offset (see Scroll_Event::content_position).
  float content_position() const { return static_cast<float>(y_.position()); }
  float content_x() const { return static_cast<float>(x_.position()); }
  // Moves the content to an offset, clamped to its range; over `animated_ms` when given.
  void set_content_position(float y, double animated_ms = 0);
  void scroll_to_y(float y, double animated_ms = 0) { set_content_position(y, animated_ms); }
  void scroll_to_top(double animated_ms = 0) { set_content_position(0, animated_ms); }
  void scroll_to_bottom(double animated_ms = 0);
  void set_content_x(float x, double animated_ms = 0);

  // What can be scrolled: the content's lowest edge (from 0) plus the paddings, or the
  // height set with set_scroll_height(), which is taken as it is.
  virtual float content_height() const;
  float content_width() const;
  void set_scroll_height(float h) { scroll_height_ = h; }
  void clear_scroll_height() { scroll_height_.reset(); }

  float view_width() const { return options_.width; }
  float view_height() const { return options_.height; }
  // New size, for a rotation: the clip and the background follow; content left outside
  // its new range is put back at the nearest end.
  virtual void set_size(float w, float h);

  bool is_dragging() const { return y_.dragging() || x_.dragging(); }
  bool is_moving() const { return y_.moving() || x_.moving(); }
  // Stops a glide or spring where the content is.
  void stop_motion();

  const Scroll_Axis& vertical_axis() const { return y_; }
  // The built-in indicator (hidden with `hide_indicator`); shown only while the content moves.
  Ref<Rect> indicator() const { return Ref<Rect>(indicator_); }

 protected:
  // Touch handling, shared with the table view. Returns whether the touch is taken.
  virtual bool handle_touch(const Touch_Event& e);
  // The content moved (drag, glide, animation); the table view brings its rows up to date.
  virtual void content_moved() {}

  // Starts a drag from the finger's current place (no jump) and takes the touch.
  void begin_drag(const Touch_Event& e);
  void drag_to(const Touch_Event& e);
  void end_drag(const Touch_Event& e);
  bool owns_touch(int id) const { return tracking_ && touch_id_ == id; }
  void take_focus(int touch_id);
  void refresh_limits();
  void apply_position();
  void emit(Scroll_Phase phase, const Touch_Event* touch);
  void start_ticking();
  void on_frame_tick(double now);

  Scroll_View_Options options_;
  std::shared_ptr<Group> content_;
  std::shared_ptr<Rect> background_;
  std::shared_ptr<Rect> indicator_;
  Scroll_Axis y_, x_;
  std::optional<float> scroll_height_;

  // The touch the view is watching or dragging with.
  bool tracking_ = false;
  int touch_id_ = 0;
  float track_x_ = 0, track_y_ = 0;  // where and when the view first heard of the touch
  double track_time_ = 0;
  Scroll_Limit last_limit_ = Scroll_Limit::none;

  struct Ticker;
  std::shared_ptr<Ticker> ticker_;
};

}  // namespace stage
