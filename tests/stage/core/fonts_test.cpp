// The shipped fonts as stb_truetype reads them: CFF outlines, kerning, UTF-8 and the
// metrics that measurement and drawing share.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "stage/core/fonts.h"

namespace stage {
namespace {

const std::string fonts_dir = std::string(VELMORA_ASSET_DIR) + "/fonts/";

TEST(Fonts, ShippedCffFontsOpenWithTheirMetrics) {
  for (const char* name : {"Inter-Medium.otf", "Inter-Black.otf"}) {
    auto face = Font_Face::open(fonts_dir + name);
    ASSERT_TRUE(face) << name;
    EXPECT_GT(face->units_per_em(), 0) << name;
    EXPECT_GT(face->ascent(), 0) << name;
    EXPECT_LT(face->descent(), 0) << name;
    EXPECT_GT(face->x_height(), 0.4f * face->units_per_em()) << name;
    EXPECT_LT(face->x_height(), face->ascent()) << name;
    // Outlines are there: a letter has coverage, a space has none.
    std::vector<Placed_Glyph> glyphs;
    face->shape("H ", &glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    const float scale = 40 / face->units_per_em();
    const Glyph_Mask h = face->rasterise(glyphs[0].glyph, scale, scale, 0);
    EXPECT_GT(h.width, 10);
    EXPECT_GT(h.height, 20);
    EXPECT_LT(h.top, 0);  // above the baseline
    EXPECT_EQ(*std::max_element(h.alpha.begin(), h.alpha.end()), 255);
    EXPECT_EQ(face->rasterise(glyphs[1].glyph, scale, scale, 0).width, 0);
  }
  // The same file opened twice is two faces to a cache, whatever their addresses.
  EXPECT_NE(Font_Face::open(fonts_dir + "Inter-Medium.otf")->id(), Font_Face::open(fonts_dir + "Inter-Medium.otf")->id());
  EXPECT_FALSE(Font_Face::open(fonts_dir + "missing.otf"));
  EXPECT_FALSE(Font_Face::open(std::string(VELMORA_ASSET_DIR) + "/images/Application_Sheet.json"));
}

TEST(Fonts, PairsAreKernedAndTheWidthIsTheSumOfTheGlyphs) {
  auto face = Font_Face::open(fonts_dir + "Inter-Medium.otf");
  ASSERT_TRUE(face);
  for (const char* pair : {"AV", "To", "Ty"}) {
    const std::string p = pair;
    const float apart = face->shape(p.substr(0, 1)) + face->shape(p.substr(1, 1));
    EXPECT_LT(face->shape(p), apart) << pair;
    std::vector<Placed_Glyph> glyphs;
    face->shape(p, &glyphs);
    ASSERT_EQ(glyphs.size(), 2u);
    EXPECT_LT(glyphs[1].x, face->shape(p.substr(0, 1))) << pair;  // the second letter moves in
  }
  EXPECT_EQ(face->shape("11"), 2 * face->shape("1"));  // figures keep their width
}

TEST(Fonts, Utf8IsDecodedAndBrokenBytesShowAsReplacement) {
  auto face = Font_Face::open(fonts_dir + "Inter-Medium.otf");
  ASSERT_TRUE(face);
  std::vector<Placed_Glyph> glyphs;
  face->shape("75°C ½", &glyphs);
  EXPECT_EQ(glyphs.size(), 6u);  // characters, not bytes
  for (const auto& g : glyphs) EXPECT_NE(g.glyph, 0);  // every one is in the font
  const float replacement = face->shape("\xEF\xBF\xBD");
  // A lone continuation byte, a cut-off sequence at the end and an overlong encoding.
  for (const std::string& broken : {std::string("\x80"), std::string("\xE2\x82"), std::string("\xC0\xAF")}) {
    face->shape(broken, &glyphs);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(face->shape(broken), replacement * static_cast<float>(glyphs.size()));
  }
}

TEST(Fonts, MeasurementIsInEmsAndAnUnreadableFontMeasuresNothing) {
  Font_Registry fonts;
  fonts.add("Inter-Medium", fonts_dir + "Inter-Medium.otf");
  auto face = Font_Face::open(fonts_dir + "Inter-Medium.otf");
  const float em = face->units_per_em();
  EXPECT_FLOAT_EQ(fonts.measure("Inter-Medium", 16, "Ampacity"), face->shape("Ampacity") * 16 / em);
  EXPECT_FLOAT_EQ(fonts.line_height("Inter-Medium", 20), (face->ascent() - face->descent() + face->line_gap()) * 20 / em);
  // An unknown name falls back to the first font.
  EXPECT_FLOAT_EQ(fonts.measure("Nope", 16, "Ampacity"), fonts.measure("Inter-Medium", 16, "Ampacity"));

  Font_Registry broken;
  broken.add("Gone", fonts_dir + "missing.otf");
  EXPECT_EQ(broken.face("Gone"), nullptr);
  EXPECT_EQ(broken.measure("Gone", 16, "Ampacity"), 0);
  EXPECT_FLOAT_EQ(broken.line_height("Gone", 10), 12);
  // A name given a new file opens it; the face handed out before stays valid.
  const Font_Face* medium = fonts.face("Inter-Medium");
  fonts.add("Inter-Medium", fonts_dir + "Inter-Black.otf");
  EXPECT_NE(fonts.face("Inter-Medium"), medium);
  EXPECT_GT(medium->units_per_em(), 0);
  EXPECT_GT(fonts.measure("Inter-Medium", 16, "Ampacity"), face->shape("Ampacity") * 16 / em);  // Black is wider
}

}  // namespace
}  // namespace stage
