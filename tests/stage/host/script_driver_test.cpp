// The script driver against a small application built in-process.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include <sys/wait.h>
#include <unistd.h>

#include "stage/host/script_driver.h"

namespace stage {
namespace {

// A screen with texts in every state of visibility, a button, a field and a flag.
struct Little_App {
  Ref<Text> label;
  Ref<Text_Field> field;
  std::vector<std::string> touches;  // phases seen by the drag pad
  std::vector<std::string> field_events;
  bool window_open = false;
  int keys = 0;
};

std::shared_ptr<void> start_little_app(App_Context& c) {
  auto app = std::make_shared<Little_App>();
  Stage& s = c.stage;
  Group& root = s.root();
  auto bg = s.new_rect(root, 160, 240, 320, 480);
  bg->fill = {0.2f, 0.2f, 0.2f, 1};

  auto title = s.new_text(root, "Title", 160, 20, "Inter-Black", 20);  // centred on (160, 20)
  (void)title;
  auto press = s.new_text(root, "Press", 100, 100, "Inter-Medium", 16);
  press->on_touch = [app](const Touch_Event& e) {
    if (e.phase == Touch_Phase::ended) {
      app->label->set_text("Pressed");
      app->window_open = true;
    }
    return true;
  };
  app->label = s.new_text(root, "Waiting", 100, 140, "Inter-Medium", 16);

  auto hidden = s.new_group(root);
  hidden->visible = false;
  s.new_text(*hidden, "Hidden", 100, 180, "Inter-Medium", 16);
  s.new_text(root, "Faded", 100, 200, "Inter-Medium", 16)->alpha = 0;
  s.new_text(root, "Off screen", 100, 900, "Inter-Medium", 16);
  auto clip = s.new_group(root);
  clip->clip = Rect_F{0, 300, 320, 50};
  s.new_text(*clip, "Clipped away", 100, 400, "Inter-Medium", 16);
  auto half = s.new_text(*clip, "Half inside", 100, 350, "Inter-Medium", 16);  // straddles the clip's bottom
  (void)half;
  s.new_text(root, "say \"hi\" \\ now\nbye", 200, 420, "Inter-Medium", 10);

  auto pad = s.new_rect(root, 250, 250, 60, 60);
  pad->fill = {0, 0, 1, 1};
  pad->on_touch = [app, &s, pad](const Touch_Event& e) {
    if (e.phase == Touch_Phase::began) s.set_focus(pad);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %.0f %.0f", touch_phase_name(e.phase), e.x, e.y);
    app->touches.push_back(buf);
    return true;
  };

  app->field = s.new_text_field(root, 160, 60, 200, 24);
  app->field->on_touch = [app, &s](const Touch_Event& e) {
    if (e.phase == Touch_Phase::ended) s.set_text_focus(app->field);
    return true;
  };
  app->field->on_input = [app](const Text_Field_Event& e) {
    static const char* names[] = {"began", "editing", "submitted", "ended"};
    app->field_events.push_back(std::string(names[static_cast<int>(e.phase)]) + ":" + e.text);
  };

  s.on_key([app, &s](const Key_Event& e) {
    ++app->keys;
    if (e.name == "back" && e.phase == Key_Phase::up) s.request_exit();
    return true;
  });
  c.flags.add("Window_Active", [app] { return app->window_open; });
  c.flags.add("Always", [] { return true; });
  return app;
}

class Script_Driver_Test : public ::testing::Test {
 protected:
  void SetUp() override {
    shots = std::filesystem::path(::testing::TempDir()) / ("driver-shots-" + std::to_string(getpid()));
    std::filesystem::remove_all(shots);
    host.start([this](App_Context& c) {
      auto a = start_little_app(c);
      app = static_cast<Little_App*>(a.get());
      return a;
    });
  }
  void TearDown() override { std::filesystem::remove_all(shots); }
  int run(const std::string& text) {
    out.str("");
    err.str("");
    Script_Run r;
    r.name = "flow.txt";
    r.shots_dir = shots;
    return run_script(host, parse_script(text), r, out, err);
  }
  Headless_Host host;
  Little_App* app = nullptr;
  std::filesystem::path shots;
  std::ostringstream out, err;
};

TEST_F(Script_Driver_Test, DumpListsVisibleTextsFrontMostLastThenTheFlags) {
  ASSERT_EQ(run("dump\n"), 0) << err.str();
  const auto bounds = [&](const std::string& text) {
    for (const auto& t : host.visible_texts())
      if (t.content == text) return t.bounds;
    return Rect_F{};
  };
  const Rect_F title = bounds("Title");
  const Rect_F half = bounds("Half inside");
  ASSERT_FALSE(title.empty());
  ASSERT_FALSE(half.empty());
  auto line = [](const std::string& text, const Rect_F& b) {
    return "text " + format_number(b.x) + " " + format_number(b.y) + " " + format_number(b.w) + " " +
           format_number(b.h) + " " + quote_text(text) + "\n";
  };
  const std::string expected = line("Title", title) + line("Press", bounds("Press")) +
                               line("Waiting", bounds("Waiting")) + line("Half inside", half) +
                               line("say \"hi\" \\ now\nbye", bounds("say \"hi\" \\ now\nbye")) +
                               "flag Window_Active false\nflag Always true\n";
  EXPECT_EQ(out.str(), expected);
  // The bounds are the whole box in content units, centred where the text was placed.
  EXPECT_NEAR(title.x + title.w / 2, 160, 0.01);
  EXPECT_NEAR(title.y + title.h / 2, 20, 0.01);
  EXPECT_NE(out.str().find("\"say \\\"hi\\\" \\\\ now\\nbye\"\n"), std::string::npos);
  std::regex shape(R"(text -?[0-9.]+ -?[0-9.]+ [0-9.]+ [0-9.]+ ".*")");
  std::istringstream lines(out.str());
  for (std::string l; std::getline(lines, l);) {
    if (l.rfind("text ", 0) == 0) {
      EXPECT_TRUE(std::regex_match(l, shape)) << l;
    }
  }
}

TEST_F(Script_Driver_Test, TapsTextsAndPointsAndChecksWhatShows) {
  EXPECT_EQ(run("expect \"Waiting\"\nexpect-not \"Pressed\"\ntap \"Press\"\nexpect \"Pressed\"\n"
                "expect-not \"Hidden\"\nexpect-not \"Faded\"\nexpect-not \"Off screen\"\nexpect-not \"Clipped away\"\n"
                "expect \"Half inside\"\ndump\n"),
            0)
      << err.str();
  EXPECT_NE(out.str().find("flag Window_Active true"), std::string::npos);
  EXPECT_TRUE(err.str().empty());

  // A tap lands on the centre of the visible part of the text, and only there.
  app->label->set_text("Waiting");
  const Rect_F press = host.visible_texts()[1].bounds;
  EXPECT_EQ(run("tap " + format_number(press.x - 5) + " " + format_number(press.y) + "\nexpect \"Waiting\"\ntap " +
                format_number(press.x + 2) + " " + format_number(press.y + 2) + "\nexpect \"Pressed\"\n"),
            0)
      << err.str();
}

TEST_F(Script_Driver_Test, StopsAtTheFirstLineThatDoesNotHoldAndNamesIt) {
  EXPECT_EQ(run("expect \"Title\"\n\nexpect \"Nowhere\"\ntap \"Press\"\n"), 1);
  EXPECT_EQ(err.str(), "flow.txt:3: expect \"Nowhere\": no visible text reads \"Nowhere\"\n");
  EXPECT_EQ(app->label->text(), "Waiting");  // the line after was not run

  EXPECT_EQ(run("tap \"Hidden\"\n"), 1);
  EXPECT_EQ(err.str(), "flow.txt:1: tap \"Hidden\": no visible text reads \"Hidden\"\n");
  EXPECT_EQ(run("expect-not \"Title\"\n"), 1);
  EXPECT_NE(err.str().find("flow.txt:1:"), std::string::npos);
  EXPECT_EQ(run("type \"abc\"\n"), 1);  // no field has the keyboard
  EXPECT_NE(err.str().find("text field"), std::string::npos);

  // A script that cannot be read runs nothing at all.
  EXPECT_EQ(run("tap \"Press\"\nwait soon\n"), 1);
  EXPECT_EQ(err.str().rfind("flow.txt:2: wait soon: ", 0), 0u) << err.str();
  EXPECT_EQ(app->label->text(), "Waiting");
}

TEST_F(Script_Driver_Test, WaitsDragsKeysAndTypesOnTheManualClock) {
  bool fired = false;
  host.stage().timer(1000, [&] { fired = true; });
  EXPECT_EQ(run("wait 999\n"), 0);
  EXPECT_FALSE(fired);
  EXPECT_EQ(run("wait 1\n"), 0);
  EXPECT_TRUE(fired);
  EXPECT_DOUBLE_EQ(host.stage().now(), 1000);

  ASSERT_EQ(run("drag 230 250 290 250 100\n"), 0) << err.str();
  EXPECT_DOUBLE_EQ(host.stage().now(), 1100);
  ASSERT_EQ(app->touches.size(), 2u + 6u);  // began, one move a frame over 100 ms, ended
  EXPECT_EQ(app->touches.front(), "began 230 250");
  EXPECT_EQ(app->touches[6], "moved 290 250");
  EXPECT_EQ(app->touches.back(), "ended 290 250");

  EXPECT_EQ(run("key a\n"), 0);
  EXPECT_EQ(app->keys, 2);  // down and up

  ASSERT_EQ(run("tap 160 60\ntype \"ab\"\ntype \"c\\n\"\n"), 0) << err.str();
  EXPECT_EQ(app->field->text, "abc");
  EXPECT_EQ(app->field_events,
            (std::vector<std::string>{"began:", "editing:ab", "editing:abc", "submitted:abc"}));
}

TEST_F(Script_Driver_Test, AnAppThatEndsItselfStopsTheScriptWithoutFailing) {
  EXPECT_EQ(run("expect \"Title\"\nkey back\nexpect \"Never checked\"\n"), 0) << err.str();
  EXPECT_NE(out.str().find("ended itself at line 2"), std::string::npos) << out.str();
  EXPECT_TRUE(err.str().empty());
  EXPECT_TRUE(host.ended());
  // Time stops with it.
  const double now = host.stage().now();
  host.advance(500);
  EXPECT_DOUBLE_EQ(host.stage().now(), now);
}

TEST_F(Script_Driver_Test, ShotsArePngFilesOfTheWholeScreenInTheShotsFolder) {
  ASSERT_EQ(run("shot first.png\nrotate landscapeLeft\nshot turned.png\n"), 0) << err.str();
  for (const auto& [name, w, h] : {std::tuple{"first.png", 1080, 1920}, std::tuple{"turned.png", 1920, 1080}}) {
    std::ifstream png(shots / name, std::ios::binary);
    ASSERT_TRUE(png) << name;
    unsigned char header[24] = {};
    png.read(reinterpret_cast<char*>(header), sizeof header);
    EXPECT_EQ(header[1], 'P');
    EXPECT_EQ(header[2], 'N');
    const int pw = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    const int ph = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    EXPECT_EQ(pw, w) << name;
    EXPECT_EQ(ph, h) << name;
  }
}

// The program itself, as the command line and the run script use it.
struct Program_Run {
  int code = -1;
  std::string output;
};

Program_Run run_program(const std::string& args) {
  Program_Run r;
  const std::string command = std::string("'") + VELMORA_BINARY + "' " + args + " 2>&1";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
  const int status = pclose(p);
  r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(Program_Headless, RunsAScriptFromTheCommandLine) {
  const auto dir = std::filesystem::path(::testing::TempDir()) / ("program-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "ok.txt") << "wait 100\nexpect-not \"no screen shows this text\"\nshot start.png\ndump\n";
  std::ofstream(dir / "bad.txt") << "wait 100\nexpect \"no screen shows this text\"\n";
  const std::string common = "--headless --documents '" + (dir / "docs").string() + "' --shots '" + dir.string() + "'";

  const auto ok = run_program(common + " --script '" + (dir / "ok.txt").string() + "' --size 720x1280");
  EXPECT_EQ(ok.code, 0) << ok.output;
  EXPECT_TRUE(std::filesystem::exists(dir / "start.png"));
  // Whatever the app shows, the dump holds only text and flag lines.
  std::regex dump_line(R"((text -?[0-9.]+ -?[0-9.]+ [0-9.]+ [0-9.]+ ".*")|(flag \S+ (true|false)))");
  std::istringstream lines(ok.output);
  int count = 0;
  for (std::string l; std::getline(lines, l); ++count) EXPECT_TRUE(std::regex_match(l, dump_line)) << l;
  EXPECT_GT(count, 0);

  const auto bad = run_program(common + " --script '" + (dir / "bad.txt").string() + "'");
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.output.find("bad.txt:2: expect"), std::string::npos) << bad.output;

  const auto usage = run_program("--headless --size 12");
  EXPECT_EQ(usage.code, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stage
