// Glyphs cached per size and position, and lines of text composed from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "stage/render/text_raster.h"

namespace stage {
namespace {

const std::string fonts_dir = std::string(VELMORA_ASSET_DIR) + "/fonts/";

class Text_Raster_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    face = Font_Face::open(fonts_dir + "Inter-Medium.otf");
    ASSERT_TRUE(face);
  }
  // Columns holding any ink, as [first, last] in the mask's own pixels.
  static std::pair<int, int> ink_columns(const Text_Mask& m, int threshold = 1) {
    int first = m.width, last = -1;
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x)
        if (m.alpha[static_cast<size_t>(y) * m.width + x] >= threshold) first = std::min(first, x), last = std::max(last, x);
    return {first, last};
  }
  static int row_peak(const Text_Mask& m, int y) {
    int peak = 0;
    for (int x = 0; x < m.width; ++x) peak = std::max<int>(peak, m.alpha[static_cast<size_t>(y) * m.width + x]);
    return peak;
  }
  std::unique_ptr<Font_Face> face;
};

TEST_F(Text_Raster_Test, GlyphsAreRasterisedOncePerSizeAndPhase) {
  Glyph_Cache cache;
  const Text_Mask first = cache.line(*face, "Conductor", 40);
  const auto made = cache.rasterised();
  EXPECT_EQ(made, cache.size());
  EXPECT_LE(made, 9u);  // at most one per letter; repeated letters at the same phase share
  const Text_Mask again = cache.line(*face, "Conductor", 40);
  EXPECT_EQ(cache.rasterised(), made);  // all from the cache
  EXPECT_EQ(again.alpha, first.alpha);
  cache.line(*face, "Conductor", 41);  // another size: new glyphs
  EXPECT_GT(cache.rasterised(), made);
  // A glyph at another quarter pixel is another bitmap, shifted.
  const int o = 0;
  std::vector<Placed_Glyph> glyphs;
  face->shape("l", &glyphs);
  const float s = 40 / face->units_per_em();
  const Glyph_Mask& a = cache.glyph(*face, glyphs[o].glyph, s, s, 0);
  const Glyph_Mask& b = cache.glyph(*face, glyphs[o].glyph, s, s, 2);
  EXPECT_NE(a.alpha, b.alpha);
}

TEST_F(Text_Raster_Test, TheCacheLetsTheOldestGlyphsGoPastItsLimit) {
  Glyph_Cache cache(60000);
  for (int size = 20; size < 60; ++size) cache.line(*face, "Ampacity 0123456789", static_cast<float>(size));
  EXPECT_LE(cache.bytes(), 60000u);
  EXPECT_GT(cache.size(), 0u);
  // What was used last is kept.
  const auto made = cache.rasterised();
  cache.line(*face, "Ampacity 0123456789", 59);
  EXPECT_EQ(cache.rasterised(), made);
}

TEST_F(Text_Raster_Test, ALineIsAsWideAsMeasuredWithItsBaselineAndXHeightOnWholePixels) {
  Glyph_Cache cache;
  for (float size : {11.f, 13.f, 16.f, 21.5f, 32.f, 54.f}) {
    const Text_Mask m = cache.line(*face, "zz", size);
    ASSERT_GT(m.width, 0) << size;
    EXPECT_NEAR(m.advance, face->shape("zz") * size / face->units_per_em(), 1e-3) << size;
    const auto [first, last] = ink_columns(m);
    EXPECT_NEAR(last - first + 1, m.advance, 0.25f * size) << size;
    EXPECT_GE(m.line_height, std::lround(size * 1.1f)) << size;
    // "z" is flat on the baseline and at the x-height: both edges are full pixels,
    // not a smear over two rows.
    EXPECT_GE(row_peak(m, 0), 250) << size;
    EXPECT_GE(row_peak(m, m.height - 1), 250) << size;
    const int baseline = static_cast<int>(std::ceil(face->ascent() * size / face->units_per_em()));
    EXPECT_EQ(m.top + m.height, baseline) << size;  // the last inked row sits on the baseline
  }
  // Stretched across, the line is wider by the stretch and no taller.
  const Text_Mask plain = cache.line(*face, "Ampacity", 30), wide = cache.line(*face, "Ampacity", 30, 1.5f);
  EXPECT_NEAR(wide.advance, 1.5f * plain.advance, 1e-3);
  EXPECT_EQ(wide.height, plain.height);
  // Nothing to draw: a blank line keeps its box, no mask.
  const Text_Mask blank = cache.line(*face, "   ", 30);
  EXPECT_EQ(blank.width, 0);
  EXPECT_GT(blank.advance, 0);
  EXPECT_GT(blank.line_height, 0);
}

TEST_F(Text_Raster_Test, OverlappingGlyphsAddTheirCoverage) {
  Glyph_Cache cache;
  // "AV" is kerned so tightly that the two letters' boxes overlap; the shared columns
  // keep the ink of both (coverage adds, capped at full), none is wiped by the other's
  // empty corner.
  auto ink = [&](const char* text) {
    long sum = 0;
    for (auto v : cache.line(*face, text, 60).alpha) sum += v;
    return sum;
  };
  const Text_Mask av = cache.line(*face, "AV", 60);
  EXPECT_LT(av.width, cache.line(*face, "A", 60).width + cache.line(*face, "V", 60).width);
  EXPECT_GE(ink("AV"), (ink("A") + ink("V")) * 99 / 100);
  EXPECT_EQ(*std::max_element(av.alpha.begin(), av.alpha.end()), 255);
}

}  // namespace
}  // namespace stage
