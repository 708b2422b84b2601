// The header's title: a new text slides up and out, then back in; a rotation at any
// moment of that leaves it where a rotation after the slide would.
#include "velmora/app/toolkit/toolkit_fixture.h"
#include "velmora/reference/catalogue.h"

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

// Every calculation's name fits the bar whole in both orientations, in smaller type
// where it must (down to 13 points), clear of the two buttons; a name too long even then
// is shortened rather than run under them.
TEST_F(Header_Title, EveryCalculationNameFitsTheBarWhole) {
  for (auto orientation : {stage::Orientation::portrait, stage::Orientation::landscape_left}) {
    Start(orientation);
    const auto& vp = stage.viewport();
    for (const auto& name : velmora::Calculation_Names(app->Data->Language_Text)) {
      SCOPED_TRACE(name);
      app->Header->Set_Header_Text({name});
      stage.advance(1200);
      const auto& t = *app->Header->Header_Title;
      EXPECT_EQ(t.text(), name);
      EXPECT_GE(t.font_size(), 13);
      EXPECT_LE(t.width(), vp.visible_width - 100 + 0.5f);
    }
  }
  app->Header->Set_Header_Text({std::string(60, 'W')});
  stage.advance(1200);
  EXPECT_TRUE(app->Header->Header_Title->text().ends_with("..."));
  EXPECT_LE(app->Header->Header_Title->width(), stage.viewport().visible_width - 100 + 0.5f);
}

}  // namespace
}  // namespace header_title_test
