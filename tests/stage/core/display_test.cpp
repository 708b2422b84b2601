/*
 * Checks the arithmetic between screen pixels and content units, then the geometry of the object
 * tree: bounds, child order and text layout. The viewport test is a table worked out by hand,
 * while each Display test builds a small tree on its own stage. The clock is never advanced, so
 * every result follows directly from the setters called before it.
 */
#include <gtest/gtest.h>

#include "stage/core/content.h"
#include "stage/core/stage.h"

using namespace stage;

TEST(Letterbox, ScalesCentresAndExtendsTheVisibleArea) {
  struct Case {
    int w, h;
    bool landscape;
    float scale, origin_x, origin_y, visible_w, visible_h;
    int variant;
  };
  // Worked for 1080x1920: the scale is the smaller of 1080/320 = 3.375 and 1920/480 = 4. The
  // content then fills 1620 of 1920 pixels, leaving 150 above and below, which is 44.44 units. So
  // origin_y is -44.44 and the visible height 568.89.
  const Case cases[] = {
      {320, 480, false, 1, 0, 0, 320, 480, 1},
      {1080, 1920, false, 3.375f, 0, -(1920 - 480 * 3.375f) / 2 / 3.375f, 320, 1920 / 3.375f, 4},
      {1920, 1080, true, 3.375f, -(1920 - 480 * 3.375f) / 2 / 3.375f, 0, 1920 / 3.375f, 320, 4},
      {640, 960, false, 2, 0, 0, 320, 480, 2},
      {768, 1024, false, 2.1333333f, -(768 - 320 * 2.1333333f) / 2 / 2.1333333f, 0, 768 / 2.1333333f, 480, 2},
      {400, 600, false, 1.25f, 0, 0, 320, 480, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto v = make_viewport(c.w, c.h, c.landscape);
    EXPECT_NEAR(v.scale, c.scale, 1e-4);
    EXPECT_NEAR(v.origin_x, c.origin_x, 1e-3);
    EXPECT_NEAR(v.origin_y, c.origin_y, 1e-3);
    EXPECT_NEAR(v.visible_width, c.visible_w, 1e-3);
    EXPECT_NEAR(v.visible_height, c.visible_h, 1e-3);
    EXPECT_EQ(v.image_variant, c.variant);
    // The content area's corner maps to the letterbox offset and back.
    EXPECT_NEAR(v.to_content_x(v.to_pixel_x(0)), 0, 1e-4);
    // The visible area starts at the screen's edge, so its origin lands on pixel 0 even when the
    // content area starts further in.
    EXPECT_NEAR(v.to_pixel_y(v.origin_y), 0, 1e-3);
  }
  EXPECT_EQ(make_viewport(1920, 1080, true).content_width, 480);
}

TEST(Display, BoundsFollowAnchorsScalesAndClips) {
  Manual_Clock clock;
  Stage stage(clock);
  auto g = stage.new_group(stage.root());
  g->x = 100;
  g->y = 50;
  g->x_scale = g->y_scale = 2;
  auto r = stage.new_rect(*g, 10, 10, 20, 10);  // centred anchor
  // Around its centre the rect spans 0 to 20 and 5 to 15 in the group. Doubled and moved by (100,
  // 50), that is 100 to 140 and 60 to 80.
  auto b = r->content_bounds();
  EXPECT_FLOAT_EQ(b.x, 100 + 2 * 0);
  EXPECT_FLOAT_EQ(b.y, 50 + 2 * 5);
  EXPECT_FLOAT_EQ(b.w, 40);
  EXPECT_FLOAT_EQ(b.h, 20);
  r->set_anchor(0, 0);
  // With a top-left anchor the rect starts at 10 in the group, hence 100 + 2 * 10.
  EXPECT_FLOAT_EQ(r->content_bounds().x, 120);
  g->clip = Rect_F{0, 0, 20, 100};  // the rect's right half is outside
  // The clip is in the group's own units: the rect now spans 10 to 30, 10 units of it remain, and
  // the scale doubles them to 20.
  EXPECT_FLOAT_EQ(r->visible_bounds().w, 20);
  g->alpha = 0;
  EXPECT_TRUE(r->visible_bounds().empty());
}

TEST(Display, TreeOrderInsertAndToFront) {
  Manual_Clock clock;
  Stage stage(clock);
  auto a = stage.new_rect(stage.root(), 0, 0, 1, 1);
  auto b = stage.new_rect(stage.root(), 0, 0, 1, 1);
  auto g = stage.new_group(stage.root());
  EXPECT_EQ(stage.root().child(0), Ref<Object>(a));
  a->to_front();
  // The front is the last index, so the two others move down one place.
  EXPECT_EQ(stage.root().child(2), Ref<Object>(a));
  g->insert(b);  // moving into another group takes it out of the first
  EXPECT_EQ(stage.root().size(), 2u);
  EXPECT_EQ(b->parent(), g.get());
  g->remove_all();
  // A Ref does not keep its object alive; it only tells that the object is gone.
  EXPECT_FALSE(b.alive());
}

TEST(Display, TextMeasuresWrapsAndKeepsFractionsOnALine) {
  Manual_Clock clock;
  Stage stage(clock);
  auto t = stage.new_text(stage.root(), "Conductor Ampacity", 0, 0, "Inter-Medium", 16);
  const float one_line = t->width();
  EXPECT_GT(one_line, 60);
  EXPECT_LT(one_line, 200);
  t->set_font("Inter-Medium", 32);
  EXPECT_NEAR(t->width(), 2 * one_line, 0.01);  // widths scale with size, exactly
  t->set_font("Inter-Medium", 16);
  t->set_wrap_width(one_line * 0.7f);
  EXPECT_EQ(t->layout().lines.size(), 2u);
  EXPECT_EQ(t->layout().lines[0].text, "Conductor");
  // A wrapped text reports its wrap width, not the width of its longest line.
  EXPECT_FLOAT_EQ(t->width(), one_line * 0.7f);
  t->set_wrap_width(0);
  t->set_text("1\n2\n3");
  EXPECT_EQ(t->layout().lines.size(), 3u);
  EXPECT_NEAR(t->height(), 3 * t->layout().line_height, 1e-4);
  t->set_text("⅜ ½ ¾ ¼ ² ³ ° ÷");
  EXPECT_GT(t->width(), 0);
  // A word wider than the wrap width is broken between characters, never lost.
  t->set_text("ABCDEFGHIJKLMNOP");
  t->set_wrap_width(30);
  std::string joined;
  for (auto& l : t->layout().lines) {
    EXPECT_LE(l.width, 30.01f);
    joined += l.text;
  }
  EXPECT_EQ(joined, "ABCDEFGHIJKLMNOP");
}
