#include <gtest/gtest.h>

#include "stage/core/stage.h"
#include "stage/host/screen_texts.h"

using namespace stage;

namespace {

class Screen_Parts_Test : public ::testing::Test {
 protected:
  void SetUp() override { stage.set_screen(320, 480, Orientation::portrait); }
  static bool take(const Touch_Event&) { return true; }

  const Screen_Part* part(const std::vector<Screen_Part>& parts, const std::string& name) {
    for (const auto& p : parts)
      if (p.name == name) return &p;
    return nullptr;
  }

  Manual_Clock clock;
  Stage stage{clock};
};

TEST_F(Screen_Parts_Test, ButtonsListRowsIconsAndTextsInReadingOrder) {
  Group& root = stage.root();
  stage.new_text(root, "Heading", 160, 20, "Inter-Black", 20);
  auto button = stage.new_group(root);  // a button: its face and its caption
  button->on_touch = take;
  stage.new_rect(*button, 60, 100, 100, 40);
  stage.new_text(*button, "Accept", 60, 100, "Inter-Medium", 16);
  auto list = stage.new_group(root);  // a scroll view whose rows its own touch tells apart
  list->clip = Rect_F{0, 200, 320, 200};
  list->on_touch = take;
  for (int i = 0; i < 3; ++i) stage.new_text(*list, "Row " + std::to_string(i), 160, 220 + 40 * i, "Inter-Medium", 16);
  stage.new_text(*list, "Group", 160, 340, "Inter-Black", 12)->heading = true;  // a heading among the rows
  auto display = stage.new_group(root);  // a value shown on a face that swallows touches
  display->on_touch = take;
  display->control = Object::Control::display;
  stage.new_rect(*display, 200, 100, 60, 40);
  stage.new_text(*display, "42", 200, 100, "Inter-Medium", 16);
  auto icon = stage.new_rect(root, 290, 20, 30, 30);
  icon->name = "Menu_Button";
  icon->on_touch = take;
  auto bar_button = stage.new_group(root);  // a bar's button: its face takes the touch, its group has the name
  bar_button->name = "Results";
  auto face = stage.new_rect(*bar_button, 280, 450, 40, 40);
  face->on_touch = take;

  const auto parts = screen_parts(stage);
  std::vector<std::string> names;
  for (const auto& p : parts) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Heading", "Menu", "Accept", "42", "Row 0", "Row 1", "Row 2", "Group",
                                             "Results"}));
  EXPECT_EQ(part(parts, "Group")->role, Screen_Part::Role::heading);
  EXPECT_EQ(part(parts, "42")->role, Screen_Part::Role::text);
  EXPECT_EQ(part(parts, "Heading")->role, Screen_Part::Role::text);
  EXPECT_EQ(part(parts, "Menu")->role, Screen_Part::Role::button);
  EXPECT_TRUE(part(parts, "Menu")->icon);
  EXPECT_FALSE(part(parts, "Accept")->icon);
  EXPECT_EQ(part(parts, "Accept")->role, Screen_Part::Role::button);
  EXPECT_EQ(part(parts, "Row 1")->role, Screen_Part::Role::list_item);
  // A tap where the part says reaches what the part stands for.
  for (const char* name : {"Accept", "Row 1", "Menu", "Results"}) {
    const Screen_Part* p = part(parts, name);
    bool reached = false;
    const std::string n = name;
    Object* expected = n == "Accept"    ? static_cast<Object*>(button.get())
                       : n == "Menu"    ? static_cast<Object*>(icon.get())
                       : n == "Results" ? static_cast<Object*>(face.get())
                                        : static_cast<Object*>(list.get());
    for (auto& r : stage.hit_list(p->tap_x, p->tap_y))
      if (auto o = r.lock(); o && o->on_touch) {
        reached = o.get() == expected;
        break;
      }
    EXPECT_TRUE(reached) << name;
  }
}

// A list's row of a name and a larger mark drawn from the font: the mark is read by its
// spoken name, after the name on the same line, even where the list's edge cuts the row.
TEST_F(Screen_Parts_Test, ARowsMarkIsReadByItsSpokenNameAfterTheRowsName) {
  Group& root = stage.root();
  auto list = stage.new_group(root);
  list->clip = Rect_F{0, 100, 320, 200};
  list->on_touch = take;
  for (const float middle : {95.f, 140.f, 185.f, 296.f}) {  // the first and last rows cut by the edges
    const std::string n = std::to_string(static_cast<int>(middle));
    stage.new_text(*list, "Row " + n, 60, middle, "Inter-Medium", 14);
    auto star = stage.new_text(*list, "\u2606", 290, middle, "Inter-Medium", 22);
    star->spoken = "Star " + n;
  }
  std::vector<std::string> names;
  for (const auto& p : screen_parts(stage)) names.push_back(p.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Row 95", "Star 95", "Row 140", "Star 140", "Row 185", "Star 185", "Row 296",
                                             "Star 296"}));
}

TEST_F(Screen_Parts_Test, AWindowInFrontHidesWhatIsBehindAndItsMessageIsRead) {
  // Across the screen, and narrower than it (a window on a phone turned on its side), with
  // a title and a message of fewer lines than a button may show.
  for (const float width : {320.f, 240.f}) {
    for (const int lines : {1, 3}) {
      for (const bool by_body : {false, true}) {
        SCOPED_TRACE(testing::Message() << width << " wide, " << lines << " lines" << (by_body ? ", by its body" : ""));
        stage.root().remove_all();
        Group& root = stage.root();
        auto behind = stage.new_group(root);
        behind->on_touch = take;
        stage.new_text(*behind, "Behind", 160, 240, "Inter-Medium", 16);
        // Keeps every touch from what is behind it, either itself or by its body.
        auto window = stage.new_group(root);
        auto body = stage.new_rect(*window, 160, 240, width, 480);
        (by_body ? static_cast<Object&>(*body) : static_cast<Object&>(*window)).on_touch = take;
        const std::vector<std::string> message = {"Do you want", "to close?", "Really?"};
        for (int i = 0; i < lines; ++i) stage.new_text(*window, message[i], 160, 200 + 30.f * i, "Inter-Medium", 16);
        auto no = stage.new_group(*window);
        no->on_touch = take;
        stage.new_text(*no, "No", 100, 320, "Inter-Medium", 16);

        const auto parts = screen_parts(stage);
        EXPECT_EQ(part(parts, "Behind"), nullptr);
        ASSERT_NE(part(parts, "Do you want"), nullptr);
        EXPECT_EQ(part(parts, "Do you want")->role, Screen_Part::Role::text);
        ASSERT_NE(part(parts, "No"), nullptr);
        EXPECT_EQ(part(parts, "No")->role, Screen_Part::Role::button);
      }
    }
  }
}

TEST_F(Screen_Parts_Test, ANumberFieldIsOneNamedByItsValueAndAPlainControlStaysAButton) {
  Group& root = stage.root();
  stage.new_text(root, "Amperage", 160, 80, "Inter-Black", 16);  // its label, only read
  for (const bool number : {true, false}) {
    auto field = stage.new_group(root);  // a field: its face takes the touch, its value is drawn beside
    auto face = stage.new_group(*field);
    face->on_touch = take;
    if (number) face->control = Object::Control::number_field;
    stage.new_rect(*face, 160, number ? 110 : 200, 200, 40);
    stage.new_text(*field, number ? "150" : "Copper", 160, number ? 110 : 200, "Inter-Medium", 16);
  }

  const auto parts = screen_parts(stage);
  ASSERT_NE(part(parts, "150"), nullptr);
  EXPECT_EQ(part(parts, "150")->role, Screen_Part::Role::number_field);
  EXPECT_EQ(part(parts, "Amperage")->role, Screen_Part::Role::text);
  ASSERT_NE(part(parts, "Copper"), nullptr);
  EXPECT_EQ(part(parts, "Copper")->role, Screen_Part::Role::button);
}

}  // namespace
