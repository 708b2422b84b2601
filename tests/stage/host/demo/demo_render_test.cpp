// Renders the demonstration scenes headless at 1080 x 1920, in portrait and landscape,
// to PNG files in the build tree (demo-shots/ beside the program), and checks what can
// be checked by pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "stage/host/demo/demo_scenes.h"
#include "stage/host/headless_host.h"

namespace stage {
namespace {

std::filesystem::path shots_dir() {
  return std::filesystem::path(VELMORA_BINARY).parent_path() / "demo-shots";
}

bool near(const Pixel& p, const Color& c, int tolerance = 3) {
  auto ok = [&](std::uint8_t v, float f) {
    return std::abs(static_cast<int>(v) - static_cast<int>(std::lround(f * 255))) <= tolerance;
  };
  return ok(p.r, c.r) && ok(p.g, c.g) && ok(p.b, c.b);
}

struct Demo_Run {
  explicit Demo_Run(Orientation o) : host(options(o)) {
    host.start([this](App_Context& c) {
      auto d = demo::start(c);
      demo = d.get();
      return d;
    });
  }
  static Headless_Options options(Orientation o) {
    Headless_Options opt;
    opt.orientation = o;
    return opt;
  }
  Pixel at(float cx, float cy) {
    const Viewport& vp = host.stage().viewport();
    return host.pixel(static_cast<int>(std::floor(vp.to_pixel_x(cx))), static_cast<int>(std::floor(vp.to_pixel_y(cy))));
  }
  Headless_Host host;
  demo::Demo* demo = nullptr;
};

class Demo_Render : public ::testing::TestWithParam<Orientation> {};

TEST_P(Demo_Render, EveryPieceShowsWhereItWasPut) {
  Demo_Run run(GetParam());
  Headless_Host& host = run.host;
  const std::string suffix = is_landscape(GetParam()) ? "landscape" : "portrait";
  const Viewport& vp = host.stage().viewport();
  EXPECT_EQ(vp.pixel_width, is_landscape(GetParam()) ? 1920 : 1080);

  // Typography: both fonts, the special characters, embossing, wrapping, outlines.
  ASSERT_TRUE(host.screenshot(shots_dir() / ("typography-" + suffix + ".png")));
  EXPECT_TRUE(host.text_visible(demo::special_characters));
  EXPECT_TRUE(host.text_visible("Black 24: 4/0 AWG"));
  EXPECT_TRUE(host.text_visible("Medium 10: 75 °C ÷ 3"));
  // The app's background covers the whole screen, letterbox bars included.
  EXPECT_TRUE(near(host.pixel(0, 0), demo::background_color));
  EXPECT_TRUE(near(host.pixel(vp.pixel_width - 1, vp.pixel_height - 1), demo::background_color));
  // The marker square sits at its content position, shifted by the letterbox offset.
  const Rect_F m = run.demo->marker->content_bounds();
  EXPECT_TRUE(near(run.at(m.x + 5, m.y + 5), demo::marker_color));
  const int left_px = static_cast<int>(std::lround(vp.offset_x + m.x * vp.scale));
  const int mid_py = static_cast<int>(vp.offset_y + (m.y + 5) * vp.scale);
  EXPECT_TRUE(near(host.pixel(left_px + 1, mid_py), demo::marker_color));
  EXPECT_FALSE(near(host.pixel(left_px - 2, mid_py), demo::marker_color));

  // A fade to the widgets scene: half way the old scene has faded out.
  host.stage().flush_deferred();
  // Reach the scene manager through the demo.
  run.demo->scenes->go_to("widgets", {Scene_Effect::fade, 500, {}});
  host.stage().flush_deferred();
  host.advance(125);
  ASSERT_TRUE(host.screenshot(shots_dir() / ("fade-" + suffix + ".png")));
  EXPECT_EQ(run.demo->scenes->current_name(), "widgets");
  host.advance(375);
  EXPECT_FALSE(host.text_visible("Engine demonstration"));  // released when it was left
  EXPECT_EQ(run.demo->scenes->view("typography"), nullptr);

  // The transition started when the scene appeared; mid-way it has not arrived.
  const float start_x = 190;
  host.advance(100);
  EXPECT_GT(run.demo->mover->x, start_x);
  EXPECT_LT(run.demo->mover->x, 290);
  EXPECT_NE(host.dump().find("flag Mover_Done false"), std::string::npos);
  host.advance(400);
  EXPECT_FLOAT_EQ(run.demo->mover->x, 290);
  EXPECT_NE(host.dump().find("flag Mover_Done true"), std::string::npos);

  ASSERT_TRUE(host.screenshot(shots_dir() / ("widgets-" + suffix + ".png")));
  // The scroll view clips its rows: the first lies above the window, the second is cut
  // by it, the seventh lies below it.
  EXPECT_FALSE(host.text_visible("Scroll row 1  ¾"));
  EXPECT_TRUE(host.text_visible("Scroll row 2  ¾"));
  EXPECT_TRUE(host.text_visible("Scroll row 6  ¾"));
  EXPECT_FALSE(host.text_visible("Scroll row 7  ¾"));
  EXPECT_TRUE(host.text_visible("Table row 1  ²"));
  // Nothing of the scroll content is drawn above the view.
  const auto& so = run.demo->scroll->options();
  EXPECT_TRUE(near(run.at(so.left + 100, so.top - 3), demo::background_color));
  EXPECT_FALSE(near(run.at(so.left + 100, so.top + 3), demo::background_color));
}

INSTANTIATE_TEST_SUITE_P(Orientations, Demo_Render,
                         ::testing::Values(Orientation::portrait, Orientation::landscape_left),
                         [](const auto& info) { return std::string(orientation_name(info.param)); });

}  // namespace
}  // namespace stage
