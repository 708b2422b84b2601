#pragma once
// Text to coverage masks: glyphs rasterised once per font, pixel size and subpixel
// position, and lines of text composed from them.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "stage/core/fonts.h"

namespace stage {

// One line of text as coverage, to be tinted when drawn (one mask serves every colour,
// the embossed highlight and shadow included).
struct Text_Mask {
  int width = 0, height = 0;  // the bitmap
  int left = 0, top = 0;      // its corner from the line box's top-left corner, in pixels
  int line_height = 0;        // the line box: ascent to descent, in pixels
  float advance = 0;          // the pen's travel over the line, in pixels
  std::vector<std::uint8_t> alpha;
};

class Glyph_Cache {
 public:
  // Pen positions are rounded to a quarter pixel: glyphs keep their spacing without a
  // bitmap per exact position.
  static constexpr int phases = 4;

  // Beyond byte_limit bytes of bitmaps, the glyphs used longest ago are let go.
  explicit Glyph_Cache(std::size_t byte_limit = std::size_t{8} << 20) : limit_(byte_limit) {}

  // A glyph at a scale (pixels per font unit) for each axis and a subpixel phase.
  const Glyph_Mask& glyph(const Font_Face& face, int glyph, float scale_x, float scale_y, int phase);
  // One line at a pixel size (the em in pixels), stretched across by x_stretch. The
  // baseline falls on a whole pixel and, at text sizes, the x-height too, so that the
  // lines that matter most for reading are sharp.
  Text_Mask line(const Font_Face& face, const std::string& text, float pixel_size, float x_stretch = 1);

  std::size_t size() const { return glyphs_.size(); }
  std::size_t bytes() const { return bytes_; }
  std::uint64_t rasterised() const { return rasterised_; }  // glyphs made since the start

 private:
  struct Entry {
    Glyph_Mask mask;
    std::uint64_t last_used = 0;
  };
  using Key = std::tuple<std::uint64_t, int, std::int32_t, std::int32_t, int>;  // face, glyph, scales, phase
  void trim();

  std::size_t limit_;
  std::size_t bytes_ = 0;
  std::uint64_t uses_ = 0, rasterised_ = 0;
  std::map<Key, Entry> glyphs_;
};

}  // namespace stage
