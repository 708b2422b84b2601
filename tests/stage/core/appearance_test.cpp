/*
 * Checks that appearance_hash gives one number for one picture and a different one once something
 * drawn differs. The test builds a small tree and takes its hash as the base. It then runs a table
 * of paired closures: each change must move the hash off the base, and each undo must bring it
 * back. All rows work on the same stage, so a row whose undo falls short makes the rows after it
 * fail too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "stage/core/appearance.h"
#include "stage/core/stage.h"

using namespace stage;

class AppearanceTest : public ::testing::Test {
 protected:
  // Declared before the stage, which is built on it: members are destroyed in reverse order, so
  // the clock outlives the stage.
  Manual_Clock clock;
  Stage stage{clock};
};

TEST_F(AppearanceTest, AppearanceChangesWithEveryDrawnPropertyAndOnlyThen) {
  auto group = stage.new_group(stage.root());
  auto rect = stage.new_rect(*group, 10, 10, 50, 20);
  auto text = stage.new_text(*group, "Results", 20, 20, "Inter-Medium", 14);
  auto image = stage.new_image(*group, nullptr, 3, 16, 16);
  auto field = stage.new_text_field(*group, 0, 100, 200, 30);
  auto hidden = stage.new_rect(stage.root(), 0, 0, 5, 5);
  hidden->visible = false;

  const std::uint64_t base = appearance_hash(stage);
  stage.timer(50, [] {}, 0);  // runs and changes nothing
  // With 0 iterations the timer repeats, so 500 ms give it ten runs, none of which may show in the
  // hash.
  stage.advance(500);
  EXPECT_EQ(appearance_hash(stage), base);

  struct Case {
    std::string what;
    std::function<void()> change, undo;
  };
  // Each undo must restore exactly what the setup above or the default gave. The to_back() row
  // does so only because rect was the first child put into the group.
  const Case changes[] = {
      {"rect x", [&] { rect->x = 11; }, [&] { rect->x = 10; }},
      {"group y", [&] { group->y = 1; }, [&] { group->y = 0; }},
      {"group alpha", [&] { group->alpha = 0.5f; }, [&] { group->alpha = 1; }},
      {"scale", [&] { rect->x_scale = 2; }, [&] { rect->x_scale = 1; }},
      {"anchor", [&] { rect->set_anchor(0, 0); }, [&] { rect->set_anchor(0.5f, 0.5f); }},
      {"fill", [&] { rect->fill = {0, 0, 0, 1}; }, [&] { rect->fill = {1, 1, 1, 1}; }},
      {"stroke", [&] { rect->stroke_width = 1; }, [&] { rect->stroke_width = 0; }},
      {"clip", [&] { group->clip = Rect_F{0, 0, 10, 10}; }, [&] { group->clip.reset(); }},
      {"text", [&] { text->set_text("Result"); }, [&] { text->set_text("Results"); }},
      {"text colour", [&] { text->color = {1, 0, 0, 1}; }, [&] { text->color = {1, 1, 1, 1}; }},
      {"text size", [&] { text->set_font("Inter-Medium", 15); }, [&] { text->set_font("Inter-Medium", 14); }},
      {"image frame", [&] { image->frame = 4; }, [&] { image->frame = 3; }},
      {"field text", [&] { field->text = "a"; }, [&] { field->text.clear(); }},
      {"text focus", [&] { stage.set_text_focus(field); }, [&] { stage.set_text_focus(nullptr); }},
      {"shown", [&] { hidden->visible = true; }, [&] { hidden->visible = false; }},
      {"to front", [&] { rect->to_front(); }, [&] { rect->to_back(); }},
      {"image hidden", [&] { image->visible = false; }, [&] { image->visible = true; }},
      {"screen", [&] { stage.rotate(Orientation::landscape_left); }, [&] { stage.rotate(Orientation::portrait); }},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.what);
    c.change();
    EXPECT_NE(appearance_hash(stage), base);
    c.undo();
    // Coming back to the base shows that the hash depends on the present state alone and not on
    // how many changes led there.
    EXPECT_EQ(appearance_hash(stage), base);
  }

  // What a hidden object does is not seen.
  hidden->x = 300;
  hidden->fill = {0, 0, 1, 1};
  EXPECT_EQ(appearance_hash(stage), base);
}
