// The home list's groups and search, as a user reaches them: by tapping and typing.
#include <algorithm>
#include <functional>

#include "scene_fixture.h"
#include "stage/widgets/table_view.h"
#include "velmora/core/user_settings.h"

namespace scene_test {
namespace {

class Home_List : public Scene {
 public:
  stage::Object* Named(const std::string& name) { return Find(app->Scenes->view(velmora::App::Home_Scene_Name), name); }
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
  // A new run of the app over the same documents.
  void Restart() {
    app.reset();
    app = std::make_unique<velmora::App>(velmora::App_Environment{
        .Stage = stage, .Services = services, .System = {.platform_name = platform, .target_store = "none"}, .Storage = *storage});
    stage.advance(1500);
  }
  std::string Add(int position) { return "Add " + Name_Of(position) + " to favourites"; }
  std::string Remove(int position) { return "Remove " + Name_Of(position) + " from favourites"; }
  // The star a screen reader names so, the last of that name (the list of all's).
  stage::Text* Star(const std::string& spoken) {
    stage::Text* found = nullptr;
    std::function<void(stage::Object&)> walk = [&](stage::Object& o) {
      if (auto* t = dynamic_cast<stage::Text*>(&o); t && t->spoken == spoken) found = t;
      if (auto* g = dynamic_cast<stage::Group*>(&o))
        for (const auto& child : g->children()) walk(*child);
    };
    if (auto* view = app->Scenes->view(velmora::App::Home_Scene_Name)) walk(*view);
    return found;
  }
  // What a screen reader reads of the list, from its top: its rows, and its groups'
  // headings as such.
  std::vector<std::string> List_Read() {
    std::vector<std::string> read;
    for (const auto& p : stage::screen_parts(stage)) {
      if (p.role == stage::Screen_Part::Role::list_item) read.push_back(p.name);
      if (p.role == stage::Screen_Part::Role::heading) read.push_back("heading: " + p.name);
    }
    return read;
  }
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

TEST_F(Home_List, TheStarKeepsACalculationAtTheTopAndEachRowReadsItsNameThenItsStar) {
  const auto before = List_Read();
  ASSERT_GE(before.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(before.begin(), before.begin() + 4),
            (std::vector<std::string>{Name_Of(1), Add(1), Name_Of(2), Add(2)}));
  auto* star = Star(Add(3));
  ASSERT_TRUE(star);
  EXPECT_EQ(star->text(), "\u2606");
  const float row_y = star->content_bounds().y;
  Tap(*star);
  stage.advance(50);
  EXPECT_EQ(app->Scenes->current_name(), velmora::App::Home_Scene_Name);  // starring opens nothing
  EXPECT_EQ(velmora::User_Settings::Favourites(*velmora::User_Settings::Load(*app->Save_Me)), std::vector<int>{Number_Of(3)});
  // Its row in the list of all stays under the finger, now with a filled star.
  star = Star(Remove(3));
  ASSERT_TRUE(star);
  EXPECT_EQ(star->text(), "\u2605");
  EXPECT_FLOAT_EQ(star->content_bounds().y, row_y);
  // From the top: the group, then the list of all in its usual order.
  auto* table = dynamic_cast<stage::Table_View*>(Named("Scene_Selection_List"));
  ASSERT_TRUE(table);
  table->set_content_position(0);
  stage.advance(50);
  const auto read = List_Read();
  ASSERT_GE(read.size(), 6u);
  EXPECT_EQ(std::vector<std::string>(read.begin(), read.begin() + 6),
            (std::vector<std::string>{"heading: " + Heading("Favourites_Heading"), Name_Of(3), Remove(3),
                                      "heading: " + Heading("All_Heading"), Name_Of(1), Add(1)}));

  // Kept for the next start.
  Restart();
  EXPECT_TRUE(Text_Visible(Heading("Favourites_Heading")));
  EXPECT_EQ(List_Read().at(1), Name_Of(3));
  // Unstarred from the group at the top, it is back in its place alone.
  ASSERT_TRUE(Star(Remove(3)));
  Tap(*Star(Remove(3)));  // either of its two stars
  stage.advance(50);
  EXPECT_TRUE(velmora::User_Settings::Favourites(*velmora::User_Settings::Load(*app->Save_Me)).empty());
  EXPECT_FALSE(Text_Visible(Heading("Favourites_Heading")));
  EXPECT_EQ(List_Read().at(0), Name_Of(1));
}

TEST_F(Home_List, StarsAreNamedInTheLanguageChosen) {
  ASSERT_TRUE(app->Data->Write_Settings([](velmora::Settings_Record& record) { record.Language = 2; }));
  Restart();
  const auto read = List_Read();
  ASSERT_GE(read.size(), 2u);
  EXPECT_EQ(read[1], "A\u00F1adir " + Name_Of(1) + " a favoritos");
}

// Turned, and under a Recent group: the row starred still stays where it was.
TEST_F(Home_List, AStarredRowStaysUnderTheFingerInLandscapeUnderRecent) {
  Start(stage::Orientation::landscape_left);
  Use(1);
  auto* star = Star(Add(2));  // the list of all's, at the bottom of the view
  ASSERT_TRUE(star);
  ASSERT_FALSE(star->visible_bounds().empty());
  const float row_y = star->content_bounds().y;
  Tap(*star);
  stage.advance(50);
  ASSERT_EQ(velmora::User_Settings::Favourites(app->Data->Settings), std::vector<int>{Number_Of(2)});
  star = Star(Remove(2));
  ASSERT_TRUE(star);
  EXPECT_FLOAT_EQ(star->content_bounds().y, row_y);
}

}  // namespace
}  // namespace scene_test
