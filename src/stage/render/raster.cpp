#include "stage/render/raster.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace stage::raster {

namespace {

using u32 = std::uint32_t;

// Blends a colour over a pixel with a weight of 0 ... 256, two channels at a time, to the
// nearest step (truncating would darken every blend by half a step on average, and a
// translucent black over white by one and a half).
inline u32 blend(u32 q, u32 src_rb, u32 src_g, u32 a) {
  const u32 na = 256 - a;
  const u32 rb = ((src_rb * a + (q & 0xff00ffu) * na + 0x800080u) >> 8) & 0xff00ffu;
  const u32 g = ((src_g * a + (q & 0xff00u) * na + 0x8000u) >> 8) & 0xff00u;
  return 0xff000000u | rb | g;
}

}  // namespace

u32 channel(float v) { return static_cast<u32>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); }

u32 opaque_word(const Color& c) { return 0xff000000u | channel(c.b) << 16 | channel(c.g) << 8 | channel(c.r); }

void fill(const Pixel_Buffer& target, const Pixel_Rect& area, const Pixel_Rect& r, const Color& c, float alpha) {
  const float a = c.a * alpha;
  const Pixel_Rect box = area.intersect(r);
  if (box.w <= 0 || box.h <= 0) return;
  u32 weight = channel(a);
  if (weight == 0) return;
  // An opaque fill needs no blending: a plain store of one word.
  if (weight == 255) {
    const u32 word = opaque_word(c);
    for (int y = box.y; y < box.y + box.h; ++y) std::fill_n(target.row(y) + box.x, box.w, word);
    return;
  }
  weight += weight >> 7;  // 0 ... 256
  // The same sum as blend() for every channel, (source x weight + pixel x (256 - weight) + 128) / 256,
  // on the row's bytes in 16 bits, so that it vectorises as far as the machine allows.
  // The frame is opaque, so alpha comes out 255 as blend() makes it.
  const std::uint16_t rest = static_cast<std::uint16_t>(256 - weight);
  const std::uint16_t source[4] = {
      static_cast<std::uint16_t>(channel(c.r) * weight + 128), static_cast<std::uint16_t>(channel(c.g) * weight + 128),
      static_cast<std::uint16_t>(channel(c.b) * weight + 128), static_cast<std::uint16_t>(255 * weight + 128)};
  std::uint16_t pattern[32];
  for (int i = 0; i < 32; ++i) pattern[i] = source[i % 4];
  const size_t bytes = static_cast<size_t>(box.w) * 4;
  for (int y = box.y; y < box.y + box.h; ++y) {
    std::uint8_t* row = reinterpret_cast<std::uint8_t*>(target.row(y) + box.x);
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32)
      for (int k = 0; k < 32; ++k)
        row[i + k] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(row[i + k] * rest + pattern[k]) >> 8);
    for (; i < bytes; ++i)
      row[i] = static_cast<std::uint8_t>(static_cast<std::uint16_t>(row[i] * rest + pattern[i % 4]) >> 8);
  }
}

void mask(const Pixel_Buffer& target, const Pixel_Rect& area, const Text_Mask& mask, int x, int y, const Color& c,
          float alpha) {
  const Pixel_Rect at{x + mask.left, y + mask.top, mask.width, mask.height};
  const Pixel_Rect box = area.intersect(at);
  if (box.w <= 0 || box.h <= 0) return;
  u32 am = channel(c.a * alpha);
  if (am == 0) return;
  am += am >> 7;  // 0 ... 256
  const u32 src_rb = channel(c.b) << 16 | channel(c.r), src_g = channel(c.g) << 8;
  for (int row = 0; row < box.h; ++row) {
    const std::uint8_t* s = mask.alpha.data() + static_cast<size_t>(box.y - at.y + row) * mask.width + (box.x - at.x);
    u32* d = target.row(box.y + row) + box.x;
    // Eight pixels at a time: most of a line's box lies between and around the glyphs,
    // where blending adds nothing, and passes over it at once; elsewhere the eight blend
    // without a branch, side by side. Cover 0 leaves the (opaque) pixel as it was.
    int i = 0;
    for (; i + 8 <= box.w; i += 8) {
      std::uint64_t eight;
      std::memcpy(&eight, s + i, 8);
      if (eight == 0) continue;
      for (int k = 0; k < 8; ++k) {
        u32 a = (s[i + k] * am) >> 8;
        a += a >> 7;
        d[i + k] = blend(d[i + k], src_rb, src_g, a);
      }
    }
    for (; i < box.w; ++i) {
      if (s[i] == 0) continue;
      u32 a = (s[i] * am) >> 8;
      a += a >> 7;
      d[i] = blend(d[i], src_rb, src_g, a);
    }
  }
}

void image(const Pixel_Buffer& target, const Pixel_Rect& area, const Pixel_Buffer& pixels, const Pixel_Rect& from,
           int x, int y, const Color& tint, float alpha) {
  const Pixel_Rect box = area.intersect(Pixel_Rect{x, y, from.w, from.h});
  if (box.w <= 0 || box.h <= 0) return;
  const u32 am = channel(tint.a * alpha), rm = channel(tint.r), gm = channel(tint.g), bm = channel(tint.b);
  if (am == 0) return;
  const int sx0 = from.x + (box.x - x), sy0 = from.y + (box.y - y);
  const u32 am256 = am + (am >> 7);  // 0 ... 256
  // Images are mostly drawn untinted: then the pixel's own colour blends, two channels
  // at once and without branches, which the compiler vectorises.
  const bool white = rm == 255 && gm == 255 && bm == 255;
  for (int row = 0; row < box.h; ++row) {
    const u32* s = pixels.row(sy0 + row) + sx0;
    u32* d = target.row(box.y + row) + box.x;
    if (white && am256 == 256) {
      // Drawn at full opacity, most pixels of artwork are either clear (nothing to do) or
      // solid (a copy); the blend gives exactly that for both, only slower.
      // Eight pixels at a time: all clear, nothing to do; all solid, a copy; else the
      // eight blend side by side without a branch (solid and clear ones come out the same).
      int i = 0;
      for (; i + 8 <= box.w; i += 8) {
        u32 all = 0xff000000u, any = 0;
        for (int k = 0; k < 8; ++k) all &= s[i + k], any |= s[i + k];
        if ((any >> 24) == 0) continue;
        if ((all >> 24) == 255) {
          std::memcpy(d + i, s + i, 8 * sizeof(u32));
          continue;
        }
        for (int k = 0; k < 8; ++k) {
          const u32 p = s[i + k], pa = p >> 24;
          d[i + k] = blend(d[i + k], p & 0xff00ffu, p & 0xff00u, pa + (pa >> 7));
        }
      }
      for (; i < box.w; ++i) {
        const u32 p = s[i], pa = p >> 24;
        if (pa == 0) continue;
        d[i] = blend(d[i], p & 0xff00ffu, p & 0xff00u, pa + (pa >> 7));
      }
    } else if (white) {
      for (int i = 0; i < box.w; ++i) {
        const u32 p = s[i];
        u32 a = ((p >> 24) * am256) >> 8;
        a += a >> 7;
        d[i] = blend(d[i], p & 0xff00ffu, p & 0xff00u, a);
      }
    } else {
      for (int i = 0; i < box.w; ++i) {
        const u32 p = s[i];
        u32 a = ((p >> 24) * am256) >> 8;
        a += a >> 7;
        // The pixel's colour times the tint.
        const u32 pr = ((p & 255) * rm + 127) / 255, pg = ((p >> 8 & 255) * gm + 127) / 255,
                  pb = ((p >> 16 & 255) * bm + 127) / 255;
        d[i] = blend(d[i], pb << 16 | pr, pg << 8, a);
      }
    }
  }
}

}  // namespace stage::raster
