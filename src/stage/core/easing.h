#pragma once
// Easing curves: progress p in [0, 1] of the time to progress of the value.

namespace stage {

enum class Easing { linear, in_back, out_back, in_quad, out_quad, in_out_quad };

// The back curves overshoot by Penner's constant s = 1.70158.
double ease(Easing easing, double p);

}  // namespace stage
