// The home list's groups and search, as a user reaches them: by tapping and typing.
#include <algorithm>
#include <functional>

#include "scene_fixture.h"
#include "velmora/core/user_settings.h"

namespace scene_test {
namespace {

class Home_List : public Scene {
 public:
  stage::Object* Named(const std::string& name) {
    std::function<stage::Object*(stage::Object&)> find = [&](stage::Object& o) -> stage::Object* {
      if (o.name == name) return &o;
      if (auto* g = dynamic_cast<stage::Group*>(&o))
        for (const auto& child : g->children())
          if (auto* found = find(*child)) return found;
      return nullptr;
    };
    auto* view = app->Scenes->view(velmora::App::Home_Scene_Name);
    return view ? find(*view) : nullptr;
  }
  std::string Heading(const char* key) { return velmora::Language(*app, "Home_Scene", key); }
  // Opens a calculation from the list by its name, then goes back home.
  void Use(int position) {
    ASSERT_TRUE(Tap_Text(Name_Of(position)));
    stage.advance(1500);
    ASSERT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
    if (app->Header->Help_Window_Active || app->Header->Help_Window_Transition) Close_Help();
    stage.key({.name = "back"});
    stage.advance(1500);
    ASSERT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);
  }
  int Number_Of(int position) { return velmora::Calculation_Catalogue()[static_cast<size_t>(position - 1)].Calculation_Number; }
};

TEST_F(Home_List, ACalculationUsedComesFirstUnderRecentAndStaysInTheFullList) {
  // The record the fixture writes has no Recent: the list is the usual one, without groups.
  EXPECT_FALSE(Text_Visible(Heading("Recent_Heading")));
  EXPECT_TRUE(Text_Visible(Name_Of(1)));
  Use(4);
  Use(2);
  EXPECT_EQ(velmora::User_Settings::Recent(app->Data->Settings), (std::vector<int>{Number_Of(2), Number_Of(4)}));
  EXPECT_EQ(velmora::User_Settings::Recent(*velmora::User_Settings::Load(*app->Save_Me)),
            (std::vector<int>{Number_Of(2), Number_Of(4)}));
  EXPECT_TRUE(Text_Visible(Heading("Recent_Heading")));
  EXPECT_TRUE(Text_Visible(Heading("All_Heading")));
  // From the top: the heading, newest first, then the full list with both in their places.
  std::vector<std::string> order;
  const auto texts = stage::visible_texts(stage);
  std::vector<const stage::Visible_Text*> by_height;
  for (const auto& t : texts) by_height.push_back(&t);
  std::sort(by_height.begin(), by_height.end(), [](auto* a, auto* b) { return a->visible.y < b->visible.y; });
  for (const auto* t : by_height)
    if (t->content == Heading("Recent_Heading") || t->content == Heading("All_Heading") || t->content == Name_Of(1) ||
        t->content == Name_Of(2) || t->content == Name_Of(4))
      order.push_back(t->content);
  EXPECT_EQ(order, (std::vector<std::string>{Heading("Recent_Heading"), Name_Of(2), Name_Of(4), Heading("All_Heading"),
                                             Name_Of(1), Name_Of(2), Name_Of(4)}));
}

TEST_F(Home_List, TypingFiltersTheListAndATapOpensTheMatch) {
  auto* field = Named("Scene_Selection_Search");
  ASSERT_TRUE(field);
  Tap(*field);
  ASSERT_EQ(stage.text_focus(), field);
  stage.text_input("EGC");
  stage.advance(50);
  EXPECT_FALSE(Text_Visible(Name_Of(1)));
  ASSERT_TRUE(Text_Visible("Equipment Grounding Conductor"));
  ASSERT_TRUE(Tap_Text("Equipment Grounding Conductor"));
  stage.advance(1500);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Calculation_Scene_Name);
  EXPECT_EQ(stage.text_focus(), nullptr);  // the keyboard does not follow into the calculation
}

}  // namespace
}  // namespace scene_test
