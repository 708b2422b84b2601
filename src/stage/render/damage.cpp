#include "stage/render/damage.h"

namespace stage {

namespace {

// Many rectangles (a screen sliding in changes hundreds of commands) are first made into
// one a band of rows, across what they cover of it: joining them pair by pair would cost
// the cube of their number.
std::vector<Pixel_Rect> by_bands(const std::vector<Pixel_Rect>& rects, int band) {
  Pixel_Rect all;
  for (const Pixel_Rect& r : rects) all = all.unite(r);
  const int first = all.y / band, last = (all.y + all.h - 1) / band;
  std::vector<Pixel_Rect> bands(static_cast<std::size_t>(last - first + 1));
  for (const Pixel_Rect& r : rects)
    for (int b = r.y / band; b <= (r.y + r.h - 1) / band; ++b) {
      const Pixel_Rect rows{all.x, b * band, all.w, band};
      bands[static_cast<std::size_t>(b - first)] = bands[static_cast<std::size_t>(b - first)].unite(r.intersect(rows));
    }
  std::vector<Pixel_Rect> out;
  for (const Pixel_Rect& b : bands) {
    if (b.empty()) continue;
    // A band that continues the one above across the same columns joins it.
    if (!out.empty() && out.back().x == b.x && out.back().w == b.w && out.back().y + out.back().h == b.y)
      out.back().h += b.h;
    else out.push_back(b);
  }
  return out;
}

}  // namespace

std::vector<Pixel_Rect> disjoint(std::vector<Pixel_Rect> rects, std::size_t most) {
  std::erase_if(rects, [](const Pixel_Rect& r) { return r.empty(); });
  if (rects.size() > 4 * most) rects = by_bands(rects, 64);
  auto overlap = [](const Pixel_Rect& a, const Pixel_Rect& b) { return !a.intersect(b).empty(); };
  bool joined = true;
  while (joined) {
    joined = false;
    // Any two that overlap become one (which may then overlap a third: go round again).
    for (std::size_t i = 0; i < rects.size() && !joined; ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j)
        if (overlap(rects[i], rects[j])) {
          rects[i] = rects[i].unite(rects[j]);
          rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
          joined = true;
          break;
        }
    if (joined || rects.size() <= most) continue;
    // Too many: the cheapest join.
    std::size_t bi = 0, bj = 1;
    long best = -1;
    for (std::size_t i = 0; i < rects.size(); ++i)
      for (std::size_t j = i + 1; j < rects.size(); ++j) {
        const long added = rects[i].unite(rects[j]).area() - rects[i].area() - rects[j].area();
        if (best < 0 || added < best) best = added, bi = i, bj = j;
      }
    rects[bi] = rects[bi].unite(rects[bj]);
    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
    joined = true;
  }
  return rects;
}

}  // namespace stage
