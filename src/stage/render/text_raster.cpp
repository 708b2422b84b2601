#include "stage/render/text_raster.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Scales are keyed at this fraction of a pixel per em, finer than anything visible.
std::int32_t scale_key(float scale, const Font_Face& face) {
  return static_cast<std::int32_t>(std::lround(scale * face.units_per_em() * 64));
}
}  // namespace

const Glyph_Mask& Glyph_Cache::glyph(const Font_Face& face, int glyph, float scale_x, float scale_y, int phase) {
  phase = std::clamp(phase, 0, phases - 1);
  const Key key{face.id(), glyph, scale_key(scale_x, face), scale_key(scale_y, face), phase};
  auto it = glyphs_.find(key);
  if (it == glyphs_.end()) {
    Entry e;
    e.mask = face.rasterise(glyph, scale_x, scale_y, static_cast<float>(phase) / phases);
    bytes_ += e.mask.alpha.size();
    ++rasterised_;
    it = glyphs_.emplace(key, std::move(e)).first;
  }
  it->second.last_used = ++uses_;
  return it->second.mask;
}

void Glyph_Cache::trim() {
  if (bytes_ <= limit_) return;
  // Down to half the limit, oldest first, so that trimming is rare.
  std::vector<std::pair<std::uint64_t, Key>> by_age;
  by_age.reserve(glyphs_.size());
  for (const auto& [key, e] : glyphs_) by_age.emplace_back(e.last_used, key);
  std::sort(by_age.begin(), by_age.end());
  for (const auto& [used, key] : by_age) {
    if (bytes_ <= limit_ / 2) break;
    auto it = glyphs_.find(key);
    bytes_ -= it->second.mask.alpha.size();
    glyphs_.erase(it);
  }
}

Text_Mask Glyph_Cache::line(const Font_Face& face, const std::string& text, float pixel_size, float x_stretch) {
  Text_Mask out;
  if (!(pixel_size > 0) || !(x_stretch > 0)) return out;
  const float scale = pixel_size / face.units_per_em();
  const float scale_x = scale * x_stretch;
  // The x-height on a whole pixel: the tops of the lower-case letters are then a sharp
  // edge rather than a row of half-covered pixels. The change of height is under half a
  // pixel and fades out at large sizes, where it no longer shows.
  float scale_y = scale;
  const float x_height = face.x_height() * scale;
  if (x_height >= 3 && x_height < 40) scale_y = scale * std::round(x_height) / x_height;

  const int baseline = static_cast<int>(std::ceil(face.ascent() * scale));
  out.line_height = baseline - static_cast<int>(std::floor(face.descent() * scale));

  static thread_local std::vector<Placed_Glyph> placed;
  out.advance = face.shape(text, &placed) * scale_x;

  // Where each glyph's bitmap goes, then one mask covering them all.
  struct Piece {
    const Glyph_Mask* mask;
    int x, y;
  };
  std::vector<Piece> pieces;
  pieces.reserve(placed.size());
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const Placed_Glyph& g : placed) {
    const float pen = g.x * scale_x;
    int whole = static_cast<int>(std::floor(pen));
    int phase = static_cast<int>(std::lround((pen - static_cast<float>(whole)) * phases));
    if (phase == phases) {
      phase = 0;
      ++whole;
    }
    const Glyph_Mask& m = glyph(face, g.glyph, scale_x, scale_y, phase);
    if (m.width <= 0 || m.height <= 0) continue;
    const int gx = whole + m.left, gy = baseline + m.top;
    if (!any) {
      x0 = gx, y0 = gy, x1 = gx + m.width, y1 = gy + m.height;
      any = true;
    } else {
      x0 = std::min(x0, gx), y0 = std::min(y0, gy);
      x1 = std::max(x1, gx + m.width), y1 = std::max(y1, gy + m.height);
    }
    pieces.push_back({&m, gx, gy});
  }
  if (!any) {
    trim();
    return out;
  }
  out.left = x0;
  out.top = y0;
  out.width = x1 - x0;
  out.height = y1 - y0;
  out.alpha.assign(static_cast<size_t>(out.width) * static_cast<size_t>(out.height), 0);
  // Neighbours that overlap (kerned pairs) add their coverage.
  for (const Piece& p : pieces) {
    for (int row = 0; row < p.mask->height; ++row) {
      const std::uint8_t* s = p.mask->alpha.data() + static_cast<size_t>(row) * p.mask->width;
      std::uint8_t* d = out.alpha.data() + static_cast<size_t>(p.y - y0 + row) * out.width + (p.x - x0);
      for (int i = 0; i < p.mask->width; ++i) d[i] = static_cast<std::uint8_t>(std::min(255, d[i] + s[i]));
    }
  }
  trim();  // after composing: the pieces point into the cache
  return out;
}

}  // namespace stage
