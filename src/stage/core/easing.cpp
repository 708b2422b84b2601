#include "stage/core/easing.h"

namespace stage {

double ease(Easing easing, double p) {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  constexpr double s = 1.70158;
  switch (easing) {
    case Easing::linear: return p;
    case Easing::in_back: return p * p * ((s + 1) * p - s);
    case Easing::out_back: {
      const double q = p - 1;
      return q * q * ((s + 1) * q + s) + 1;
    }
    case Easing::in_quad: return p * p;
    case Easing::out_quad: return p * (2 - p);
    case Easing::in_out_quad: return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p;
  }
  return p;
}

}  // namespace stage
