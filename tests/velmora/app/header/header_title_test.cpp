// The header's title: a new text slides up and out, then back in; a rotation at any
// moment of that leaves it where a rotation after the slide would.
#include "velmora/app/toolkit/toolkit_fixture.h"

namespace header_title_test {
namespace {

class Header_Title : public toolkit_test::Toolkit {
 protected:
  struct Place {
    float x, y, size;
    std::string text;
  };
  Place Title() {
    const auto& t = *app->Header->Header_Title;
    return {t.x, t.y, t.font_size(), t.text()};
  }
};

TEST_F(Header_Title, ARotationDuringTheSlideEndsWhereARotationAfterItWould) {
  const std::string name = "Conductor Ampacity And A Long Title That Must Be Shortened";
  // The reference: the slide over, then turned.
  app->Header->Set_Header_Text({name});
  stage.advance(2000);
  stage.rotate(stage::Orientation::landscape_left);
  const Place after = Title();
  ASSERT_FALSE(after.text.empty());

  for (double at : {100.0, 450.0, 550.0, 800.0, 1050.0}) {
    SCOPED_TRACE(at);
    Start(stage::Orientation::portrait);
    app->Header->Set_Header_Text({name});
    stage.advance(at);
    stage.rotate(stage::Orientation::landscape_left);
    stage.advance(2000);
    const Place p = Title();
    EXPECT_FLOAT_EQ(p.x, after.x);
    EXPECT_FLOAT_EQ(p.y, after.y);
    EXPECT_FLOAT_EQ(p.size, after.size);
    EXPECT_EQ(p.text, after.text);
  }
}

}  // namespace
}  // namespace header_title_test
