// The canvas drawn by the headless host, checked pixel by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include <unistd.h>

#include "stage/host/headless_host.h"
#include "stage/render/capture.h"
#include "stage/render/image_file.h"

namespace stage {
namespace {

constexpr Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1};

bool near(const Pixel& p, const Color& c, int tolerance = 3) {
  auto ok = [&](std::uint8_t v, float f) { return std::abs(static_cast<int>(v) - static_cast<int>(std::lround(f * 255))) <= tolerance; };
  return ok(p.r, c.r) && ok(p.g, c.g) && ok(p.b, c.b);
}

std::string show(const Pixel& p) {
  return "(" + std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) + ")";
}

class Canvas_Test : public ::testing::Test {
 protected:
  void make(int w, int h, Orientation o = Orientation::portrait) {
    Headless_Options options;
    options.width = w;
    options.height = h;
    options.orientation = o;
    host = std::make_unique<Headless_Host>(options);
  }
  void SetUp() override { make(1080, 1920); }
  Stage& stage() { return host->stage(); }
  Ref<Rect> rect(Group& parent, float x, float y, float w, float h, Color c) {
    auto r = stage().new_rect(parent, x, y, w, h);
    r->set_anchor(0, 0);
    r->fill = c;
    return r;
  }
  // The pixel under a point of the content area in the last frame.
  Pixel at(float cx, float cy) {
    const Viewport& vp = stage().viewport();
    return host->pixel(static_cast<int>(std::floor(vp.to_pixel_x(cx))), static_cast<int>(std::floor(vp.to_pixel_y(cy))));
  }
  // Columns (pixels) of the brightest ink in a band of rows, as [first, last].
  std::pair<int, int> ink_columns(int y0, int y1, int threshold = 128) {
    int first = -1, last = -1;
    for (int y = y0; y <= y1; ++y)
      for (int x = 0; x < stage().viewport().pixel_width; ++x)
        if (host->pixel(x, y).r >= threshold) {
          if (first < 0 || x < first) first = x;
          last = std::max(last, x);
        }
    return {first, last};
  }
  std::unique_ptr<Headless_Host> host;
};

TEST_F(Canvas_Test, ContentIsLetterboxedAndTheBackgroundFillsTheRest) {
  rect(stage().root(), 0, 0, 320, 480, red);
  host->canvas();  // no frame yet
  ASSERT_TRUE(host->render());
  // 1080 x 1920: scale 3.375, so the 1080 x 1620 content area sits 150 pixels down.
  EXPECT_FLOAT_EQ(stage().viewport().scale, 3.375f);
  EXPECT_TRUE(near(host->pixel(540, 149), {0, 0, 0, 1})) << show(host->pixel(540, 149));
  EXPECT_TRUE(near(host->pixel(540, 150), red));
  EXPECT_TRUE(near(host->pixel(0, 150), red));
  EXPECT_TRUE(near(host->pixel(1079, 1769), red));
  EXPECT_TRUE(near(host->pixel(540, 1770), {0, 0, 0, 1}));

  // The visible area above the content (negative y) can be drawn on.
  rect(stage().root(), 0, stage().viewport().origin_y, 320, 10, blue);
  host->render();
  EXPECT_TRUE(near(host->pixel(540, 0), blue));

  // Turned to landscape the screen is 1920 x 1080 and the bars are at the sides.
  stage().rotate(Orientation::landscape_left);
  ASSERT_TRUE(host->render());
  EXPECT_EQ(stage().viewport().pixel_width, 1920);
  EXPECT_TRUE(near(host->pixel(149, 540), {0, 0, 0, 1}));
  EXPECT_TRUE(near(host->pixel(150, 540), red));   // the rect's left part is within 480 x 320
  EXPECT_TRUE(near(host->pixel(1769, 540), {0, 0, 0, 1}));  // beyond 320 units: nothing drawn
}

TEST_F(Canvas_Test, RectsHonourAnchorsScaleAndOpacityDownTheTree) {
  auto g = stage().new_group(stage().root());
  g->set_position(100, 100);
  g->x_scale = 2;
  auto r = stage().new_rect(*g, 10, 10, 20, 20);  // anchored at its centre: 0..20 in the group
  r->fill = green;
  auto faded = stage().new_group(stage().root());
  faded->alpha = 0.5f;
  auto half = rect(*faded, 200, 300, 50, 50, white);
  half->alpha = 0.5f;
  auto hidden = rect(stage().root(), 0, 400, 50, 50, red);
  hidden->visible = false;
  host->render();

  EXPECT_TRUE(near(at(101, 101), green));
  EXPECT_TRUE(near(at(139, 119), green));  // 20 units doubled across
  EXPECT_FALSE(near(at(141, 110), green));
  EXPECT_FALSE(near(at(110, 121), green));  // height not scaled
  EXPECT_FALSE(near(at(99, 110), green));

  EXPECT_TRUE(near(at(225, 325), {0.25f, 0.25f, 0.25f, 1}, 3)) << show(at(225, 325));
  EXPECT_TRUE(near(at(25, 425), {0, 0, 0, 1}));
}

TEST_F(Canvas_Test, OutlinesAreCentredOnTheEdgeAtTheirWidth) {
  auto r = rect(stage().root(), 100, 100, 100, 100, blue);
  r->stroke = red;
  r->stroke_width = 2;  // 6.75 pixels, half outside and half inside
  host->render();
  const Viewport& vp = stage().viewport();
  const int left = static_cast<int>(std::lround(vp.to_pixel_x(100)));
  const int y = static_cast<int>(vp.to_pixel_y(150));
  EXPECT_TRUE(near(host->pixel(left - 6, y), {0, 0, 0, 1})) << show(host->pixel(left - 6, y));
  EXPECT_TRUE(near(host->pixel(left - 2, y), red));
  EXPECT_TRUE(near(host->pixel(left + 2, y), red));
  EXPECT_TRUE(near(host->pixel(left + 6, y), blue));
  EXPECT_TRUE(near(at(150, 150), blue));
  EXPECT_TRUE(near(at(150, 100), red));
  EXPECT_TRUE(near(at(199.5f, 150), red));

  // An outline without fill leaves the inside alone.
  r->has_fill = false;
  host->render();
  EXPECT_TRUE(near(at(150, 150), {0, 0, 0, 1}));
  EXPECT_TRUE(near(at(150, 199.5f), red));
}

TEST_F(Canvas_Test, TranslucentFillsBlendOverWhatLiesBeneathWithinTheClip) {
  rect(stage().root(), 0, 0, 320, 480, {0, 0, 1, 1});
  auto clip = stage().new_group(stage().root());
  clip->set_anchor(0, 0);
  clip->clip = Rect_F{0, 0, 160, 480};
  rect(*clip, 0, 0, 320, 480, {1, 0, 0, 0.5f});  // half of it clipped away
  host->render();
  EXPECT_TRUE(near(at(80, 240), {0.5f, 0, 0.5f, 1})) << show(at(80, 240));
  EXPECT_TRUE(near(at(240, 240), blue)) << show(at(240, 240));
}

TEST_F(Canvas_Test, ClipRectsIntersectDownTheTree) {
  auto outer = stage().new_group(stage().root());
  outer->set_position(10, 10);
  outer->clip = Rect_F{0, 0, 100, 100};
  auto inner = stage().new_group(*outer);
  inner->set_position(50, 50);
  inner->clip = Rect_F{0, 0, 100, 100};
  rect(*inner, -50, -50, 300, 300, green);  // inside inner: only 60..110 in both axes
  rect(*outer, 0, 0, 20, 20, red);          // clipped by the outer group only
  host->render();
  EXPECT_TRUE(near(at(15, 15), red));
  EXPECT_TRUE(near(at(80, 80), green));
  EXPECT_TRUE(near(at(108, 108), green));
  EXPECT_FALSE(near(at(112, 80), green));  // beyond the outer clip
  EXPECT_FALSE(near(at(55, 80), green));   // before the inner clip
  EXPECT_TRUE(near(at(200, 200), {0, 0, 0, 1}));

  // A clip that shows nothing hides the whole group; the rest is still clipped normally.
  inner->clip = Rect_F{0, 0, 0, 0};
  host->render();
  EXPECT_FALSE(near(at(80, 80), green));
  EXPECT_TRUE(near(at(15, 15), red));
}

TEST_F(Canvas_Test, TextsAreAlignedWithinTheirWidthAndDrawnAtPixelSize) {
  const float wrap = 200;
  std::vector<Ref<Text>> texts;
  const Text_Align aligns[] = {Text_Align::left, Text_Align::center, Text_Align::right};
  for (int i = 0; i < 3; ++i) {
    auto t = stage().new_text(stage().root(), "Ampacity", 60, 60 + 60.f * i, "Inter-Medium", 20, wrap, aligns[i]);
    t->set_anchor(0, 0);
    texts.push_back(t);
  }
  host->render();
  const Viewport& vp = stage().viewport();
  const float line_w = texts[0]->layout().lines[0].width;
  for (int i = 0; i < 3; ++i) {
    const Rect_F b = texts[i]->content_bounds();
    const auto [first, last] = ink_columns(static_cast<int>(vp.to_pixel_y(b.y)), static_cast<int>(vp.to_pixel_y(b.bottom())));
    ASSERT_GE(first, 0) << i;
    // The ink is as wide as the measured line, in pixels of this screen.
    EXPECT_NEAR(last - first, line_w * vp.scale, 0.06 * line_w * vp.scale) << i;
    const float box_l = vp.to_pixel_x(b.x), box_r = vp.to_pixel_x(b.right());
    if (i == 0) {
      EXPECT_NEAR(first, box_l, 8);
    } else if (i == 1) {
      EXPECT_NEAR((first + last) / 2.0, (box_l + box_r) / 2, 8);
    } else {
      EXPECT_NEAR(last, box_r, 8);
    }
  }
}

TEST_F(Canvas_Test, WrappedTextDrawsEveryLineAndEmbossingAddsHighlightAndShadow) {
  rect(stage().root(), 0, 0, 320, 480, {0.5f, 0.5f, 0.5f, 1});
  auto t = stage().new_text(stage().root(), "One two three four five six seven", 20, 20, "Inter-Black", 24, 120);
  t->set_anchor(0, 0);
  t->color = {0, 0, 0, 1};
  ASSERT_GE(t->layout().lines.size(), 3u);
  host->render();
  const Viewport& vp = stage().viewport();
  for (size_t i = 0; i < t->layout().lines.size(); ++i) {
    const float top = 20 + t->layout().line_height * i;
    int dark = 0;
    for (int y = static_cast<int>(vp.to_pixel_y(top)); y < vp.to_pixel_y(top + t->layout().line_height); ++y)
      for (int x = static_cast<int>(vp.to_pixel_x(20)); x < vp.to_pixel_x(140); ++x) dark += host->pixel(x, y).r < 30;
    EXPECT_GT(dark, 100) << "line " << i;
  }
  auto count = [&](const Color& c) {
    int n = 0;
    for (int y = 0; y < vp.pixel_height; y += 1)
      for (int x = 0; x < vp.pixel_width / 2; ++x) n += near(host->pixel(x, y), c, 10);
    return n;
  };
  EXPECT_EQ(count(red), 0);
  t->embossed = true;
  t->emboss_highlight = {1, 1, 1, 1};
  t->emboss_shadow = {1, 0, 0, 1};
  host->render();
  EXPECT_GT(count(red), 200);        // shadow shows above the glyphs
  EXPECT_GT(count({1, 1, 1, 1}), 200);  // highlight below them
}

TEST_F(Canvas_Test, TextTexturesNoLongerDrawnAreReleased) {
  auto a = stage().new_text(stage().root(), "alpha", 100, 100, "Inter-Medium", 16);
  auto b = stage().new_text(stage().root(), "beta", 100, 150, "Inter-Medium", 16);
  stage().new_text(stage().root(), "gamma\ndelta", 100, 200, "Inter-Black", 16);
  host->render();
  EXPECT_EQ(host->canvas()->cached_texts(), 4u);  // one per line
  host->render();
  EXPECT_EQ(host->canvas()->cached_texts(), 4u);  // reused, not remade
  a->remove_self();
  b->visible = false;
  host->render();
  host->render();
  EXPECT_EQ(host->canvas()->cached_texts(), 2u);
  b->visible = true;
  b->set_font("Inter-Medium", 32);  // a new size is a new texture
  host->render();
  host->render();
  EXPECT_EQ(host->canvas()->cached_texts(), 3u);
}

// A sheet of two 10 x 10 frames: red and blue at 1x, green and white at 2x.
std::shared_ptr<const Image_Sheet> write_sheet(const std::filesystem::path& dir) {
  auto save = [](const std::filesystem::path& p, int scale, std::uint32_t left, std::uint32_t right) {
    Pixel_Image image(20 * scale, 10 * scale);
    const Pixel_Buffer b = image.buffer();
    for (int y = 0; y < b.height; ++y)
      for (int x = 0; x < b.width; ++x) {
        const std::uint32_t c = x < 10 * scale ? left : right;  // 0xRRGGBB00
        std::uint8_t* px = b.pixels + y * b.stride + x * 4;
        px[0] = c >> 24, px[1] = (c >> 16) & 255, px[2] = (c >> 8) & 255, px[3] = 255;
      }
    ASSERT_TRUE(write_png(b, p));
  };
  std::filesystem::create_directories(dir);
  save(dir / "sheet.png", 1, 0xff000000, 0x0000ff00);
  save(dir / "sheet@2x.png", 2, 0x00ff0000, 0xffffff00);
  std::ofstream(dir / "sheet.json")
      << R"({"width": 20, "height": 10, "frames": [{"x": 0, "y": 0, "width": 10, "height": 10},)"
         R"( {"x": 10, "y": 0, "width": 10, "height": 10}]})";
  return Image_Sheet::load((dir / "sheet.png").string());
}

TEST_F(Canvas_Test, ImagesAreCutByFrameFromTheVariantTheScreenAsksFor) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("canvas-sheet-" + std::to_string(getpid()));
  auto sheet = write_sheet(dir);
  ASSERT_EQ(sheet->frames.size(), 2u);
  auto one = stage().new_image(stage().root(), sheet, 1, 40, 40);
  one->set_position(100, 100);
  auto two = stage().new_image(stage().root(), sheet, 2, 40, 40);
  two->set_position(200, 100);
  stage().new_image(stage().root(), sheet, 3, 40, 40)->set_position(100, 300);  // no such frame: nothing
  host->render();
  // Scale 3.375 asks for @4x; there is none, so @2x is used.
  EXPECT_TRUE(near(at(100, 100), green)) << show(at(100, 100));
  EXPECT_TRUE(near(at(200, 100), white)) << show(at(200, 100));
  EXPECT_TRUE(near(at(100, 300), {0, 0, 0, 1}));
  EXPECT_TRUE(near(at(82, 100), green));
  EXPECT_FALSE(near(at(78, 100), green));  // drawn at 40 units, not at the frame's size
  // Each frame is scaled once for the size it is drawn at, and let go when no longer drawn.
  host->render();
  EXPECT_EQ(host->canvas()->cached_scaled_frames(), 2u);
  two->remove_self();
  host->render();
  host->render();
  EXPECT_EQ(host->canvas()->cached_scaled_frames(), 1u);
  EXPECT_TRUE(near(at(100, 100), green));

  // Turning the screen keeps what was loaded and draws it the same.
  const size_t loaded = host->canvas()->cached_images();
  host->rotate(Orientation::landscape_left);
  host->render();
  EXPECT_EQ(host->canvas()->cached_images(), loaded);
  EXPECT_TRUE(near(at(100, 100), green)) << show(at(100, 100));
  host->rotate(Orientation::portrait);

  make(320, 480);  // scale 1: the 1x sheet
  auto small = stage().new_image(stage().root(), sheet, 1, 40, 40);
  small->set_position(100, 100);
  host->render();
  EXPECT_TRUE(near(at(100, 100), red)) << show(at(100, 100));
  std::filesystem::remove_all(dir);
}

TEST_F(Canvas_Test, GlyphEdgesBlendBetweenTextAndBackgroundOnLightAndDark) {
  struct Theme {
    Color background, ink;
  };
  for (const Theme theme : {Theme{{0.12f, 0.12f, 0.12f, 1}, {1, 1, 1, 1}}, Theme{{0.95f, 0.95f, 0.9f, 1}, {0.1f, 0.2f, 0.6f, 1}}}) {
    make(1080, 1920);
    rect(stage().root(), 0, 0, 320, 480, theme.background);
    auto t = stage().new_text(stage().root(), "Ampacity 75°C", 20, 100, "Inter-Medium", 16);
    t->set_anchor(0, 0);
    t->color = theme.ink;
    auto faded = stage().new_text(stage().root(), "Ampacity 75°C", 20, 200, "Inter-Medium", 16);
    faded->set_anchor(0, 0);
    faded->color = theme.ink;
    faded->alpha = 0.5f;
    host->render();
    const Viewport& vp = stage().viewport();
    // How far a pixel has gone from the background towards the ink (0 ... 1), checking
    // that every channel went the same way: a true blend, no fringe of another colour.
    auto share = [&](const Pixel& p) {
      double most = 0;
      const float bg[3] = {theme.background.r, theme.background.g, theme.background.b};
      const float ink[3] = {theme.ink.r, theme.ink.g, theme.ink.b};
      const std::uint8_t got[3] = {p.r, p.g, p.b};
      for (int c = 0; c < 3; ++c) {
        const double from = bg[c] * 255, to = ink[c] * 255;
        if (std::abs(to - from) < 40) continue;
        const double s = (got[c] - from) / (to - from);
        EXPECT_GE(s, -0.02) << show(p);
        EXPECT_LE(s, 1.02) << show(p);
        most = std::max(most, s);
      }
      return most;
    };
    auto measure = [&](const Text& text) {
      const Rect_F b = text.content_bounds();
      int full = 0, partial = 0;
      double peak = 0;
      for (int y = static_cast<int>(vp.to_pixel_y(b.y)); y < vp.to_pixel_y(b.bottom()); ++y)
        for (int x = static_cast<int>(vp.to_pixel_x(b.x)); x < vp.to_pixel_x(b.right()); ++x) {
          const double s = share(host->pixel(x, y));
          peak = std::max(peak, s);
          full += s > 0.97;
          partial += s > 0.1 && s < 0.9;
        }
      return std::make_tuple(full, partial, peak);
    };
    const auto [full, partial, peak] = measure(*t);
    EXPECT_GT(full, 1000);    // solid stems in the ink's own colour
    EXPECT_GT(partial, 300);  // smoothed edges
    EXPECT_GT(peak, 0.99);
    const auto [faded_full, faded_partial, faded_peak] = measure(*faded);
    EXPECT_EQ(faded_full, 0);
    EXPECT_NEAR(faded_peak, 0.5, 0.02);  // half way at half opacity
    EXPECT_GT(faded_partial, 1000);
  }
}

TEST_F(Canvas_Test, ScaledArtworkHasNoDarkFringeWhereItMeetsTransparency) {
  // One frame: opaque red on the left, fully transparent (black) on the right.
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("canvas-fringe-" + std::to_string(getpid()));
  Pixel_Image art(20, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      std::uint8_t* p = art.buffer().pixels + y * art.buffer().stride + x * 4;
      p[0] = x < 10 ? 255 : 0, p[1] = 0, p[2] = 0, p[3] = x < 10 ? 255 : 0;
    }
  ASSERT_TRUE(write_png(art.buffer(), dir / "fringe.png"));
  std::ofstream(dir / "fringe.json") << R"({"width": 20, "height": 20, "frames": [{"x": 0, "y": 0, "width": 20, "height": 20}]})";
  auto sheet = Image_Sheet::load((dir / "fringe.png").string());
  rect(stage().root(), 0, 0, 320, 480, white);
  auto img = stage().new_image(stage().root(), sheet, 1, 37, 37);  // 20 pixels drawn at 125
  img->set_position(100, 100);
  host->render();
  const Viewport& vp = stage().viewport();
  int blended = 0;
  const int y = static_cast<int>(vp.to_pixel_y(100));
  for (int x = static_cast<int>(vp.to_pixel_x(81.5f)); x < vp.to_pixel_x(118.5f); ++x) {
    const Pixel p = host->pixel(x, y);
    EXPECT_GE(p.r, 250) << x << " " << show(p);  // red over white: never darker
    EXPECT_EQ(p.g, p.b) << x;
    blended += p.g > 10 && p.g < 245;
  }
  EXPECT_GE(blended, 2);  // the edge is smoothed, not cut
  EXPECT_TRUE(near(at(90, 100), red));
  EXPECT_TRUE(near(at(110, 100), white));
  std::filesystem::remove_all(dir);
}

TEST_F(Canvas_Test, TextFieldsShowPlaceholderTextAndCaret) {
  const Color grey{0.5f, 0.5f, 0.5f, 1};
  rect(stage().root(), 0, 0, 320, 480, grey);
  auto field = stage().new_text_field(stage().root(), 160, 100, 200, 30);  // 60..260 x 85..115
  field->background = white;
  field->placeholder = "Name";
  host->render();
  EXPECT_TRUE(near(at(250, 100), white));
  // Columns between two content x positions holding any ink in the field's rows.
  auto inked = [&](float from, float to) {
    const Viewport& vp = stage().viewport();
    int n = 0;
    for (int x = static_cast<int>(vp.to_pixel_x(from)); x < vp.to_pixel_x(to); ++x)
      for (int y = static_cast<int>(vp.to_pixel_y(88)); y < vp.to_pixel_y(112); ++y)
        if (host->pixel(x, y).r < 200) { ++n; break; }
    return n;
  };
  const int placeholder = inked(60, 260);
  EXPECT_GT(placeholder, 10);
  EXPECT_EQ(inked(150, 260), 0);
  stage().set_text_focus(field);
  host->render();
  EXPECT_GT(inked(60, 260), placeholder);  // the caret, at the start while the field is empty
  EXPECT_EQ(inked(150, 260), 0);

  // A text longer than the field shows its end, where the caret is, and stays inside.
  stage().text_input("A much longer name than the field can hold");
  host->render();
  EXPECT_GT(inked(200, 258), 10);
  EXPECT_TRUE(near(at(262, 100), grey));
  EXPECT_TRUE(near(at(58, 100), grey));
  EXPECT_TRUE(near(at(160, 83), grey));
}

TEST_F(Canvas_Test, CapturesOutsideTheFrameLoopShowTheSamePicture) {
  rect(stage().root(), 0, 0, 320, 480, {0.2f, 0.4f, 0.6f, 1});
  rect(stage().root(), 100, 100, 50, 50, red);
  stage().new_text(stage().root(), "Captured ½", 160, 300, "Inter-Black", 30);
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("capture-" + std::to_string(getpid()));
  // The app's capture (as the screenshot key uses it) and the stand-alone one.
  Headless_Host& h = *host;
  bool started = false;
  h.start([&](App_Context& c) {
    started = c.capture_screen && c.capture_screen(dir / "app.png");
    return std::make_shared<int>(0);
  });
  ASSERT_TRUE(started);
  ASSERT_TRUE(capture_png(stage(), dir / "direct.png"));
  host->render();
  for (const char* name : {"app.png", "direct.png"}) {
    const auto loaded = read_image(dir / name);
    ASSERT_TRUE(loaded) << name;
    ASSERT_EQ(loaded->width(), 1080);
    ASSERT_EQ(loaded->height(), 1920);
    int differing = 0;
    for (int y = 0; y < loaded->height(); y += 7)
      for (int x = 0; x < loaded->width(); x += 7) differing += !(loaded->at(x, y) == host->pixel(x, y));
    EXPECT_EQ(differing, 0) << name;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stage
