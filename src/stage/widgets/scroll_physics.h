#pragma once
// The motion of one scrolling axis, free of any display: the finger drags the content,
// a release glides on with phone-like deceleration, content pulled past an end resists
// like a rubber band, and content left past an end springs back to it.
//
// Positions are the content's offset: `max` is the rest position at the start (0 for a
// page at its top) and `min` the one at the far end (view length minus content length,
// never above `max`). Every motion is a closed-form function of time, so the position at
// a given time does not depend on how often update() was called.

#include <deque>

#include "stage/core/easing.h"

namespace stage {

struct Scroll_Physics_Config {
  double deceleration = 0.998;           // share of the speed kept per ms while gliding
  double overscroll_deceleration = 0.95;  // the same past an end, where the content resists
  double stop_speed = 0.01;              // units per ms below which a glide ends
  double max_speed = 6;                  // units per ms, the fastest a flick may start
  double bounce_ms = 400;                // spring back from past an end
  double rubber_band = 0.55;             // resistance of the content dragged past an end
  double velocity_window_ms = 100;       // finger samples that count towards the release speed
  bool elastic = true;                   // false: the content stops hard at its ends
};

class Scroll_Axis {
 public:
  enum class Mode { idle, dragging, gliding, overscrolling, bouncing, animating };

  explicit Scroll_Axis(Scroll_Physics_Config config = {}) : config_(config) {}

  const Scroll_Physics_Config& config() const { return config_; }
  // The range of rest positions; min is raised to max when the content is shorter than the view.
  void set_limits(double min, double max);
  double min() const { return min_; }
  double max() const { return max_; }
  // Length of the view along the axis: how far the rubber band can stretch.
  void set_extent(double extent) { extent_ = extent > 1 ? extent : 1; }

  double position() const { return position_; }
  Mode mode() const { return mode_; }
  bool moving() const { return mode_ != Mode::idle && mode_ != Mode::dragging; }
  bool dragging() const { return mode_ == Mode::dragging; }
  bool out_of_bounds() const { return position_ > max_ || position_ < min_; }
  // Speed of the content in units per ms (positive towards larger positions).
  double velocity() const;

  // Puts the content at a position at once and ends any motion.
  void place(double position);
  void stop();
  // The finger went down at `finger` (its coordinate on this axis): the content stops and
  // from now on follows the finger's moves, keeping its current place at this moment.
  void grab(double finger, double t);
  void drag(double finger, double t);
  // The finger lifted: glide on with the finger's recent speed, spring back when past an
  // end, or rest.
  void release(double t);
  // Moves the content to `target` over `ms` (at once when ms <= 0).
  void animate_to(double target, double t, double ms, Easing easing = Easing::out_quad);

  // Advances the motion to time t; returns true when the position changed.
  bool update(double t);

  // How far content pulled `overscroll` units past an end shows past it, for a view of
  // `extent` (always less than the extent); and the pull that shows `shown` units.
  static double rubber_band(double overscroll, double extent, double resistance);
  static double rubber_band_inverse(double shown, double extent, double resistance);
  // Distance covered and speed after `ms` of a glide at `v0` losing a share `k` per ms.
  static double glide_distance(double v0, double k, double ms);
  static double glide_speed(double v0, double k, double ms);

 private:
  double limit_for(double p) const { return p > max_ ? max_ : min_; }
  double raw_to_position(double raw) const;
  double position_to_raw(double p) const;
  void start_glide(double p, double v, double t);
  void start_overscroll(double p, double v, double t);
  void start_bounce(double p, double t, Easing easing);
  double evaluate(double t) const;

  Scroll_Physics_Config config_;
  double min_ = 0, max_ = 0, extent_ = 480;
  double position_ = 0;
  Mode mode_ = Mode::idle;

  // Dragging: the finger's place and the raw (unresisted) content place it maps to.
  double grab_finger_ = 0, grab_raw_ = 0;
  struct Sample { double t, finger; };
  std::deque<Sample> samples_;

  // The running segment of motion.
  double seg_t0_ = 0, seg_p0_ = 0, seg_v0_ = 0, seg_end_ = 0;
  double seg_target_ = 0, seg_ms_ = 0;
  double seg_k_ = 0.998;
  bool seg_crosses_ = false;  // a glide that ends at an end rather than at rest
  Easing seg_easing_ = Easing::out_quad;
  double last_t_ = 0;
};

}  // namespace stage
