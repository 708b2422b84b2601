/*
 * Moves one scrolling axis by holding a mode and, while in motion, one segment: a start time and
 * place with either a decaying speed or an eased target. A drag maps the finger to a position,
 * release turns its recent speed into the first segment, and update plays segments to their end,
 * chaining glide, overscroll and bounce. All times are in ms and must come from the same clock.
 * The limits are read when a segment starts, so they have to be current before release.
 */
#include "stage/widgets/scroll_physics.h"

#include <algorithm>
#include <cmath>

namespace stage {

double Scroll_Axis::rubber_band(double overscroll, double extent, double resistance) {
  if (overscroll <= 0) return 0;
  // The stretch flattens towards extent without getting there: with extent 480 and resistance
  // 0.55, a pull of 100 shows about 49.3 units.
  return (1.0 - 1.0 / (overscroll * resistance / extent + 1.0)) * extent;
}

double Scroll_Axis::rubber_band_inverse(double shown, double extent, double resistance) {
  if (shown <= 0) return 0;
  // At shown = extent the divisor below would be zero, and beyond it negative, so the input is
  // capped just short of it.
  shown = std::min(shown, extent * 0.999);
  return shown * extent / ((extent - shown) * resistance);
}

double Scroll_Axis::glide_distance(double v0, double k, double ms) {
  // The integral of v0 * k^t from 0 to ms. It needs 0 < k < 1, as ln 1 would divide by zero.
  return v0 * (std::pow(k, ms) - 1.0) / std::log(k);
}

double Scroll_Axis::glide_speed(double v0, double k, double ms) { return v0 * std::pow(k, ms); }

void Scroll_Axis::set_limits(double min, double max) {
  max_ = max;
  // Keeps min_ <= max_, which std::clamp in start_bounce requires.
  min_ = std::min(min, max);
}

double Scroll_Axis::raw_to_position(double raw) const {
  if (raw > max_) return config_.elastic ? max_ + rubber_band(raw - max_, extent_, config_.rubber_band) : max_;
  if (raw < min_) return config_.elastic ? min_ - rubber_band(min_ - raw, extent_, config_.rubber_band) : min_;
  return raw;
}

double Scroll_Axis::position_to_raw(double p) const {
  if (p > max_) return max_ + rubber_band_inverse(p - max_, extent_, config_.rubber_band);
  if (p < min_) return min_ - rubber_band_inverse(min_ - p, extent_, config_.rubber_band);
  return p;
}

double Scroll_Axis::velocity() const {
  switch (mode_) {
    case Mode::idle: return 0;
    case Mode::dragging: {
      if (samples_.size() < 2) return 0;
      // Uses the whole kept history, up to two velocity windows, while release looks at one.
      const auto& a = samples_.front();
      const auto& b = samples_.back();
      return b.t > a.t ? (b.finger - a.finger) / (b.t - a.t) : 0;
    }
    case Mode::gliding:
    case Mode::overscrolling: return glide_speed(seg_v0_, seg_k_, last_t_ - seg_t0_);
    case Mode::bouncing:
    case Mode::animating: {
      if (seg_ms_ <= 0) return 0;
      // Easing has no speed formula here, so the slope is measured between two points around
      // last_t_, at most 0.5 ms to either side.
      const double h = std::min(0.5, seg_ms_ / 4);
      return (evaluate(last_t_ + h) - evaluate(last_t_ - h)) / (2 * h);
    }
  }
  return 0;
}

void Scroll_Axis::place(double position) {
  position_ = position;
  mode_ = Mode::idle;
  samples_.clear();
}

void Scroll_Axis::stop() {
  if (mode_ != Mode::idle) mode_ = Mode::idle;
  samples_.clear();
}

void Scroll_Axis::grab(double finger, double t) {
  // Brings a running motion up to t first, so the content is caught where it is at the touch and
  // not where the last frame left it.
  update(t);
  mode_ = Mode::dragging;
  grab_finger_ = finger;
  // Content caught past an end is already resisted. Undoing that here keeps it from jumping when
  // drag applies the resistance again.
  grab_raw_ = position_to_raw(position_);
  samples_.clear();
  samples_.push_back({t, finger});
  last_t_ = t;
}

void Scroll_Axis::drag(double finger, double t) {
  if (mode_ != Mode::dragging) return;
  // Computed from the whole travel since grab, so rounding does not add up over many moves.
  position_ = raw_to_position(grab_raw_ + (finger - grab_finger_));
  samples_.push_back({t, finger});
  while (samples_.size() > 2 && samples_.front().t < t - 2 * config_.velocity_window_ms) samples_.pop_front();
  last_t_ = t;
}

void Scroll_Axis::release(double t) {
  if (mode_ != Mode::dragging) return;
  double v = 0;
  // A finger that rested longer than the window before lifting gives no speed.
  if (!samples_.empty() && t - samples_.back().t <= config_.velocity_window_ms) {
    const Sample& newest = samples_.back();
    // With a window of 100 and release at 1000, samples at 880, 920 and 990 count from 920 on; a
    // finger going from 300 to 370 in those 70 ms gives 1 unit per ms.
    auto oldest = std::find_if(samples_.begin(), samples_.end(),
                               [&](const Sample& s) { return s.t >= t - config_.velocity_window_ms; });
    if (oldest != samples_.end() && newest.t > oldest->t) v = (newest.finger - oldest->finger) / (newest.t - oldest->t);
  }
  v = std::clamp(v, -config_.max_speed, config_.max_speed);
  samples_.clear();
  last_t_ = t;
  mode_ = Mode::idle;
  // Past an end the finger's speed is dropped and the content springs straight back.
  if (out_of_bounds()) {
    start_bounce(position_, t, Easing::out_quad);
  } else {
    start_glide(position_, v, t);
  }
}

void Scroll_Axis::animate_to(double target, double t, double ms, Easing easing) {
  samples_.clear();
  last_t_ = t;
  // Also keeps seg_ms_ above zero for the division in evaluate. The target is not clamped to the
  // limits; that is left to the caller.
  if (ms <= 0 || target == position_) {
    place(target);
    return;
  }
  mode_ = Mode::animating;
  seg_t0_ = t;
  seg_p0_ = position_;
  seg_target_ = target;
  seg_ms_ = ms;
  seg_end_ = t + ms;
  seg_easing_ = easing;
}

void Scroll_Axis::start_glide(double p, double v, double t) {
  position_ = p;
  if (std::abs(v) < config_.stop_speed) {
    mode_ = Mode::idle;
    return;
  }
  const double k = config_.deceleration;
  // Solves |v| * k^ms = stop_speed: at 1 unit per ms with the default settings, about 2300 ms and
  // 494 units.
  const double stop_ms = std::log(config_.stop_speed / std::abs(v)) / std::log(k);
  const double final_p = p + glide_distance(v, k, stop_ms);
  mode_ = Mode::gliding;
  seg_t0_ = t;
  seg_p0_ = p;
  seg_v0_ = v;
  seg_k_ = k;
  seg_crosses_ = false;
  seg_end_ = t + stop_ms;
  const double limit = v > 0 ? max_ : min_;
  const bool crosses = v > 0 ? final_p > max_ : final_p < min_;
  if (crosses) {
    // Solve p + v (k^dt - 1) / ln k = limit for the moment the content reaches the end.
    const double q = 1.0 + (limit - p) * std::log(k) / v;
    // q is k^dt, so only values in (0, 1] give a time from now on. From -100 at speed 1 towards 0,
    // q is about 0.8 and the end is reached after about 112 ms.
    if (q > 0 && q <= 1) {
      seg_crosses_ = true;
      seg_target_ = limit;
      seg_end_ = t + std::log(q) / std::log(k);
    }
  }
}

void Scroll_Axis::start_overscroll(double p, double v, double t) {
  position_ = p;
  const double k = config_.overscroll_deceleration;
  mode_ = Mode::overscrolling;
  seg_t0_ = t;
  seg_p0_ = p;
  seg_v0_ = v;
  seg_k_ = k;
  seg_crosses_ = false;
  // At or below stop speed the segment has no length, and update goes on to the bounce at once.
  seg_end_ = t + (std::abs(v) > config_.stop_speed ? std::log(config_.stop_speed / std::abs(v)) / std::log(k) : 0.0);
}

void Scroll_Axis::start_bounce(double p, double t, Easing easing) {
  position_ = p;
  const double target = std::clamp(p, min_, max_);
  if (target == p) {
    mode_ = Mode::idle;
    return;
  }
  mode_ = Mode::bouncing;
  seg_t0_ = t;
  seg_p0_ = p;
  seg_target_ = target;
  seg_ms_ = std::max(1.0, config_.bounce_ms);
  seg_end_ = t + seg_ms_;
  seg_easing_ = easing;
}

double Scroll_Axis::evaluate(double t) const {
  const double dt = std::max(0.0, t - seg_t0_);
  switch (mode_) {
    case Mode::gliding:
    case Mode::overscrolling: return seg_p0_ + glide_distance(seg_v0_, seg_k_, dt);
    case Mode::bouncing:
    case Mode::animating: {
      const double p = std::min(1.0, dt / seg_ms_);
      // Returns the target itself at the end, so no easing or rounding error remains.
      return p >= 1 ? seg_target_ : seg_p0_ + (seg_target_ - seg_p0_) * ease(seg_easing_, p);
    }
    default: return position_;
  }
}

bool Scroll_Axis::update(double t) {
  if (!moving()) return false;
  const double before = position_;
  // A late call may pass several segments. Each follows from the exact end of the one before, not
  // from t: a glide crossing at 112 ms, overscroll until about 197 and a bounce until about 597
  // all play out in one update(1000).
  while (moving() && t >= seg_end_) {
    const double end = seg_end_;
    last_t_ = end;
    switch (mode_) {
      case Mode::gliding:
        if (seg_crosses_) {
          // Read before start_overscroll overwrites the segment; the speed carries on past the
          // end.
          const double v = glide_speed(seg_v0_, seg_k_, end - seg_t0_);
          if (config_.elastic) {
            start_overscroll(seg_target_, v, end);
          } else {
            position_ = seg_target_;
            mode_ = Mode::idle;
          }
        } else {
          position_ = evaluate(end);
          mode_ = Mode::idle;
        }
        break;
      case Mode::overscrolling: start_bounce(evaluate(end), end, Easing::in_out_quad); break;
      case Mode::bouncing:
      case Mode::animating:
        position_ = seg_target_;
        mode_ = Mode::idle;
        break;
      default: break;
    }
  }
  if (moving()) position_ = evaluate(t);
  last_t_ = t;
  return position_ != before;
}

}  // namespace stage
