#pragma once
#include <algorithm>

namespace stage {

// A colour is four fractions: red, green, blue, opacity.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

struct Point {
  float x = 0, y = 0;
};

struct Rect_F {
  float x = 0, y = 0, w = 0, h = 0;
  float right() const { return x + w; }
  float bottom() const { return y + h; }
  bool empty() const { return w <= 0 || h <= 0; }
  bool contains(float px, float py) const { return px >= x && px < x + w && py >= y && py < y + h; }
  Rect_F intersect(const Rect_F& o) const {
    const float l = std::max(x, o.x), t = std::max(y, o.y);
    const float r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
    return {l, t, std::max(0.f, r - l), std::max(0.f, b - t)};
  }
  Rect_F unite(const Rect_F& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const float l = std::min(x, o.x), t = std::min(y, o.y);
    return {l, t, std::max(right(), o.right()) - l, std::max(bottom(), o.bottom()) - t};
  }
};

// Position and scale of a display object's frame in content units (no rotation).
struct Transform {
  float tx = 0, ty = 0, sx = 1, sy = 1;
  Point apply(float x, float y) const { return {tx + sx * x, ty + sy * y}; }
  Rect_F apply(const Rect_F& r) const {
    Point a = apply(r.x, r.y);
    Rect_F out{a.x, a.y, r.w * sx, r.h * sy};
    if (out.w < 0) { out.x += out.w; out.w = -out.w; }
    if (out.h < 0) { out.y += out.h; out.h = -out.h; }
    return out;
  }
  Transform then(const Transform& child) const {
    return {tx + sx * child.tx, ty + sy * child.ty, sx * child.sx, sy * child.sy};
  }
};

}  // namespace stage
