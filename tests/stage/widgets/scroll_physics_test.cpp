#include "stage/widgets/scroll_physics.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace stage;

namespace {

// A page of 1000 units in a 400-unit view: rest positions from -600 to 0.
Scroll_Axis page(Scroll_Physics_Config config = {}) {
  Scroll_Axis a(config);
  a.set_extent(400);
  a.set_limits(400 - 1000, 0);
  return a;
}

// Drags the finger from `from` to `to` in `steps` equal moves over `ms`, starting at t0.
void flick(Scroll_Axis& a, double from, double to, double t0, double ms, int steps = 4) {
  a.grab(from, t0);
  for (int i = 1; i <= steps; ++i) a.drag(from + (to - from) * i / steps, t0 + ms * i / steps);
  a.release(t0 + ms);
}

// Runs the motion at 60 frames a second until it rests; returns the time it came to rest.
double run_to_rest(Scroll_Axis& a, double t, double limit_ms = 20000) {
  const double end = t + limit_ms;
  while (a.moving() && t < end) {
    t += 1000.0 / 60;
    a.update(t);
  }
  return t;
}

}  // namespace

TEST(ScrollPhysics, GlideKeepsTheShareOfSpeedPerMillisecondAndStopsWhereTheFormulaSays) {
  auto a = page();
  a.set_limits(-3000, 0);  // long enough never to reach the end
  a.place(-100);
  flick(a, 300, 260, 0, 40);  // -1 unit per ms, from -140
  ASSERT_EQ(a.mode(), Scroll_Axis::Mode::gliding);
  EXPECT_DOUBLE_EQ(a.position(), -140);

  const double k = 0.998;
  a.update(40 + 1);
  EXPECT_NEAR(a.velocity(), -k, 1e-9);
  a.update(40 + 100);
  EXPECT_NEAR(a.position(), -140 + -1 * (std::pow(k, 100) - 1) / std::log(k), 1e-9);
  EXPECT_NEAR(a.velocity(), -std::pow(k, 100), 1e-9);

  // It rests once the speed falls below 0.01 units per ms, at the distance of the closed form.
  const double stop_ms = std::log(0.01) / std::log(k);
  a.update(40 + stop_ms - 1);
  EXPECT_TRUE(a.moving());
  a.update(40 + stop_ms + 1);
  EXPECT_FALSE(a.moving());
  EXPECT_NEAR(a.position(), -140 + (-0.01 - -1.0) / std::log(k), 1e-9);
}

TEST(ScrollPhysics, PositionDoesNotDependOnHowOftenItIsUpdated) {
  auto coarse = page(), fine = page();
  flick(coarse, 400, 300, 0, 50);
  flick(fine, 400, 300, 0, 50);
  for (double t = 50; t <= 650; t += 1) fine.update(t);
  coarse.update(650);
  EXPECT_NEAR(coarse.position(), fine.position(), 1e-9);
  EXPECT_EQ(coarse.mode(), fine.mode());
}

TEST(ScrollPhysics, ReleaseSpeedComesOnlyFromTheLastMomentsOfTheDrag) {
  struct Case {
    const char* what;
    double rest_ms;  // how long the finger stayed still before lifting
    bool glides;
  };
  for (const Case& c : {Case{"lifted while moving", 0, true}, Case{"rested briefly", 50, true},
                        Case{"rested, then lifted", 150, false}}) {
    auto a = page();
    a.grab(400, 0);
    a.drag(350, 20);
    a.drag(300, 40);
    a.release(40 + c.rest_ms);
    EXPECT_EQ(a.moving(), c.glides) << c.what;
    EXPECT_DOUBLE_EQ(a.position(), -100) << c.what;  // the content followed the finger exactly
  }
}

TEST(ScrollPhysics, RubberBandResistsMoreTheFurtherItIsPulled) {
  const double d = 400, c = 0.55;
  double last = 0;
  for (double pull : {10.0, 50.0, 100.0, 400.0, 4000.0}) {
    const double shown = Scroll_Axis::rubber_band(pull, d, c);
    EXPECT_GT(shown, last);
    EXPECT_LT(shown, pull);
    EXPECT_LT(shown, d);
    EXPECT_NEAR(Scroll_Axis::rubber_band_inverse(shown, d, c), pull, 1e-6 * pull);
    last = shown;
  }
  EXPECT_NEAR(Scroll_Axis::rubber_band(100, d, c), (1 - 1 / (100 * c / d + 1)) * d, 1e-12);
  EXPECT_EQ(Scroll_Axis::rubber_band(-5, d, c), 0);

  // Dragged past either end, the content shows the resisted distance.
  auto a = page();
  a.grab(100, 0);
  a.drag(200, 10);
  EXPECT_NEAR(a.position(), Scroll_Axis::rubber_band(100, 400, c), 1e-9);
  a.place(-600);
  a.grab(300, 20);
  a.drag(200, 30);
  EXPECT_NEAR(a.position(), -600 - Scroll_Axis::rubber_band(100, 400, c), 1e-9);

  // Without elasticity the content stops hard at its ends.
  Scroll_Physics_Config stiff;
  stiff.elastic = false;
  auto b = page(stiff);
  b.grab(100, 0);
  b.drag(300, 10);
  EXPECT_EQ(b.position(), 0);
}

TEST(ScrollPhysics, ReleasedPastAnEndSpringsBackExactlyToIt) {
  for (double pull : {30.0, 150.0, -40.0, -300.0}) {
    auto a = page();
    if (pull < 0) a.place(-600);
    a.grab(200, 0);
    a.drag(200 + pull, 10);
    a.release(500);  // the finger rested: no speed
    const double end = pull > 0 ? 0 : -600;
    ASSERT_EQ(a.mode(), Scroll_Axis::Mode::bouncing) << pull;
    a.update(700);
    EXPECT_GT(std::abs(a.position() - end), 0) << pull;
    EXPECT_LT(std::abs(a.position() - end), std::abs(pull)) << pull;
    run_to_rest(a, 700);
    EXPECT_FALSE(a.moving()) << pull;
    EXPECT_EQ(a.position(), end) << pull;  // exactly, not nearly
  }
}

TEST(ScrollPhysics, FlickIntoAnEndOvershootsThenSettlesExactlyOnIt) {
  auto a = page();
  a.place(-500);
  flick(a, 400, 200, 0, 50);  // -4 units per ms towards the bottom end, 100 units away
  double deepest = 0, t = 50;
  bool passed = false;
  while (a.moving() && t < 10000) {
    t += 1000.0 / 60;
    a.update(t);
    deepest = std::min(deepest, a.position());
    if (a.position() < -600) passed = true;
  }
  EXPECT_TRUE(passed);
  EXPECT_LT(deepest, -600);
  EXPECT_GT(deepest, -600 - 400);  // the overshoot is short of a whole view
  EXPECT_EQ(a.position(), -600);
  EXPECT_FALSE(a.moving());

  // Without elasticity the glide simply ends at the end.
  Scroll_Physics_Config stiff;
  stiff.elastic = false;
  auto b = page(stiff);
  b.place(-500);
  flick(b, 400, 200, 0, 50);
  run_to_rest(b, 50);
  EXPECT_EQ(b.position(), -600);
}

TEST(ScrollPhysics, GrabbingStopsTheGlideWhereItIsAndAnimationEndsOnTarget) {
  auto a = page();
  flick(a, 400, 300, 0, 50);
  a.update(200);
  const double at = a.position();
  a.grab(250, 200);
  EXPECT_TRUE(a.dragging());
  EXPECT_DOUBLE_EQ(a.position(), at);
  a.drag(240, 210);
  EXPECT_DOUBLE_EQ(a.position(), at - 10);

  auto b = page();
  b.animate_to(-321.5, 0, 300);
  b.update(150);
  EXPECT_LT(b.position(), 0);
  EXPECT_GT(b.position(), -321.5);
  b.update(300);
  EXPECT_EQ(b.position(), -321.5);
  EXPECT_FALSE(b.moving());
}

TEST(ScrollPhysics, ContentShorterThanTheViewRestsOnlyAtTheTop) {
  Scroll_Axis a;
  a.set_extent(400);
  a.set_limits(400 - 100, 0);
  EXPECT_EQ(a.min(), 0);
  a.grab(200, 0);
  a.drag(150, 10);
  EXPECT_LT(a.position(), 0);
  a.release(300);
  run_to_rest(a, 300);
  EXPECT_EQ(a.position(), 0);
}
