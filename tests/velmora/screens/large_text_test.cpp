// Every main screen at the largest text size, both ways up, on a small phone (270 x 480)
// and a tall one (412 x 915; its script taps the bars where that screen has them):
// no text is cut at the side of the screen or of the area that holds it, a text outside
// a scrolling area is wholly on the screen, and a list's row holds its text. Texts in scrolling areas may be cut
// at their top and bottom (they scroll); a scene pushed aside by a window in front of it
// is looked at only where no window stands over it.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "stage/host/headless_host.h"
#include "stage/host/script.h"
#include "stage/host/script_driver.h"
#include "velmora/app/app.h"
#include "velmora/core/user_settings.h"

namespace {

namespace fs = std::filesystem;

const fs::path Source = VELMORA_TEST_DIR;

std::string Read(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The screens where the scene is the front-most thing (its own windows included).
const std::set<std::string> Scene_In_Front = {"home-portrait.png", "home-landscape.png", "calculation-form.png",
                                              "calculation-form-filled.png", "calculation-form-landscape.png"};

bool Holds(const stage::Object& from, const std::string& name) {
  if (from.name == name) return true;
  if (const auto* g = dynamic_cast<const stage::Group*>(&from))
    for (const auto& child : g->children())
      if (Holds(*child, name)) return true;
  return false;
}

bool In_Scroll_View(const stage::Object& object) {
  for (const stage::Group* g = object.parent(); g; g = g->parent())
    if (g->clip) return true;
  return false;
}

// Sliding in or out (a title coming in from above the screen): looked at once at rest.
bool Moving(const stage::Object& object) {
  const stage::Stage* s = object.stage();
  for (const stage::Object* o = &object; o && s; o = o->parent())
    if (s->transitioning(o)) return true;
  return false;
}

// What is wrong with the texts shown under `from`, one line each.
void Check_Texts(const stage::Object& from, const stage::Viewport& vp, std::vector<std::string>& faults) {
  if (!from.visible || from.alpha <= 0) return;
  if (const auto* text = dynamic_cast<const stage::Text*>(&from)) {
    if (text->text().empty() || !text->shown() || text->world_alpha() < 0.05f) return;
    if (Moving(*text)) return;
    // The lines' own extent: a wrapped text's box is as wide as its wrap width.
    auto box = text->content_bounds();
    float widest = 0;
    for (const auto& l : text->layout().lines) widest = std::max(widest, l.width);
    const float scale = text->layout().width > 0 ? box.w / text->layout().width : 1;
    const float inked = widest * scale;
    if (text->align == stage::Text_Align::center) box.x += (box.w - inked) / 2;
    else if (text->align == stage::Text_Align::right) box.x += box.w - inked;
    box.w = inked;
    auto seen = text->visible_bounds();
    seen.x = std::max(seen.x, box.x);
    seen.w = std::min(seen.right(), box.right()) - seen.x;
    constexpr float Slack = 1;
    // The box reaches below the glyphs by the font's descent.
    const float below = 0.25f * text->font_size() * scale;
    const float left = vp.origin_x, right = vp.origin_x + vp.visible_width;
    const float top = vp.origin_y, bottom = vp.origin_y + vp.visible_height;
    std::string fault;
    if (box.x < left - Slack || box.right() > right + Slack) fault = "beyond the side of the screen";
    else if (seen.w < box.w - Slack && !seen.empty()) fault = "cut at the side of its area";
    else if (!In_Scroll_View(*text) && (box.y < top - Slack || box.bottom() > bottom + below))
      fault = "beyond the top or bottom of the screen";
    // A list's row grows to hold its text, which never reaches into the next row.
    if (fault.empty() && text->parent() && text->parent()->name == "row" && text->parent()->size() > 0) {
      const auto row = text->parent()->children().front()->content_bounds();  // the row's background
      if (box.y < row.y - Slack || box.bottom() > row.bottom() + below) fault = "taller than its row";
    }
    if (!fault.empty()) faults.push_back("\"" + text->text().substr(0, 40) + "\" " + fault);
    return;
  }
  if (const auto* g = dynamic_cast<const stage::Group*>(&from))
    for (const auto& child : g->children()) Check_Texts(*child, vp, faults);
}

struct Phone {
  const char* script;
  int width, height;
};

class Large_Text : public ::testing::TestWithParam<Phone> {};

TEST_P(Large_Text, EveryMainScreenKeepsItsTextsOnTheScreenAndUncut) {
  const Phone phone = GetParam();
  const fs::path work = fs::temp_directory_path() /
                        ("velmora-large-text-" + std::to_string(::getpid()) + "-" + std::to_string(phone.width));
  fs::remove_all(work);
  const fs::path documents = work / "documents", shots = work / "shots";
  fs::create_directories(documents);
  fs::create_directories(shots);
  nlohmann::json settings = velmora::User_Settings::Defaults();
  settings["Text_Size"] = "Largest";
  std::ofstream(documents / "User_Settings.json") << settings.dump();

  const std::string script_path = phone.script;
  const stage::Parsed_Script script = stage::parse_script(Read(Source / script_path));
  ASSERT_FALSE(script.error.has_value());
  stage::Headless_Host host({.width = phone.width, .height = phone.height, .documents = documents});
  ASSERT_TRUE(host.start(velmora::Start_Velmora));
  int looked_at = 0;
  for (const stage::Script_Line& line : script.lines) {
    stage::Parsed_Script one;
    one.lines = {line};
    std::ostringstream out, err;
    ASSERT_EQ(stage::run_script(host, one, {.name = script_path, .shots_dir = shots}, out, err), 0)
        << script_path << ":" << line.number << " " << err.str();
    if (line.verb != stage::Script_Verb::shot) continue;
    SCOPED_TRACE(line.text);
    ++looked_at;
    std::vector<std::string> faults;
    const bool scene_in_front = Scene_In_Front.count(line.text) != 0;
    for (const auto& layer : host.stage().root().children()) {
      const bool scene = Holds(*layer, "Calculation_Scene_Content") || Holds(*layer, "Scene_Selection_Window");
      if (scene && !scene_in_front) continue;
      Check_Texts(*layer, host.stage().viewport(), faults);
    }
    for (const auto& fault : faults) ADD_FAILURE() << fault;
  }
  EXPECT_GE(looked_at, 25);
  fs::remove_all(work);
}

INSTANTIATE_TEST_SUITE_P(Phones, Large_Text,
                         ::testing::Values(Phone{"velmora/screens/large-text.txt", 270, 480},
                                           Phone{"velmora/screens/large-text-tall.txt", 412, 915}),
                         [](const ::testing::TestParamInfo<Phone>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
