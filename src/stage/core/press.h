#pragma once
// One press tracker for every button-like thing: press, move and release with a slop,
// the touch's focus while pressed, and the "moved too far" rule.

#include <cmath>
#include <limits>

#include "stage/core/stage.h"

namespace stage {

// How far a finger may be from where it went down, each way, and still press.
struct Press_Slop {
  float vertical = 0;
  float horizontal = std::numeric_limits<float>::infinity();
  // Whether a finger exactly at the limit is still inside.
  bool edge_inside = true;

  bool inside(const Touch_Event& e) const {
    const float dx = std::fabs(e.x - e.x_start), dy = std::fabs(e.y - e.y_start);
    return edge_inside ? dx <= horizontal && dy <= vertical : dx < horizontal && dy < vertical;
  }
};

enum class Press_Step {
  none,              // nothing for the holder to do
  pressed,           // the finger went down: show it pressed
  left,              // it moved too far: show it up again
  released_inside,   // it lifted inside the slop: act
  released_outside,  // it lifted too far away: show it up, do nothing
  cancelled,         // the touch was taken away
};

class Press_Tracker {
 public:
  enum class Leaving {
    ends_press,     // moving too far ends the press: a return changes nothing
    only_shows_up,  // the key shows up again, and the release point alone decides
    ignored,        // only the release point decides
  };
  explicit Press_Tracker(Press_Slop slop, Leaving leaving = Leaving::ends_press) : slop_(slop), leaving_(leaving) {}

  // Feeds one touch of `holder`, which holds the touch's focus while pressed. A press
  // that ends by moving too far hands the touch to `scroll_to` when there is one.
  Press_Step track(Stage& stage, const Ref<Object>& holder, const Touch_Event& e, const Ref<Object>& scroll_to = {}) {
    switch (e.phase) {
      case Touch_Phase::began:
        tracking_ = shown_ = true;
        touch_ = e.id;
        stage.set_focus(holder, e.id);
        return Press_Step::pressed;
      case Touch_Phase::moved:
        if (!tracking_ || leaving_ == Leaving::ignored || !shown_ || slop_.inside(e)) return Press_Step::none;
        shown_ = false;
        if (leaving_ == Leaving::ends_press) {
          tracking_ = false;
          if (scroll_to) stage.hand_over(e, scroll_to);
          else stage.set_focus(nullptr, e.id);
        }
        return Press_Step::left;
      case Touch_Phase::ended: {
        if (!tracking_) return Press_Step::none;
        tracking_ = shown_ = false;
        stage.set_focus(nullptr, e.id);
        // The end point counts as a last move.
        return slop_.inside(e) ? Press_Step::released_inside : Press_Step::released_outside;
      }
      case Touch_Phase::cancelled:
        if (!tracking_) return Press_Step::none;
        tracking_ = shown_ = false;
        return Press_Step::cancelled;
    }
    return Press_Step::none;
  }

  // True from the press until it ends, is left (when leaving ends it) or is cancelled.
  bool pressed() const { return tracking_; }
  // Whether the holder should show itself pressed.
  bool shown_pressed() const { return shown_; }
  int touch() const { return touch_; }
  // Forgets the press, releasing the focus if `holder` still has it.
  void release(Stage& stage, const Object* holder) {
    if (tracking_ && holder && stage.focus(touch_) == holder) stage.set_focus(nullptr, touch_);
    tracking_ = shown_ = false;
  }
  const Press_Slop& slop() const { return slop_; }

 private:
  Press_Slop slop_;
  Leaving leaving_;
  bool tracking_ = false, shown_ = false;
  int touch_ = 0;
};

}  // namespace stage
