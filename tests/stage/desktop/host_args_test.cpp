#include <gtest/gtest.h>

#include <SDL.h>

#include "stage/desktop/run_host.h"
#include "stage/desktop/simulator.h"

namespace stage {
namespace {

std::optional<Host_Options> parse(std::vector<std::string> args, std::string* error_out = nullptr) {
  std::string error;
  auto o = parse_host_args(args, error);
  if (error_out) *error_out = error;
  return o;
}

TEST(Host_Args, DefaultsToTheSimulatorAtPhoneSizeInPortrait) {
  auto o = parse({});
  ASSERT_TRUE(o);
  EXPECT_FALSE(o->headless);
  EXPECT_EQ(o->width, 1080);
  EXPECT_EQ(o->height, 1920);
  EXPECT_FALSE(o->size_given);
  EXPECT_EQ(o->orientation, Orientation::portrait);
  EXPECT_EQ(o->device, "phone");
  EXPECT_TRUE(o->documents.empty());
  EXPECT_FALSE(o->platform);
}

TEST(Host_Args, ReadsTheHeadlessCommandLine) {
  auto o = parse({"--headless", "--documents", "docs", "--script", "flow.txt", "--shots", "out", "--size", "720x1280",
                  "--orientation", "landscape", "--platform", "Android"});
  ASSERT_TRUE(o);
  EXPECT_TRUE(o->headless);
  EXPECT_EQ(o->documents, "docs");
  EXPECT_EQ(o->script, "flow.txt");
  EXPECT_EQ(o->shots, "out");
  EXPECT_EQ(o->width, 720);
  EXPECT_EQ(o->height, 1280);
  EXPECT_TRUE(o->size_given);
  EXPECT_EQ(o->orientation, Orientation::landscape_left);
  EXPECT_EQ(o->platform, "Android");

  auto eq = parse({"--headless", "--script=flow.txt", "--size=100x200", "--orientation=portrait"});
  ASSERT_TRUE(eq);
  EXPECT_EQ(eq->script, "flow.txt");
  EXPECT_EQ(eq->width, 100);
  EXPECT_EQ(eq->height, 200);
}

TEST(Host_Args, RefusesWhatItCannotRun) {
  const std::vector<std::vector<std::string>> bad = {
      {"--headless"},                                    // nothing to run
      {"--script", "flow.txt"},                          // scripts run headless only
      {"--headless", "--script"},                        // value missing
      {"--headless", "--script", "f", "--size", "1080"},  // not WxH
      {"--headless", "--script", "f", "--size", "0x100"},
      {"--headless", "--script", "f", "--size", "-5x100"},
      {"--headless", "--script", "f", "--size", "99999999x100"},
      {"--headless", "--script", "f", "--orientation", "sideways"},
      {"--headless", "--script", "f", "--orientation", "faceUp"},
      {"--device", "toaster"},
      {"--fast"},
      {"stray"},
  };
  for (const auto& args : bad) {
    std::string error;
    EXPECT_FALSE(parse(args, &error)) << args.back();
    EXPECT_FALSE(error.empty()) << args.back();
  }
}

TEST(Simulator_Window, FitsTheDeviceOnTheDesktopWithoutGrowingIt) {
  int w = 0, h = 0;
  fit_window(1080, 1920, 1920, 1080, w, h);  // a phone on a full-HD desktop
  EXPECT_LE(h, 1080 * 0.85 + 1);
  EXPECT_NEAR(static_cast<double>(w) / h, 1080.0 / 1920, 0.01);
  EXPECT_GT(h, 600);  // comfortably large

  fit_window(1920, 1080, 1920, 1080, w, h);  // turned to landscape
  EXPECT_LE(w, 1920 * 0.9 + 1);
  EXPECT_LE(h, 1080 * 0.85 + 1);
  EXPECT_NEAR(static_cast<double>(w) / h, 1920.0 / 1080, 0.01);

  fit_window(320, 480, 1920, 1080, w, h);  // small screens are shown at their size
  EXPECT_EQ(w, 320);
  EXPECT_EQ(h, 480);

  for (const auto& p : device_presets()) {
    EXPECT_EQ(find_device_preset(p.name), &p);
    EXPECT_LT(p.width, p.height) << p.name;  // presets are given in portrait
  }
  EXPECT_EQ(find_device_preset("watch"), nullptr);
}

TEST(Simulator_Window, NamesKeysAsTheAppHearsThem) {
  EXPECT_EQ(key_name(SDLK_a), "a");
  EXPECT_EQ(key_name(SDLK_7), "7");
  EXPECT_EQ(key_name(SDLK_KP_7), "7");
  EXPECT_EQ(key_name(SDLK_KP_0), "0");
  EXPECT_EQ(key_name(SDLK_RETURN), "enter");
  EXPECT_EQ(key_name(SDLK_BACKSPACE), "deleteBack");
  EXPECT_EQ(key_name(SDLK_ESCAPE), "escape");
  EXPECT_EQ(key_name(SDLK_PERIOD), ".");
  EXPECT_EQ(key_name(SDLK_LCTRL), "leftControl");
}

}  // namespace
}  // namespace stage
