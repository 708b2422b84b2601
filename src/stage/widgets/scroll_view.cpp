/*
 * Shows a clipped group whose content follows two Scroll_Axis objects, y_ and x_. Touches are only
 * watched until they pass the drag threshold; then the view takes the focus, the axes are grabbed,
 * and each move goes through the axes to apply_position and emit. After the finger lifts, a frame
 * listener drives any remaining motion until rest. Limits come from the content's current size, so
 * refresh_limits has to run before they are used.
 */
#include "stage/widgets/scroll_view.h"

#include <algorithm>
#include <cmath>

namespace stage {

const char* scroll_phase_name(Scroll_Phase p) {
  switch (p) {
    case Scroll_Phase::began: return "began";
    case Scroll_Phase::moved: return "moved";
    case Scroll_Phase::ended: return "ended";
    case Scroll_Phase::momentum: return "momentum";
    case Scroll_Phase::stopped: return "stopped";
  }
  return "moved";
}

// The frame listener of a moving view. It holds the view weakly and takes itself off the
// stage once the view is gone or at rest, so a view never has to reach the stage from
// its destructor (the stage may already be gone by then).
struct Scroll_View::Ticker {
  Stage* stage = nullptr;
  // Filled in only after on_frame returns, so the callback reads it from here rather than
  // capturing it.
  Listener_Id id = 0;
  bool active = false;
};

Scroll_View::Scroll_View(Scroll_View_Options options)
    : options_(std::move(options)), y_(options_.physics), x_(options_.physics) {
  // Moved out so that the member is the only copy, which can then be replaced freely.
  listener = std::move(options_.listener);
  options_.listener = nullptr;
  name = options_.name;
  x = options_.left;
  y = options_.top;
  clip = Rect_F{0, 0, options_.width, options_.height};

  background_ = std::make_shared<Rect>();
  background_->set_anchor(0, 0);
  background_->set_size(options_.width, options_.height);
  background_->name = "background";
  // Without a background the rectangle is not drawn but still catches touches on empty
  // content, so drags there reach the view.
  background_->has_fill = options_.background.has_value();
  if (options_.background) background_->fill = *options_.background;
  Group::insert(Ref<Object>(std::static_pointer_cast<Object>(background_)));

  content_ = std::make_shared<Group>();
  content_->name = "content";
  content_->y = options_.top_padding;
  Group::insert(Ref<Object>(std::static_pointer_cast<Object>(content_)));

  indicator_ = std::make_shared<Rect>();
  indicator_->set_anchor(0, 0);
  indicator_->name = "indicator";
  indicator_->fill = Color{0, 0, 0, 0.45f};
  indicator_->visible = false;
  Group::insert(Ref<Object>(std::static_pointer_cast<Object>(indicator_)));

  y_.set_extent(options_.height);
  x_.set_extent(options_.width);
  // Captures plain this because shared_from_this cannot be used until construction is over.
  on_touch = [this](const Touch_Event& e) { return handle_touch(e); };
}

Scroll_View::~Scroll_View() = default;

Ref<Scroll_View> Scroll_View::create(Group& parent, Scroll_View_Options options) {
  // The view has to be owned by a shared_ptr: emit and start_ticking call shared_from_this.
  auto view = std::make_shared<Scroll_View>(std::move(options));
  parent.insert(Ref<Object>(std::static_pointer_cast<Object>(view)));
  return Ref<Scroll_View>(view);
}

float Scroll_View::content_height() const {
  // A set scroll height is taken as it is, without padding. Otherwise children reaching down to
  // 600 with paddings of 10 and 20 give 630.
  if (scroll_height_) return *scroll_height_;
  const Rect_F box = content_->local_box();
  return options_.top_padding + std::max(0.f, box.bottom()) + options_.bottom_padding;
}

float Scroll_View::content_width() const { return std::max(0.f, content_->local_box().right()); }

// Children can change at any time, so the range is worked out anew. A view of 480 over content of
// 630 scrolls from -150 to 0; over content of 300 the minimum of 180 is lowered to 0 by
// set_limits. An axis with scrolling off gets 0 to 0.
void Scroll_View::refresh_limits() {
  y_.set_extent(options_.height);
  x_.set_extent(options_.width);
  y_.set_limits(options_.vertical_scroll ? options_.height - content_height() : 0, 0);
  x_.set_limits(options_.horizontal_scroll ? options_.width - content_width() : 0, 0);
}

void Scroll_View::apply_position() {
  content_->y = static_cast<float>(y_.position()) + options_.top_padding;
  content_->x = static_cast<float>(x_.position());

  const float ch = content_height(), vh = options_.height;
  const bool show = !options_.hide_indicator && ch > vh && (is_dragging() || is_moving());
  indicator_->visible = show;
  if (show) {
    // The bar's share of the view equals the view's share of the content: 480 over 630 gives about
    // 366. The lower bound is at most vh, as std::clamp needs its bounds in order.
    const float h = std::clamp(vh * vh / ch, std::min(16.f, vh), vh);
    // ch > vh here, so the divisor is positive. Clamping keeps the bar inside the view while the
    // content is pulled past an end. At -75 of -150 the fraction is 0.5 and the bar starts at
    // about 57.
    const float fraction = std::clamp(-static_cast<float>(y_.position()) / (ch - vh), 0.f, 1.f);
    indicator_->set_size(3, h);
    indicator_->x = options_.width - 4;
    indicator_->y = fraction * (vh - h);
  }
  content_moved();
}

void Scroll_View::emit(Scroll_Phase phase, const Touch_Event* touch) {
  Scroll_Event e;
  e.phase = phase;
  e.content_position = content_position();
  e.content_x = content_x();
  e.content_height = content_height();
  e.view_height = options_.height;
  e.velocity = static_cast<float>(y_.velocity());
  // Only the vertical axis is reported as a limit. Within 0.01 units counts as being at an end,
  // and content that fits the view reports top at rest, since that test comes first.
  const double p = y_.position(), lo = y_.min(), hi = y_.max();
  constexpr double eps = 0.01;
  if (p > hi + eps) e.limit = Scroll_Limit::top;
  else if (p < lo - eps) e.limit = Scroll_Limit::bottom;
  else if (p >= hi - eps) e.limit = Scroll_Limit::top;
  else if (p <= lo + eps) e.limit = Scroll_Limit::bottom;
  // An end counts as reached when the content arrives there, not when a drag starts there.
  e.limit_reached = phase != Scroll_Phase::began && e.limit != Scroll_Limit::none && e.limit != last_limit_;
  // Recorded on every event, even began or without a listener, so resting at an end flags
  // limit_reached only on arrival and again after leaving and coming back.
  last_limit_ = e.limit;
  if (touch) e.touch = *touch;
  e.target = this;
  if (!listener) return;
  // The listener may drop the last reference to the view while it runs.
  auto keep = shared_from_this();
  auto fn = listener;  // the listener may replace itself
  fn(e);
}

void Scroll_View::take_focus(int touch_id) {
  if (Stage* s = stage()) s->set_focus(ref(), touch_id);
}

void Scroll_View::begin_drag(const Touch_Event& e) {
  refresh_limits();
  // Read before grab, which turns a moving axis into a dragged one.
  const bool was_moving = is_moving();
  if (options_.vertical_scroll) y_.grab(e.y, e.time);
  if (options_.horizontal_scroll) x_.grab(e.x, e.time);
  // grab advanced the motion to the touch's time, so the content has to be moved to where it was
  // caught.
  if (was_moving) apply_position();
  tracking_ = true;
  touch_id_ = e.id;
  take_focus(e.id);
  emit(Scroll_Phase::began, &e);
}

void Scroll_View::drag_to(const Touch_Event& e) {
  // Both axes can be called: drag and release do nothing on an axis that begin_drag did not grab.
  y_.drag(e.y, e.time);
  x_.drag(e.x, e.time);
  apply_position();
  emit(Scroll_Phase::moved, &e);
}

void Scroll_View::end_drag(const Touch_Event& e) {
  tracking_ = false;
  // The content may have grown or shrunk during the drag, and release chooses between glide and
  // bounce by these limits.
  refresh_limits();
  y_.release(e.time);
  x_.release(e.time);
  apply_position();
  emit(Scroll_Phase::ended, &e);
  // With motion left, stopped is sent later by on_frame_tick; otherwise it follows ended at once.
  if (is_moving()) {
    start_ticking();
  } else if (!is_dragging()) {
    emit(Scroll_Phase::stopped, nullptr);
  }
}

// Sends no event. The frame listener finds the view at rest on its next call and takes itself off.
void Scroll_View::stop_motion() {
  if (!is_moving()) return;
  y_.stop();
  x_.stop();
  apply_position();
}

bool Scroll_View::handle_touch(const Touch_Event& e) {
  Stage* s = stage();
  if (!s) return false;
  switch (e.phase) {
    case Touch_Phase::began: {
      if (s->focus(e.id) == this) {
        // Handed over by a control: scroll from where the finger is now.
        begin_drag(e);
        return true;
      }
      if (is_dragging()) {
        if (touch_id_ != e.id && s->focus(touch_id_) == this) return false;  // a second finger
        // The drag's touch was taken away without an end: let go of the content.
        y_.release(e.time);
        x_.release(e.time);
      }
      tracking_ = true;
      touch_id_ = e.id;
      track_x_ = e.x;
      track_y_ = e.y;
      track_time_ = e.time;
      if (is_moving()) {
        // A finger put down on gliding or springing content catches it.
        begin_drag(e);
        return true;
      }
      // Not claimed yet: the touch may still turn out to be a tap for something else.
      return false;
    }
    case Touch_Phase::moved: {
      // A touch the view does not own does not scroll, but counts as handled while the view has
      // its focus.
      if (!owns_touch(e.id)) return s->focus(e.id) == this;
      if (is_dragging()) {
        drag_to(e);
        return true;
      }
      // An axis with scrolling off counts as zero, so a sideways swipe over a vertical list does
      // not start a drag.
      const float dx = options_.horizontal_scroll ? std::abs(e.x - track_x_) : 0.f;
      const float dy = options_.vertical_scroll ? std::abs(e.y - track_y_) : 0.f;
      if (std::max(dx, dy) <= options_.drag_threshold) return s->focus(e.id) == this;
      // The content follows the finger from where it went down.
      Touch_Event from = e;
      // With a threshold of 10 and a finger going from 200 to 212, the content moves the full 12
      // units, not just the 2 beyond the threshold. The time of the touch also becomes the first
      // speed sample.
      from.x = track_x_;
      from.y = track_y_;
      from.time = track_time_;
      begin_drag(from);
      drag_to(e);
      return true;
    }
    case Touch_Phase::ended:
    case Touch_Phase::cancelled: {
      // A cancelled touch is treated like a lifted one, so a cancelled drag can still glide or
      // spring back.
      const bool held = s->focus(e.id) == this;
      if (!owns_touch(e.id)) return held;
      if (is_dragging()) {
        end_drag(e);
        return true;
      }
      tracking_ = false;
      return held;
    }
  }
  return false;
}

void Scroll_View::set_content_position(float target, double animated_ms) {
  refresh_limits();
  target = std::clamp(target, static_cast<float>(y_.min()), static_cast<float>(y_.max()));
  if (is_dragging()) tracking_ = false;  // the finger lets go of the content
  Stage* s = stage();
  // Without a stage there is no clock or frame to animate with, so the content is placed at once.
  if (animated_ms > 0 && s) {
    y_.animate_to(target, s->now(), animated_ms);
    x_.stop();
    // animate_to places the content directly when it is already at the target, and then nothing
    // needs ticking.
    if (is_moving()) start_ticking();
    return;
  }
  const float before = content_position();
  y_.place(target);
  x_.stop();
  apply_position();
  // No event when the clamped target is where the content already was.
  if (before != content_position()) emit(Scroll_Phase::stopped, nullptr);
}

// Far below any real range; the clamp turns it into the lowest position.
void Scroll_View::scroll_to_bottom(double animated_ms) { set_content_position(-1e9f, animated_ms); }

// Unlike the vertical call, this leaves the other axis running, and placing at once sends no
// event.
void Scroll_View::set_content_x(float target, double animated_ms) {
  refresh_limits();
  target = std::clamp(target, static_cast<float>(x_.min()), static_cast<float>(x_.max()));
  Stage* s = stage();
  if (animated_ms > 0 && s) {
    x_.animate_to(target, s->now(), animated_ms);
    if (is_moving()) start_ticking();
    return;
  }
  x_.place(target);
  apply_position();
}

void Scroll_View::set_size(float w, float h) {
  options_.width = w;
  options_.height = h;
  clip = Rect_F{0, 0, w, h};
  background_->set_size(w, h);
  refresh_limits();
  // place would end a drag or a motion, so only resting content is pulled into the new range: at
  // -150 of 630, growing the view from 480 to 600 moves it to -30.
  if (!is_dragging() && !is_moving()) {
    y_.place(std::clamp(y_.position(), y_.min(), y_.max()));
    x_.place(std::clamp(x_.position(), x_.min(), x_.max()));
  }
  apply_position();
}

void Scroll_View::start_ticking() {
  // One listener at a time, or each frame would advance and report the motion twice.
  if (ticker_ && ticker_->active) return;
  Stage* s = stage();
  if (!s) return;
  if (!ticker_) ticker_ = std::make_shared<Ticker>();
  ticker_->stage = s;
  ticker_->active = true;
  // A strong pointer would let the stage's listener keep a removed view alive.
  std::weak_ptr<Scroll_View> weak = std::static_pointer_cast<Scroll_View>(shared_from_this());
  // Shared with the callback, which still needs the stage and id once the view is gone.
  auto ticker = ticker_;
  ticker_->id = s->on_frame([weak, ticker](double now) {
    auto self = weak.lock();
    if (!self || !ticker->active) {
      ticker->active = false;
      ticker->stage->remove_listener(ticker->id);
      return;
    }
    self->on_frame_tick(now);
  });
}

void Scroll_View::on_frame_tick(double now) {
  auto keep = shared_from_this();
  // The motion was stopped or caught between frames, so the listener leaves without a stopped
  // event.
  if (!is_moving()) {
    ticker_->active = false;
    ticker_->stage->remove_listener(ticker_->id);
    return;
  }
  // Both are called before the test; joined directly by ||, a moving y_ would keep x_ from
  // advancing.
  const bool a = y_.update(now), b = x_.update(now);
  if (a || b) {
    apply_position();
    emit(Scroll_Phase::momentum, nullptr);
  }
  // Asked again after the momentum event, whose listener may have stopped the content or sent it
  // elsewhere.
  if (!is_moving()) {
    // Cleared before stopped goes out, so a listener that starts a new motion there gets a new
    // frame listener from start_ticking.
    ticker_->active = false;
    ticker_->stage->remove_listener(ticker_->id);
    apply_position();  // the indicator goes
    if (!is_dragging()) emit(Scroll_Phase::stopped, nullptr);
  }
}

}  // namespace stage
