#include "stage/render/resample.h"

#include <algorithm>
#include <cmath>

namespace stage::resample {

using u32 = std::uint32_t;

std::vector<Tap> taps(int src_from, int src_size, int out_size) {
  std::vector<Tap> out(static_cast<size_t>(out_size));
  const double ratio = static_cast<double>(src_size) / out_size;
  for (int i = 0; i < out_size; ++i) {
    const double at = std::clamp((i + 0.5) * ratio - 0.5, 0.0, static_cast<double>(src_size - 1));
    const int first = static_cast<int>(at);
    const int second = std::min(first + 1, src_size - 1);
    out[static_cast<size_t>(i)] = {src_from + first, src_from + second,
                                   static_cast<u32>(std::lround((at - first) * 256))};
  }
  return out;
}

void bilinear(const Pixel_Buffer& src, const std::vector<Tap>& xs, const std::vector<Tap>& ys, const Pixel_Buffer& out,
              int y0, int y1) {
  for (int y = y0; y < y1; ++y) {
    const Tap& ty = ys[static_cast<size_t>(y)];
    const u32* r0 = src.row(ty.first);
    const u32* r1 = src.row(ty.second);
    u32* d = out.row(y);
    for (int x = 0; x < out.width; ++x) {
      const Tap& tx = xs[static_cast<size_t>(x)];
      const u32 p[4] = {r0[tx.first], r0[tx.second], r1[tx.first], r1[tx.second]};
      // Inside a shape or outside it, the four neighbours are all solid or all clear: the
      // weights by opacity are then the plain weights (or nothing), with no divisions.
      const u32 alphas = (p[0] >> 24) + (p[1] >> 24) + (p[2] >> 24) + (p[3] >> 24);
      if (alphas == 0) {
        d[x] = 0;
        continue;
      }
      const u32 w[4] = {(256 - tx.weight) * (256 - ty.weight), tx.weight * (256 - ty.weight),
                        (256 - tx.weight) * ty.weight, tx.weight * ty.weight};  // sum 65536
      if (alphas == 4 * 255) {
        u32 r = 0, g = 0, b = 0;
        for (int k = 0; k < 4; ++k) {
          r += w[k] * (p[k] & 255);
          g += w[k] * (p[k] >> 8 & 255);
          b += w[k] * (p[k] >> 16 & 255);
        }
        d[x] = 0xff000000u | ((b + 32768) >> 16) << 16 | ((g + 32768) >> 16) << 8 | ((r + 32768) >> 16);
        continue;
      }
      std::uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int k = 0; k < 4; ++k) {
        const std::uint64_t wa = static_cast<std::uint64_t>(w[k]) * (p[k] >> 24);
        a += wa;
        r += wa * (p[k] & 255);
        g += wa * (p[k] >> 8 & 255);
        b += wa * (p[k] >> 16 & 255);
      }
      if (a == 0) {
        d[x] = 0;
        continue;
      }
      const u32 alpha = static_cast<u32>((a + 32768) >> 16);
      const u32 rr = static_cast<u32>((r + a / 2) / a), gg = static_cast<u32>((g + a / 2) / a),
                bb = static_cast<u32>((b + a / 2) / a);
      d[x] = alpha << 24 | bb << 16 | gg << 8 | rr;
    }
  }
}

void mask_geometry(const Text_Mask& from, const Mask_Placement& at, Text_Mask& m) {
  const float fx = at.fx, fy = at.fy, sx = at.sx, sy = at.sy;
  m.left = static_cast<int>(std::floor(fx + static_cast<float>(from.left) * sx)) - 1;
  m.top = static_cast<int>(std::floor(fy + static_cast<float>(from.top) * sy)) - 1;
  m.width = static_cast<int>(std::ceil(fx + static_cast<float>(from.left + from.width) * sx)) + 1 - m.left;
  m.height = static_cast<int>(std::ceil(fy + static_cast<float>(from.top + from.height) * sy)) + 1 - m.top;
  m.line_height = static_cast<int>(std::lround(static_cast<float>(from.line_height) * sy));
  m.advance = from.advance * sx;
  if (from.width <= 0 || from.height <= 0) m.width = m.height = 0;  // nothing to sample: a line of spaces
  m.alpha.resize(static_cast<size_t>(m.width) * static_cast<size_t>(m.height));
}

void mask_rows(const Text_Mask& from, const Mask_Placement& s, Text_Mask& m, int y0, int y1) {
  if (y0 >= y1) return;
  // A pixel's centre falls between two source pixels: their indices, clamped inside the
  // source, and weights (0 ... 256 together), nothing for a neighbour outside it.
  struct Mask_Tap {
    int first, second;
    u32 w_first, w_second;
  };
  auto tap = [](float at, int size) {
    const float floor = std::floor(at);
    int i = static_cast<int>(floor);
    u32 w = static_cast<u32>(std::lround((at - floor) * 256));
    if (w >= 256) ++i, w = 0;
    Mask_Tap t{std::clamp(i, 0, size - 1), std::clamp(i + 1, 0, size - 1), 256 - w, w};
    if (i < 0 || i >= size) t.w_first = 0;
    if (i + 1 < 0 || i + 1 >= size) t.w_second = 0;
    return t;
  };
  static thread_local std::vector<Mask_Tap> columns;
  columns.resize(static_cast<size_t>(m.width));
  for (int x = 0; x < m.width; ++x)
    columns[static_cast<size_t>(x)] =
        tap((static_cast<float>(m.left + x) + 0.5f - s.fx) / s.sx - static_cast<float>(from.left) - 0.5f, from.width);
  for (int y = y0; y < y1; ++y) {
    std::uint8_t* d = m.alpha.data() + static_cast<size_t>(y) * m.width;
    const Mask_Tap v =
        tap((static_cast<float>(m.top + y) + 0.5f - s.fy) / s.sy - static_cast<float>(from.top) - 0.5f, from.height);
    if (v.w_first + v.w_second == 0) {
      std::fill_n(d, m.width, 0);
      continue;
    }
    const std::uint8_t* r0 = from.alpha.data() + static_cast<size_t>(v.first) * from.width;
    const std::uint8_t* r1 = from.alpha.data() + static_cast<size_t>(v.second) * from.width;
    for (int x = 0; x < m.width; ++x) {
      const Mask_Tap& u = columns[static_cast<size_t>(x)];
      const u32 top = r0[u.first] * u.w_first + r0[u.second] * u.w_second;
      const u32 bottom = r1[u.first] * u.w_first + r1[u.second] * u.w_second;
      d[x] = static_cast<std::uint8_t>((top * v.w_first + bottom * v.w_second + 32768) >> 16);
    }
  }
}

}  // namespace stage::resample
